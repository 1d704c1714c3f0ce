// Marking codes: the storage's check, the goods-tracking answer, product codes
// and sale notifications (the rules live in marking/MarkingModel.cpp).
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/marking/MarkingModel.h"
#include "emulator/model/receipts/ReceiptClose.h"

namespace zel::emu {
namespace {

using enum EPassword;

// Copies the local check result and the goods-tracking server's part of an answer into the output
// fields. The check op and the send op both use it, so they report these fields under the same
// names.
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

// Each op builds a model over the marking part of the storage's state, and the rules it applies
// live in that model.
TMarkingModel Marking(TOpContext& c) { return TMarkingModel(c.state.fn.marking); }

// CodeAndTLV holds the code followed by TLV data, and CodeLength says where they split. For
// example, 10 bytes with CodeLength 6 give a code of bytes 0 to 5 and a TLV tail of bytes 6 to 9.
std::uint8_t FNCheckItemBarcode(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const Bytes data = in.Bin("CodeAndTLV");
  // A negative CodeLength becomes a huge unsigned value through this cast, so the size check on
  // the next line rejects it along with any length past the data.
  const auto codeLength = static_cast<std::size_t>(in.Int("CodeLength"));
  if (codeLength > data.size()) return kFnBadParameter;
  const std::string code(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(codeLength));
  const Bytes tlv(data.begin() + static_cast<std::ptrdiff_t>(codeLength), data.end());
  // The TLV tail is decoded only to validate it and the result is dropped. A codec error answers
  // bad parameter before the model sees the code.
  try {
    (void)DecodeTlvList(tlv);
  } catch (const ECodecError&) {
    return kFnBadParameter;
  }
  TCheckAnswer answer;
  // ItemStatus is 1 when the field is absent. The answer fields are written only when the check
  // succeeds.
  const std::uint8_t r = Marking(c).Check(code, static_cast<int>(in.Int("ItemStatus", 1)), answer);
  if (r == kOk) CheckOut(answer, out);
  return r;
}

// The server status is written to the output even when the model refuses, because the set does not
// depend on the result.
std::uint8_t FNAcceptMakringCode(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  int status = 0;
  const std::uint8_t r = Marking(c).Accept(status);
  out.Set("KMServerCheckingStatus", status);
  return r;
}

std::uint8_t FNDeclineMarkingCode(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  int status = 0;
  const std::uint8_t r = Marking(c).Decline(status);
  out.Set("KMServerCheckingStatus", status);
  return r;
}

std::uint8_t FNMarkingClearBuffer(TOpContext& c, const TFieldValues&, TFieldValues&) {
  return Marking(c).ClearBuffer();
}

// Unlike the check op, this one also reports MarkingType and MarkingTypeEx. On any failure no
// output field is set.
std::uint8_t FNSendItemBarcode(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  TCheckAnswer answer;
  const std::uint8_t r = Marking(c).SendItemBarcode(CodeOf(in, "ItemCode"), answer);
  if (r != kOk) return r;
  out.Set("MarkingType", answer.Local.Type);
  out.Set("MarkingTypeEx", answer.Local.TypeEx);
  CheckOut(answer, out);
  return kOk;
}

std::uint8_t FNSendItemCodeData(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  return Marking(c).SendItemCodeData(static_cast<int>(in.Int("MarkingType")), CodeOf(in, "ItemCodeData"));
}

// Never fails: it reports every counter of the model's work status as it stands.
std::uint8_t FNGetMarkingCodeWorkStatus(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  const TWorkStatus w = Marking(c).WorkStatus();
  out.Set("MCCheckStatus", w.CheckStatus);
  out.Set("MCNotificationStatus", w.NotificationStatus);
  out.Set("MCCommandFlags", w.CommandFlags);
  out.Set("MCCheckResultSavedCount", w.SavedCount);
  out.Set("MCRealizationCount", w.RealizationCount);
  out.Set("MCStorageSize", w.StorageSize);
  out.Set("MessageCount", w.MessageCount);
  return kOk;
}

std::uint8_t FNGetKMServerExchangeStatus(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  // FreeMemorySize carries the model's FillPercent, not a byte count.
  const TExchangeStatus e = Marking(c).ExchangeStatus();
  out.Set("MessageState", e.MessageState);
  out.Set("MessageCount", e.MessageCount);
  out.Set("MessageNumber", static_cast<std::int64_t>(e.MessageNumber));
  out.Set("NotificationTime", e.Time);
  out.Set("FreeMemorySize", e.FillPercent);
  return kOk;
}

std::uint8_t FNBeginReadNotifications(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  int count = 0;
  std::uint32_t first = 0;
  std::size_t size = 0;
  // Count, first number and size go out whether or not the read could begin.
  const std::uint8_t r = Marking(c).BeginRead(count, first, size);
  out.Set("NotificationCount", count);
  out.Set("NotificationNumber", static_cast<std::int64_t>(first));
  out.Set("NotificationSize", static_cast<std::int64_t>(size));
  return r;
}

std::uint8_t FNReadNotificationBlock(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  TNotificationBlock block;
  const std::uint8_t r = Marking(c).ReadBlock(block);
  if (r != kOk) return r;
  out.Set("NotificationNumber", static_cast<std::int64_t>(block.Number));
  out.Set("DataOffset", static_cast<std::int64_t>(block.Offset));
  out.Set("NotificationSize", static_cast<std::int64_t>(block.Size));
  // The block's data is moved into the output, since the local block is not used afterwards.
  out.Set("DataBlock", std::move(block.Data));
  return kOk;
}

std::uint8_t FNConfirmNotificationRead(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  // NotificationNumber is cut to 32 bits and CheckSum to 16 bits before the model compares them.
  return Marking(c).Confirm(static_cast<std::uint32_t>(in.Int("NotificationNumber")),
                                           static_cast<std::uint16_t>(in.Int("CheckSum")));
}

}  // namespace

// A closed receipt's codes make its sale notification.
void MakeSaleNotification(TOpContext& c, const TFnDocument& doc) {
  auto& fn = c.state.fn;
  // Hands the open receipt's attached codes to the model, together with the document's number,
  // time and operation type and the storage's serial.
  TMarkingModel(fn.marking).OnReceiptClosed(fn.marking.receiptCodes, doc.number, doc.time, fn.serial, doc.operationType);
}

// Every marking op needs the operator password, and only the two status queries are marked
// kBusyExempt.
void AddMarkingOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"FNCheckItemBarcode", FNCheckItemBarcode, Operator},
      {"FNAcceptMakringCode", FNAcceptMakringCode, Operator},
      {"FNDeclineMarkingCode", FNDeclineMarkingCode, Operator},
      {"FNMarkingClearBuffer", FNMarkingClearBuffer, Operator},
      {"FNSendItemBarcode", FNSendItemBarcode, Operator},
      {"FNSendItemCodeData", FNSendItemCodeData, Operator},
      {"FNGetMarkingCodeWorkStatus", FNGetMarkingCodeWorkStatus, Operator, kBusyExempt},
      {"FNGetKMServerExchangeStatus", FNGetKMServerExchangeStatus, Operator, kBusyExempt},
      {"FNBeginReadNotifications", FNBeginReadNotifications, Operator},
      {"FNReadNotificationBlock", FNReadNotificationBlock, Operator},
      {"FNConfirmNotificationRead", FNConfirmNotificationRead, Operator},
  });
}

}  // namespace zel::emu
