/*
 * Builds one TLV tag from the Tag properties of a property store. TagType chooses how the value
 * bytes come from TagValueInt, TagValueVLN, TagValueFVLND, TagValueDateTime, TagValueStr or
 * TagValueBin, numbers little-endian, with TagValueLength fixing the size where it applies. Where
 * two properties can carry the value, the store's assignment stamps pick the one set last. Any bad
 * input raises kBadValue naming the property.
 */
#include "driver/TagRecord.h"

#include <cmath>

#include "common/TextCodec.h"
#include "catalogue/FieldCodec.h"
#include "common/Text.h"
#include "driver/DateTimeConv.h"
#include "driver/ZelvoxInternal.h"

namespace zel {

namespace {

Bytes LittleEndian(std::uint64_t v, std::size_t size) {
  Bytes out;
  // Bytes past the eighth are zero; e.g. v = 0x0102 with size 3 gives 02 01 00.
  for (std::size_t i = 0; i < size; ++i) out.push_back(i < 8 ? static_cast<std::uint8_t>(v >> (8 * i)) : 0);
  return out;
}

std::size_t MinimalSize(std::uint64_t v) {
  // At least one byte, so 0 takes one; 0x1234 needs 2, 0x10000 needs 3.
  std::size_t n = 1;
  while (n < 8 && (v >> (8 * n)) != 0) ++n;
  return n;
}

// v in `length` bytes (0 = as few as hold it); false when it does not fit.
bool Sized(std::uint64_t v, std::int64_t length, Bytes& out) {
  const std::size_t need = MinimalSize(v);
  const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : need;
  // A length of 0 or less means the minimal size; a length shorter than the value fails, e.g. 300
  // needs 2 bytes so length 1 is refused, and more than 64 bytes is refused.
  if (size < need || size > 64) return false;
  out = LittleEndian(v, size);
  return true;
}

bool ParseUnsigned(const std::string& text, std::uint64_t& v) {
  if (!IsDigits(text)) return false;
  try {
    // stoull throws for values past 2^64−1; the catch turns that into false.
    v = std::stoull(text);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

Bytes EncodeCurrentTag(const TPropertyStore& p) {
  const std::int64_t number = p.GetInt(TPropId::TagNumber);
  const std::int64_t type = p.GetInt(TPropId::TagType);
  const std::int64_t length = p.GetInt(TPropId::TagValueLength);
  const std::int64_t intValue = p.GetInt(TPropId::TagValueInt);
  const std::string& bin = p.GetText(TPropId::TagValueBin);
  if (number < 0 || number > 0xFFFF) RaiseCode(kBadValue, "TagNumber");
  Bytes value;
  auto fixed = [&](std::size_t size) {
    // Negatives are refused and the value must fit the size: type 0 takes up to 255, type 1 up to
    // 65535.
    if (intValue < 0 || (size < 8 && static_cast<std::uint64_t>(intValue) >> (8 * size) != 0))
      RaiseCode(kBadValue, "TagValueInt");
    value = LittleEndian(static_cast<std::uint64_t>(intValue), size);
  };
  switch (type) {
    case 0: fixed(1); break;
    case 1: fixed(2); break;
    case 2: fixed(4); break;
    case 3: {  // VLN: the decimal text, or the binary value when that was set later
      std::uint64_t v = 0;
      if (p.Stamp(TPropId::TagValueBin) > p.Stamp(TPropId::TagValueVLN)) {
        // The binary text is read little-endian, only its first 8 bytes.
        for (std::size_t i = 0; i < bin.size() && i < 8; ++i) v |= std::uint64_t{static_cast<unsigned char>(bin[i])} << (8 * i);
      } else if (!ParseUnsigned(p.GetText(TPropId::TagValueVLN), v)) {
        RaiseCode(kBadValue, "TagValueVLN");
      }
      if (!Sized(v, length, value)) RaiseCode(kBadValue, "TagValueLength");
      break;
    }
    case 4:
    case 11: {  // FVLN: decimal point position, then the mantissa
      const double d = p.GetReal(TPropId::TagValueFVLND);
      // The negated test also refuses NaN.
      if (!(d >= 0) || d > 1e15) RaiseCode(kBadValue, "TagValueFVLND");
      int point = 0;
      while (point < 8 && std::fabs(d * std::pow(10.0, point) - std::round(d * std::pow(10.0, point))) > 1e-6) ++point;
      const auto mantissa = static_cast<std::uint64_t>(std::llround(d * std::pow(10.0, point)));
      Bytes digits;
      // TagValueLength counts the point byte, so the mantissa gets one byte less.
      if (!Sized(mantissa, length > 0 ? length - 1 : 0, digits)) RaiseCode(kBadValue, "TagValueLength");
      value.push_back(static_cast<std::uint8_t>(point));
      value.insert(value.end(), digits.begin(), digits.end());
      break;
    }
    case 5: {  // bit field
      if (p.Stamp(TPropId::TagValueBin) > p.Stamp(TPropId::TagValueInt)) {
        // A later binary value is taken as it is, zero-padded or cut to the length when one is
        // given.
        value.assign(bin.begin(), bin.end());
        if (length > 0) value.resize(static_cast<std::size_t>(length), 0);
      } else if (intValue < 0 || !Sized(static_cast<std::uint64_t>(intValue), length, value)) {
        RaiseCode(kBadValue, "TagValueInt");
      }
      break;
    }
    case 6: {
      // The date must fit 4 unsigned bytes as Unix seconds.
      const std::int64_t unix = UnixTimeOf(p.GetReal(TPropId::TagValueDateTime));
      if (unix < 0 || unix > 0xFFFFFFFFLL) RaiseCode(kBadValue, "TagValueDateTime");
      value = LittleEndian(static_cast<std::uint64_t>(unix), 4);
      break;
    }
    case 7: {
      // The text goes out in CP1251, converted in lenient mode.
      const std::string text = Utf8ToCp1251(p.GetText(TPropId::TagValueStr), ECodecMode::Lenient);
      value.assign(text.begin(), text.end());
      break;
    }
    // Raw bytes with no length check.
    case 9: value.assign(bin.begin(), bin.end()); break;
    default: RaiseCode(kBadValue, "TagType");
  }
  try {
    return EncodeTlv({static_cast<std::uint16_t>(number), value});
  } catch (const ECodecError& e) {
    RaiseCode(kBadValue, e.what());
  }
}

}  // namespace zel
