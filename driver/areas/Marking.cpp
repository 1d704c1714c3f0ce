// Marking-code methods with logic: the code and its additional tag records go
// to the register as bytes, and the answers' tag records and times come back
// as the properties the pages read.
#include <cmath>

#include "common/Hex.h"
#include "driver/Zelvox.h"
#include "driver/ZelvoxInternal.h"
#include "fiscal/Gs1Parser.h"

namespace zel {

namespace {
constexpr std::size_t kMaxCodeLength = 255;
constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 in the driver's day count
}  // namespace

// BarcodeHex when it is not empty, else BarCode.
Bytes TZelvox::MarkingCodeBytes() {
  const std::string& hex = FProps.GetText(TPropId::BarcodeHex);
  Bytes code;
  if (!hex.empty()) {
    const std::optional<Bytes> bytes = TryHexToBytes(hex);
    if (!bytes) RaiseCode(kBadValue, "BarcodeHex");
    code = *bytes;
  } else {
    const std::string& text = FProps.GetText(TPropId::BarCode);
    code.assign(text.begin(), text.end());
  }
  if (code.empty() || code.size() > kMaxCodeLength) RaiseCode(kBadValue, "BarCode");
  return code;
}

// The check answers leave -1 in the two leading values until a register answered.
void TZelvox::ClearMarkingAnswer() {
  FProps.SetInt(TPropId::CheckItemLocalResult, -1);
  FProps.SetInt(TPropId::KMServerErrorCode, -1);
}

void TZelvox::TakeServerTlv(const TFieldMap& answer) {
  const auto it = answer.find("TLVData");
  const Bytes* tlv = it == answer.end() ? nullptr : std::get_if<Bytes>(&it->second);
  FProps.SetText(TPropId::TLVDataHex, tlv ? BytesToPackedHex(*tlv, THexCase::Upper) : "");
}

int TZelvox::DoFNCheckItemBarcode() {
  const Bytes code = MarkingCodeBytes();
  const std::optional<Bytes> tlv = TryHexToBytes(FProps.GetText(TPropId::TLVDataHex));
  if (!tlv) RaiseCode(kBadValue, "TLVDataHex");
  Bytes data = code;
  data.insert(data.end(), tlv->begin(), tlv->end());
  ClearMarkingAnswer();
  TFieldMap answer;
  const int error = Run("FNCheckItemBarcode",
                        {{"CodeLength", static_cast<std::int64_t>(code.size())}, {"CodeAndTLV", data}}, &answer);
  if (error == 0) TakeServerTlv(answer);
  return error;
}

int TZelvox::DoFNSendItemBarcode() {
  const Bytes code = MarkingCodeBytes();
  ClearMarkingAnswer();
  TFieldMap answer;
  const int error = Run("FNSendItemBarcode", {{"ItemCode", code}}, &answer);
  if (error == 0) TakeServerTlv(answer);
  return error;
}

// GS1 DataMatrix: the 14 characters of GTIN, then the serial; other kinds: the code.
int TZelvox::DoFNSendItemCodeData() {
  Bytes data;
  if (FProps.GetInt(TPropId::MarkingType) == kMarkingDataMatrix) {
    const std::string gtin = FProps.GetText(TPropId::GTIN), serial = FProps.GetText(TPropId::SerialNumber);
    if (gtin.size() != 14) RaiseCode(kBadValue, "GTIN");
    data.assign(gtin.begin(), gtin.end());
    data.insert(data.end(), serial.begin(), serial.end());
  } else {
    data = MarkingCodeBytes();
  }
  return Run("FNSendItemCodeData", {{"ItemCodeData", data}});
}

// The first queued notification's time as Date and Time; both 0 when none waits.
int TZelvox::DoFNGetKMServerExchangeStatus() {
  TFieldMap answer;
  const int error = Run("FNGetKMServerExchangeStatus", {}, &answer);
  if (error) return error;
  const std::int64_t unix = std::get<std::int64_t>(answer.at("NotificationTime"));
  const double stamp = unix == 0 ? 0.0 : kUnixEpochDays + static_cast<double>(unix) / 86400.0;
  FProps.SetReal(TPropId::Date, std::floor(stamp));
  FProps.SetReal(TPropId::Time, stamp - std::floor(stamp));
  return 0;
}

void TZelvox::AddMarkingHandlers(THandlerRows& rows) {
  rows.insert(rows.end(), {
      {TMethodId::FNCheckItemBarcode, &TZelvox::DoFNCheckItemBarcode},
      {TMethodId::FNSendItemBarcode, &TZelvox::DoFNSendItemBarcode},
      {TMethodId::FNSendItemCodeData, &TZelvox::DoFNSendItemCodeData},
      {TMethodId::FNGetKMServerExchangeStatus, &TZelvox::DoFNGetKMServerExchangeStatus},
      {TMethodId::MCScannerReadDeviceStatus, &TZelvox::DoMCScannerReadDeviceStatus},
      {TMethodId::MCScannerSearchDevice, &TZelvox::DoMCScannerSearchDevice},
      {TMethodId::MCScannerReadKey, &TZelvox::DoMCScannerReadKey},
      {TMethodId::MCScannerKeyAgreement, &TZelvox::DoMCScannerKeyAgreement},
      {TMethodId::MCScannerSendMCStatus, &TZelvox::DoMCScannerSendMCStatus},
      {TMethodId::MCScannerGetLastMCStatus, &TZelvox::DoMCScannerGetLastMCStatus},
  });
}

}  // namespace zel
