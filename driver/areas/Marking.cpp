// Marking-code methods with logic: the code and its additional tag records go
// to the register as bytes, and the answers' tag records and times come back
// as the properties the pages read; a tag record as hex. The marking scanner
// is in MarkingScanner.cpp.
#include <cmath>

#include "common/Hex.h"
#include "driver/TagRecord.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"
#include "fiscal/Gs1Parser.h"

namespace zel {

void AddMarkingScannerHandlers(THandlerList& list);  // MarkingScanner.cpp

namespace {

constexpr std::size_t kMaxCodeLength = 255;
constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 in the driver's day count

// BarcodeHex when it is not empty, else BarCode.
Bytes MarkingCodeBytes(const TPropertyStore& p) {
  const std::string& hex = p.GetText(TPropId::BarcodeHex);
  Bytes code;
  if (!hex.empty()) {
    const std::optional<Bytes> bytes = TryHexToBytes(hex);
    if (!bytes) RaiseCode(kBadValue, "BarcodeHex");
    code = *bytes;
  } else {
    const std::string& text = p.GetText(TPropId::BarCode);
    code.assign(text.begin(), text.end());
  }
  if (code.empty() || code.size() > kMaxCodeLength) RaiseCode(kBadValue, "BarCode");
  return code;
}

// The check answers leave -1 in the two leading values until a register answered.
void ClearMarkingAnswer(TPropertyStore& p) {
  p.SetInt(TPropId::CheckItemLocalResult, -1);
  p.SetInt(TPropId::KMServerErrorCode, -1);
}

void TakeServerTlv(TPropertyStore& p, const TFieldMap& answer) {
  const auto it = answer.find("TLVData");
  const Bytes* tlv = it == answer.end() ? nullptr : std::get_if<Bytes>(&it->second);
  p.SetText(TPropId::TLVDataHex, tlv ? BytesToPackedHex(*tlv, THexCase::Upper) : "");
}

int DoFNCheckItemBarcode(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const Bytes code = MarkingCodeBytes(p);
  const std::optional<Bytes> tlv = TryHexToBytes(p.GetText(TPropId::TLVDataHex));
  if (!tlv) RaiseCode(kBadValue, "TLVDataHex");
  Bytes data = code;
  data.insert(data.end(), tlv->begin(), tlv->end());
  ClearMarkingAnswer(p);
  TFieldMap answer;
  const int error = core.Run("FNCheckItemBarcode",
                             {{"CodeLength", static_cast<std::int64_t>(code.size())}, {"CodeAndTLV", data}}, &answer);
  if (error == 0) TakeServerTlv(p, answer);
  return error;
}

int DoFNSendItemBarcode(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const Bytes code = MarkingCodeBytes(p);
  ClearMarkingAnswer(p);
  TFieldMap answer;
  const int error = core.Run("FNSendItemBarcode", {{"ItemCode", code}}, &answer);
  if (error == 0) TakeServerTlv(p, answer);
  return error;
}

// GS1 DataMatrix: the 14 characters of GTIN, then the serial; other kinds: the code.
int DoFNSendItemCodeData(TDriverCore& core) {
  const TPropertyStore& p = core.Props();
  Bytes data;
  if (p.GetInt(TPropId::MarkingType) == kMarkingDataMatrix) {
    const std::string gtin = p.GetText(TPropId::GTIN), serial = p.GetText(TPropId::SerialNumber);
    if (gtin.size() != 14) RaiseCode(kBadValue, "GTIN");
    data.assign(gtin.begin(), gtin.end());
    data.insert(data.end(), serial.begin(), serial.end());
  } else {
    data = MarkingCodeBytes(p);
  }
  return core.Run("FNSendItemCodeData", {{"ItemCodeData", data}});
}

// The first queued notification's time as Date and Time; both 0 when none waits.
int DoFNGetKMServerExchangeStatus(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  TFieldMap answer;
  const int error = core.Run("FNGetKMServerExchangeStatus", {}, &answer);
  if (error) return error;
  const std::int64_t unix = std::get<std::int64_t>(answer.at("NotificationTime"));
  const double stamp = unix == 0 ? 0.0 : kUnixEpochDays + static_cast<double>(unix) / 86400.0;
  p.SetReal(TPropId::Date, std::floor(stamp));
  p.SetReal(TPropId::Time, stamp - std::floor(stamp));
  return 0;
}

// The TLV bytes of the current tag (or, for type 8, of the structure built
// under TagNumber) as hex text without blanks; nothing is sent.
int DoGetTagAsTLV(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  Bytes tlv;
  if (p.GetInt(TPropId::TagType) == 8) {
    if (!core.Tags().Take(static_cast<std::uint16_t>(p.GetInt(TPropId::TagNumber)), tlv)) RaiseCode(kBadValue, "TagNumber");
  } else {
    tlv = EncodeCurrentTag(p);
  }
  p.SetText(TPropId::TLVDataHex, BytesToPackedHex(tlv, THexCase::Upper));
  return 0;
}

}  // namespace

void AddMarkingHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::FNCheckItemBarcode, DoFNCheckItemBarcode},
      {TMethodId::FNSendItemBarcode, DoFNSendItemBarcode},
      {TMethodId::FNSendItemCodeData, DoFNSendItemCodeData},
      {TMethodId::FNGetKMServerExchangeStatus, DoFNGetKMServerExchangeStatus},
      {TMethodId::GetTagAsTLV, DoGetTagAsTLV},
  });
  AddMarkingScannerHandlers(list);
}

}  // namespace zel
