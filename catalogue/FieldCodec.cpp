/*
 * Turns typed field values into wire bytes and back, driven by each field's codec and size.
 * Numbers are little-endian unsigned, and text is Windows-1251, with fixed-size fields padded by
 * zero bytes. Dates and times take three bytes, and TLV records carry a two-byte tag and a
 * two-byte length. EncodeFields and DecodeFields walk a row's fields in order, and decoding shares
 * one position that each field advances: fixed sizes are checked against FieldWireSize before
 * reading, while TextToEnd, BytesToEnd and Tlv set the position themselves. Failures throw
 * ECodecError, and refused property values carry translated texts.
 */
#include "catalogue/FieldCodec.h"

#include <algorithm>
#include <cmath>

#include "common/TextCodec.h"
#include "common/Translate.h"

namespace zel {

namespace {

void Need(const Bytes& in, std::size_t pos, std::size_t count, const char* name) {
  // The test is written as pos > size, then size - pos < count, so it cannot overflow the way pos
  // + count could. With 5 bytes, pos 3 and count 4, it throws because only 2 bytes remain.
  if (pos > in.size() || in.size() - pos < count)
    throw ECodecError(std::string("answer too short for field ") + name);
}

// A property value the request cannot carry, told in the user's language:
// the text reaches the program's result line. %1 and %2 in the message take
// the two details.
ECodecError Refused(const char* msgid, const std::string& first, const std::string& second = {}) {
  // The marks are replaced after translation, so a translated message may place %1 and %2
  // anywhere; only the first occurrence of each is replaced.
  std::string text = LibTr(msgid);
  for (const auto& [mark, part] : {std::pair<const char*, const std::string&>{"%1", first}, {"%2", second}})
    if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, 2, part);
  return ECodecError(text);
}

ECodecError DoesNotFit(const std::string& value, const char* field) {
  return Refused("значение %1 не помещается в поле %2", value, field);
}

void PutUInt(Bytes& out, std::uint64_t v, std::size_t size) {
  const std::size_t at = out.size();
  out.resize(at + size);
  // Writes little-endian: 0x0102 in 3 bytes appends 02 01 00. Bytes past the eighth are written as
  // zero instead of shifting by 64 or more.
  for (std::size_t i = 0; i < size; ++i) out[at + i] = static_cast<std::uint8_t>(i < 8 ? v >> (8 * i) : 0);
}

std::uint64_t GetUInt(const Bytes& in, std::size_t pos, std::size_t size) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(in[pos + i]) << (8 * i);
  return v;
}

template <class T>
const T& As(const TFieldDef& f, const TFieldValue& v) {
  if (const T* p = std::get_if<T>(&v)) return *p;
  throw Refused("значение не того вида для поля %1", f.Name);
}

std::int64_t AsInt(const TFieldDef& f, const TFieldValue& v) {
  // A bool is accepted wherever an integer is, as 1 or 0.
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return As<std::int64_t>(f, v);
}

void CheckRange(const TFieldDef& f, std::int64_t v, std::size_t size) {
  // Eight-byte fields take the whole signed range unchecked. Otherwise negatives are refused, and
  // so is any value with bits above the field: for size 2, 70000 >> 16 is 1, so it is refused,
  // while 65535 passes.
  if (size >= 8) return;
  if (v < 0 || static_cast<std::uint64_t>(v) >> (8 * size) != 0)
    throw DoesNotFit(std::to_string(v), f.Name);
}

std::string TrimZeros(std::string s) {
  // Cuts at the first zero byte, so the padding and anything after it are dropped.
  const auto zero = s.find('\0');
  if (zero != std::string::npos) s.resize(zero);
  return s;
}

}  // namespace

std::size_t FieldWireSize(const TFieldDef& f) {
  // 0 is returned for the variable-length codecs, which tells DecodeField to skip its up-front
  // length check. Amount is five bytes, and Variant is a flag byte plus four value bytes.
  switch (f.Codec) {
    case TCodec::UInt:
    case TCodec::Text:
    case TCodec::Milli: return f.Size;
    case TCodec::Amount: return 5;
    case TCodec::Date:
    case TCodec::Time: return 3;
    case TCodec::Version: return 2;
    case TCodec::Variant: return 5;
    default: return 0;
  }
}

TFieldValue ZeroValue(TCodec codec) {
  // These are the values used for fields missing from the map; an empty Version string encodes as
  // 00 00.
  switch (codec) {
    case TCodec::Text:
    case TCodec::TextToEnd:
    case TCodec::Version: return std::string();
    case TCodec::BytesToEnd: return Bytes();
    case TCodec::Date: return TDate();
    case TCodec::Time: return TTime();
    case TCodec::Milli: return 0.0;
    case TCodec::Tlv: return TTlv();
    default: return std::int64_t{0};
  }
}

void EncodeField(const TFieldDef& f, const TFieldValue& v, Bytes& out) {
  switch (f.Codec) {
    case TCodec::UInt: {
      if (f.Size < 1 || f.Size > 8) throw ECodecError(std::string("bad size of field ") + f.Name);
      const std::int64_t x = AsInt(f, v);
      CheckRange(f, x, f.Size);
      PutUInt(out, static_cast<std::uint64_t>(x), f.Size);
      return;
    }
    case TCodec::Amount: {
      const std::int64_t x = AsInt(f, v);
      CheckRange(f, x, 5);
      PutUInt(out, static_cast<std::uint64_t>(x), 5);
      return;
    }
    case TCodec::Milli: {
      const double d = std::holds_alternative<double>(v) ? std::get<double>(v) : static_cast<double>(AsInt(f, v));
      // The value is rounded to the nearest thousandth, so 1.5 is sent as 1500 and 0.0004 as 0; a
      // negative result is refused by CheckRange.
      const auto x = static_cast<std::int64_t>(std::llround(d * 1000.0));
      CheckRange(f, x, f.Size);
      PutUInt(out, static_cast<std::uint64_t>(x), f.Size);
      return;
    }
    case TCodec::Text: {
      const std::string t = Utf8ToCp1251(As<std::string>(f, v), ECodecMode::Lenient);
      // The limit applies to wire bytes after conversion: in a 4-byte field, "АБ" takes 2 bytes (4
      // in UTF-8), so it fits and gets two zero bytes of padding.
      if (t.size() > f.Size)
        throw Refused("текст длиннее %1 байт для поля %2", std::to_string(f.Size), f.Name);
      out.insert(out.end(), t.begin(), t.end());
      out.insert(out.end(), f.Size - t.size(), 0);
      return;
    }
    case TCodec::TextToEnd: {
      const std::string t = Utf8ToCp1251(As<std::string>(f, v), ECodecMode::Lenient);
      out.insert(out.end(), t.begin(), t.end());
      return;
    }
    case TCodec::BytesToEnd: {
      const Bytes& b = As<Bytes>(f, v);
      out.insert(out.end(), b.begin(), b.end());
      return;
    }
    case TCodec::Date: {
      const TDate& d = As<TDate>(f, v);
      if (d.Day < 1 || d.Day > 31 || d.Month < 1 || d.Month > 12 || d.Year < 2000 || d.Year > 2255)
        throw Refused("недопустимая дата для поля %1", f.Name);
      out.push_back(static_cast<std::uint8_t>(d.Day));
      out.push_back(static_cast<std::uint8_t>(d.Month));
      out.push_back(static_cast<std::uint8_t>(d.Year - 2000));
      return;
    }
    case TCodec::Time: {
      const TTime& t = As<TTime>(f, v);
      if (t.Hour < 0 || t.Hour > 23 || t.Minute < 0 || t.Minute > 59 || t.Second < 0 || t.Second > 59)
        throw Refused("недопустимое время для поля %1", f.Name);
      out.push_back(static_cast<std::uint8_t>(t.Hour));
      out.push_back(static_cast<std::uint8_t>(t.Minute));
      out.push_back(static_cast<std::uint8_t>(t.Second));
      return;
    }
    case TCodec::Version: {
      const std::string& s = As<std::string>(f, v);
      // "1.2" gives 01 02, "3" gives 03 00 and an empty string gives 00 00; text that std::stoi
      // cannot read is refused.
      int major = 0, minor = 0;
      const auto dot = s.find('.');
      try {
        if (!s.empty()) major = std::stoi(s.substr(0, dot));
        if (dot != std::string::npos) minor = std::stoi(s.substr(dot + 1));
      } catch (const std::exception&) {
        throw Refused("недопустимый номер версии для поля %1", f.Name);
      }
      if (major < 0 || major > 255 || minor < 0 || minor > 255)
        throw Refused("недопустимый номер версии для поля %1", f.Name);
      out.push_back(static_cast<std::uint8_t>(major));
      out.push_back(static_cast<std::uint8_t>(minor));
      return;
    }
    case TCodec::Variant: {
      const bool isBool = std::holds_alternative<bool>(v);
      const std::int64_t x = AsInt(f, v);
      if (x < INT32_MIN || x > INT32_MAX) throw DoesNotFit(std::to_string(x), f.Name);
      // Flag byte 1 marks a bool and 0 an integer, followed by the value as a four-byte
      // two's-complement integer: -1 gives 00 FF FF FF FF, and true gives 01 01 00 00 00.
      out.push_back(isBool ? 1 : 0);
      PutUInt(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(x)), 4);
      return;
    }
    case TCodec::Tlv: {
      const Bytes b = EncodeTlv(As<TTlv>(f, v));
      out.insert(out.end(), b.begin(), b.end());
      return;
    }
  }
  throw ECodecError(std::string("unknown codec of field ") + f.Name);
}

TFieldValue DecodeField(const TFieldDef& f, const Bytes& in, std::size_t& pos) {
  const std::size_t size = FieldWireSize(f);
  // Fixed-size fields are bounds-checked, and pos is moved past them before the switch reads from
  // at.
  if (size) Need(in, pos, size, f.Name);
  const std::size_t at = pos;
  pos += size;
  switch (f.Codec) {
    case TCodec::UInt:
    case TCodec::Amount: return static_cast<std::int64_t>(GetUInt(in, at, size));
    case TCodec::Milli: return static_cast<double>(GetUInt(in, at, size)) / 1000.0;
    case TCodec::Text:
      return Cp1251ToUtf8(TrimZeros(std::string(in.begin() + at, in.begin() + at + size)), ECodecMode::Lenient);
    case TCodec::TextToEnd: {
      // A zero-count Need only checks that at is not past the end. Trailing zero bytes are
      // stripped, but unlike Text, zeros inside the value are kept.
      Need(in, at, 0, f.Name);
      pos = in.size();
      std::string s(in.begin() + at, in.end());
      while (!s.empty() && s.back() == '\0') s.pop_back();
      return Cp1251ToUtf8(s, ECodecMode::Lenient);
    }
    case TCodec::BytesToEnd:
      Need(in, at, 0, f.Name);
      pos = in.size();
      return Bytes(in.begin() + at, in.end());
    case TCodec::Date: return TDate{in[at], in[at + 1], 2000 + in[at + 2]};
    case TCodec::Time: return TTime{in[at], in[at + 1], in[at + 2]};
    case TCodec::Version: return std::to_string(in[at]) + "." + std::to_string(in[at + 1]);
    case TCodec::Variant: {
      const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetUInt(in, at + 1, 4)));
      // Only flag byte 1 gives a bool; any other flag gives the integer.
      if (in[at] == 1) return x != 0;
      return static_cast<std::int64_t>(x);
    }
    case TCodec::Tlv: {
      // The length comes from the record's own header: 02 01 02 00 AA BB gives tag 0x0102 and
      // value AA BB, and moves pos six bytes on.
      Need(in, at, 4, f.Name);
      const auto tag = static_cast<std::uint16_t>(GetUInt(in, at, 2));
      const auto len = static_cast<std::size_t>(GetUInt(in, at + 2, 2));
      Need(in, at + 4, len, f.Name);
      pos = at + 4 + len;
      return TTlv{tag, Bytes(in.begin() + at + 4, in.begin() + at + 4 + len)};
    }
  }
  throw ECodecError(std::string("unknown codec of field ") + f.Name);
}

void EncodeFields(const std::vector<TFieldDef>& fields, const TFieldMap& values, Bytes& out) {
  for (const auto& f : fields) {
    const auto it = values.find(f.Name);
    EncodeField(f, it != values.end() ? it->second : ZeroValue(f.Codec), out);
  }
}

// pos is taken by value, so the caller's position does not move; each field's name keys its
// decoded value.
TFieldMap DecodeFields(const std::vector<TFieldDef>& fields, const Bytes& in, std::size_t pos) {
  TFieldMap map;
  for (const auto& f : fields) map[f.Name] = DecodeField(f, in, pos);
  return map;
}

std::string CodecName(const TFieldDef& f) {
  switch (f.Codec) {
    case TCodec::UInt: return "UInt(" + std::to_string(f.Size) + ")";
    case TCodec::Amount: return "Amount";
    case TCodec::Text: return "Text(" + std::to_string(f.Size) + ")";
    case TCodec::TextToEnd: return "TextToEnd";
    case TCodec::BytesToEnd: return "BytesToEnd";
    case TCodec::Date: return "Date";
    case TCodec::Time: return "Time";
    case TCodec::Version: return "Version";
    case TCodec::Milli: return "Milli(" + std::to_string(f.Size) + ")";
    case TCodec::Variant: return "Variant";
    case TCodec::Tlv: return "Tlv";
  }
  return "?";
}

Bytes EncodeTlv(const TTlv& tlv) {
  // The length travels in two bytes, so 65535 is the largest value.
  if (tlv.Value.size() > 0xFFFF) throw Refused("значение TLV длиннее %1 байт", "65535");
  Bytes out(4 + tlv.Value.size());
  out[0] = static_cast<std::uint8_t>(tlv.Tag);
  out[1] = static_cast<std::uint8_t>(tlv.Tag >> 8);
  out[2] = static_cast<std::uint8_t>(tlv.Value.size());
  out[3] = static_cast<std::uint8_t>(tlv.Value.size() >> 8);
  std::copy(tlv.Value.begin(), tlv.Value.end(), out.begin() + 4);
  return out;
}

std::vector<TTlv> DecodeTlvList(const Bytes& in) {
  static const TFieldDef kTlv{"TLV", TCodec::Tlv, 0};
  std::vector<TTlv> list;
  std::size_t pos = 0;
  while (pos < in.size()) list.push_back(std::get<TTlv>(DecodeField(kTlv, in, pos)));
  return list;
}

}  // namespace zel
