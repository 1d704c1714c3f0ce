// Marking codes: the storage's check, the goods-tracking answer, product codes
// and sale notifications (the rules live in marking/MarkingModel.cpp).
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/marking/MarkingModel.h"

namespace zel::emu {

namespace {

void CheckOut(const TCheckAnswer& a, TFieldValues& out) {
  out.Set("CheckItemLocalResult", a.Local.Result);
  out.Set("CheckItemLocalError", a.Local.Error);
  out.Set("MarkingType2", a.Local.Type2);
  out.Set("KMServerErrorCode", a.ServerError);
  out.Set("KMServerCheckingStatus", a.ServerStatus);
  out.Set("TLVData", a.ServerTlv);
}

std::string CodeOf(const TFieldValues& in, const char* field) {
  const Bytes b = in.Bin(field);
  return std::string(b.begin(), b.end());
}

}  // namespace

std::uint8_t TDeviceModel::FNCheckItemBarcode(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const Bytes data = in.Bin("CodeAndTLV");
  const auto codeLength = static_cast<std::size_t>(in.Int("CodeLength"));
  if (codeLength > data.size()) return kFnBadParameter;
  const std::string code(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(codeLength));
  const Bytes tlv(data.begin() + static_cast<std::ptrdiff_t>(codeLength), data.end());
  try {
    (void)DecodeTlvList(tlv);
  } catch (const ECodecError&) {
    return kFnBadParameter;
  }
  TCheckAnswer answer;
  const std::uint8_t r =
      TMarkingModel(s_.fn.marking).Check(code, static_cast<int>(in.Int("ItemStatus", 1)), answer);
  if (r == kOk) CheckOut(answer, out);
  return r;
}

std::uint8_t TDeviceModel::FNAcceptMakringCode(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  int status = 0;
  const std::uint8_t r = TMarkingModel(s_.fn.marking).Accept(status);
  out.Set("KMServerCheckingStatus", status);
  return r;
}

std::uint8_t TDeviceModel::FNDeclineMarkingCode(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  int status = 0;
  const std::uint8_t r = TMarkingModel(s_.fn.marking).Decline(status);
  out.Set("KMServerCheckingStatus", status);
  return r;
}

std::uint8_t TDeviceModel::FNMarkingClearBuffer(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  return TMarkingModel(s_.fn.marking).ClearBuffer();
}

std::uint8_t TDeviceModel::FNSendItemBarcode(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  TCheckAnswer answer;
  const std::uint8_t r = TMarkingModel(s_.fn.marking).SendItemBarcode(CodeOf(in, "ItemCode"), answer);
  if (r != kOk) return r;
  out.Set("MarkingType", answer.Local.Type);
  out.Set("MarkingTypeEx", answer.Local.TypeEx);
  CheckOut(answer, out);
  return kOk;
}

std::uint8_t TDeviceModel::FNSendItemCodeData(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  return TMarkingModel(s_.fn.marking).SendItemCodeData(static_cast<int>(in.Int("MarkingType")), CodeOf(in, "ItemCodeData"));
}

std::uint8_t TDeviceModel::FNGetMarkingCodeWorkStatus(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const TWorkStatus w = TMarkingModel(s_.fn.marking).WorkStatus();
  out.Set("MCCheckStatus", w.CheckStatus);
  out.Set("MCNotificationStatus", w.NotificationStatus);
  out.Set("MCCommandFlags", w.CommandFlags);
  out.Set("MCCheckResultSavedCount", w.SavedCount);
  out.Set("MCRealizationCount", w.RealizationCount);
  out.Set("MCStorageSize", w.StorageSize);
  out.Set("MessageCount", w.MessageCount);
  return kOk;
}

std::uint8_t TDeviceModel::FNGetKMServerExchangeStatus(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const TExchangeStatus e = TMarkingModel(s_.fn.marking).ExchangeStatus();
  out.Set("MessageState", e.MessageState);
  out.Set("MessageCount", e.MessageCount);
  out.Set("MessageNumber", static_cast<std::int64_t>(e.MessageNumber));
  out.Set("NotificationTime", e.Time);
  out.Set("FreeMemorySize", e.FillPercent);
  return kOk;
}

std::uint8_t TDeviceModel::FNBeginReadNotifications(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  int count = 0;
  std::uint32_t first = 0;
  std::size_t size = 0;
  const std::uint8_t r = TMarkingModel(s_.fn.marking).BeginRead(count, first, size);
  out.Set("NotificationCount", count);
  out.Set("NotificationNumber", static_cast<std::int64_t>(first));
  out.Set("NotificationSize", static_cast<std::int64_t>(size));
  return r;
}

std::uint8_t TDeviceModel::FNReadNotificationBlock(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  TNotificationBlock block;
  const std::uint8_t r = TMarkingModel(s_.fn.marking).ReadBlock(block);
  if (r != kOk) return r;
  out.Set("NotificationNumber", static_cast<std::int64_t>(block.Number));
  out.Set("DataOffset", static_cast<std::int64_t>(block.Offset));
  out.Set("NotificationSize", static_cast<std::int64_t>(block.Size));
  out.Set("DataBlock", std::move(block.Data));
  return kOk;
}

std::uint8_t TDeviceModel::FNConfirmNotificationRead(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  return TMarkingModel(s_.fn.marking).Confirm(static_cast<std::uint32_t>(in.Int("NotificationNumber")),
                                           static_cast<std::uint16_t>(in.Int("CheckSum")));
}

void TDeviceModel::SetMarkingServerFault(int code, int reason) {
  std::lock_guard lock(mutex_);
  TMarkingModel(s_.fn.marking).SetServerFault(code, reason);
}

// This file's rows of the operation table.
void TDeviceModel::AddMarkingOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"FNCheckItemBarcode", &M::FNCheckItemBarcode, false},
      {"FNAcceptMakringCode", &M::FNAcceptMakringCode, false},
      {"FNDeclineMarkingCode", &M::FNDeclineMarkingCode, false},
      {"FNMarkingClearBuffer", &M::FNMarkingClearBuffer, false},
      {"FNSendItemBarcode", &M::FNSendItemBarcode, false},
      {"FNSendItemCodeData", &M::FNSendItemCodeData, false},
      {"FNGetMarkingCodeWorkStatus", &M::FNGetMarkingCodeWorkStatus, true},
      {"FNGetKMServerExchangeStatus", &M::FNGetKMServerExchangeStatus, true},
      {"FNBeginReadNotifications", &M::FNBeginReadNotifications, false},
      {"FNReadNotificationBlock", &M::FNReadNotificationBlock, false},
      {"FNConfirmNotificationRead", &M::FNConfirmNotificationRead, false},
  });
}

}  // namespace zel::emu
