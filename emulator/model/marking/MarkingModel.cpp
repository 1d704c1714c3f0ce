/*
 * Simulates the fiscal storage's marking-code handling over a shared TMarkingState. Check runs
 * CheckLocally and then ServerAnswer, and parks the code as underCheck. Accept moves it to the
 * accepted queue and Decline drops it; SendItemBarcode and SendItemCodeData push straight into
 * that queue. TakeCodeForPosition moves the oldest accepted code to the receipt's list.
 * OnReceiptClosed clears that list and packs the codes it is given into one checksummed
 * notification, which BeginRead, ReadBlock and Confirm drain in blocks.
 */
#include "emulator/model/marking/MarkingModel.h"

#include <algorithm>
#include <cstdio>

#include "common/Crc.h"
#include "emulator/model/DeviceResult.h"
#include "fiscal/Gs1Parser.h"
#include "fiscal/Notifications.h"

namespace zel::emu {

namespace {

constexpr std::uint16_t kTagMarkingCode = 2000;
constexpr std::uint16_t kTagItemStatus = 2110;
constexpr std::uint16_t kTagCheckResult = 2106;
constexpr int kTagProductCode = 1162, kTagProductCodeSet = 1163, kTagProcessingMode = 2102;
// Bytes kept of a tag 1162 value; longer values are cut.
constexpr std::size_t kProductCodeSize = 32;
// Format version that PositionRequisites treats as FFD 1.2; any other value gets the 1162 layout.
constexpr int kFfd12 = 4;

// The 1163 record that holds a code of each kind; the rest are "not recognised" (1300).
struct TKindTag {
  int kind, tag;
};
constexpr TKindTag kCodeSetTags[] = {{kMarkingEan8, 1301},   {kMarkingEan13, 1302},   {kMarkingItf14, 1303},
                                     {kMarkingDataMatrix, 1305}, {kMarkingFur, 1307}, {kMarkingEgais20, 1308},
                                     {kMarkingEgais30, 1309}};
constexpr int kUnrecognisedCode = 1300;

// CheckItemLocalError of a code whose structure the storage does not recognise.
constexpr int kLocalBadStructure = 3;

// Server answer bits (KMServerCheckingStatus).
constexpr int kSrvChecked = 1, kSrvPositive = 2, kSrvStatusChecked = 4, kSrvStatusCorrect = 8, kSrvAutonomous = 16;

// Writes a 2-byte tag, a 2-byte length equal to value.size(), then the value bytes.
void PutTlv(Bytes& out, std::uint16_t tag, const Bytes& value) {
  const Bytes t = Int2ValueTLV(tag, 2), l = Int2ValueTLV(value.size(), 2);
  out.insert(out.end(), t.begin(), t.end());
  out.insert(out.end(), l.begin(), l.end());
  out.insert(out.end(), value.begin(), value.end());
}

void PutInt(Bytes& out, std::uint64_t value, int count) {
  const Bytes b = Int2ValueTLV(value, count);
  out.insert(out.end(), b.begin(), b.end());
}

// An empty string is not all digits, so empty substrings fail every check that uses this.
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// GTIN and serial number of a GS1 code (01 then 21, up to the first GS), or of
// an FFD 1.05 product code (14 digits, then the serial); empty GTIN otherwise.
std::pair<std::string, std::string> GtinAndSerial(std::string_view code) {
  // GS1 layout: "01", 14 digits, then "21" at offset 16. The serial runs from offset 18 to the
  // first GS or the end, so "01" + 14 digits + "21ABC\x1D91…" gives serial "ABC".
  if (code.size() > 16 && code.substr(0, 2) == "01" && AllDigits(code.substr(2, 14)) && code.substr(16, 2) == "21") {
    const std::string_view serial = code.substr(18);
    return {std::string(code.substr(2, 14)), std::string(serial.substr(0, serial.find('\x1D')))};
  }
  // Otherwise any code starting with 14 digits splits there, and the serial may be empty.
  if (code.size() >= 14 && AllDigits(code.substr(0, 14))) return {std::string(code.substr(0, 14)), std::string(code.substr(14))};
  return {};
}

// A GTIN's last digit checks the others (weights 3 and 1 from the right).
bool GtinCheckDigitHolds(std::string_view gtin) {
  int sum = 0;
  // The precondition is a non-empty gtin. For "00000000000017", the only non-zero digit is 1,
  // rightmost of the others, with weight 3, so the sum is 3. (10 − 3) % 10 = 7 matches the last
  // digit.
  for (std::size_t i = 0; i + 1 < gtin.size(); ++i) sum += (gtin[gtin.size() - 2 - i] - '0') * (i % 2 ? 1 : 3);
  return (10 - sum % 10) % 10 == gtin.back() - '0';
}

}  // namespace

// Four uppercase hex digits of the CRC-16/CCITT-FALSE of the bytes before AI 92. The 5-char buffer
// holds those digits and the terminator.
std::string TMarkingModel::CheckCodeFor(std::string_view signedPart) {
  char text[5];
  std::snprintf(text, sizeof text, "%04X",
                Crc16CcittFalse(reinterpret_cast<const std::uint8_t*>(signedPart.data()), signedPart.size()));
  return text;
}

TLocalCheck TMarkingModel::CheckLocally(std::string_view code) {
  TLocalCheck c;
  TMarkingDesc desc;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(code.data());
  if (parse_gs1(bytes, code.size(), desc) != kGs1Ok) {
    // Result stays 0 and TypeEx keeps its default 255.
    c.Error = 3;  // no usable 91 / 92
    c.Type2 = 0;
    c.Type = 0;
    return c;
  }
  c.Type = desc.CodeType;
  // Any kind other than DataMatrix is reported as not checkable, with Result 0.
  if (desc.CodeType != kMarkingDataMatrix) {
    c.Error = 1;  // not a kind the storage checks
    c.Type2 = 255;
    return c;
  }
  if (desc.IsShortForm) {
    c.Error = 1;
    c.Type2 = 1;
    c.TypeEx = 2;
    return c;
  }
  if (desc.HasAI93) {
    c.Error = 1;
    c.Type2 = 5;
    c.TypeEx = 1;
    return c;
  }
  // checkAt skips the "92" identifier, and checkLength is everything after it to the end. min
  // guards against a code shorter than checkAt, and a PosAI92 of 0 gives 0. For example, PosAI92
  // 40 and a code size of 130 give checkAt 42 and checkLength 88, which yields Type2 2 and TypeEx
  // 0.
  const std::size_t checkAt = desc.PosAI92 + 2u;
  const std::size_t checkLength = desc.PosAI92 ? code.size() - std::min(code.size(), checkAt) : 0;
  const auto [gtin, serial] = GtinAndSerial(code);
  const bool wellFormed = gtin.size() == 14 && GtinCheckDigitHolds(gtin) && !serial.empty();
  // A code passes only with AI 91, an AI 92 tail of 44 or 88 characters, a valid GTIN check digit
  // and a non-empty serial.
  if (!desc.HasAI91 || (checkLength != 88 && checkLength != 44) || !wellFormed) {
    c.Error = 3;
    c.Type2 = 0;
    return c;
  }
  c.Type2 = checkLength == 88 ? 2 : 4;
  c.TypeEx = checkLength == 88 ? 0 : 3;
  c.Error = 0;
  // Valid when the first four characters after "92" equal CheckCodeFor of everything before AI 92.
  // Result is then 3, or 1 when the code is checked but negative.
  const bool valid = code.substr(checkAt, 4) == CheckCodeFor(code.substr(0, desc.PosAI92));
  c.Result = 1 | (valid ? 2 : 0);
  return c;
}

TCheckAnswer TMarkingModel::ServerAnswer(const TLocalCheck& local) const {
  TCheckAnswer a;
  a.Local = local;
  // Only a Result of exactly 1 counts as negative. A Result of 0 from an unchecked kind gets the
  // positive answer below. For example, an EAN-13 code gives status 1|4|2|8 = 15.
  const bool localNegative = local.Result == 1;
  if (local.Error == kLocalBadStructure) {  // nothing to ask about: the storage's own result stands
    a.ServerError = 255;
    a.ServerStatus = 0;
    return a;
  }
  // serverFault 255 simulates autonomous mode, reporting the local bits plus 16. Fault 32 returns
  // serverReason as the status. Any other value answers normally.
  switch (s_.serverFault) {
    case 255:
      a.ServerError = 255;
      a.ServerStatus = (local.Result & 3) | kSrvAutonomous;
      break;
    case 32:
      a.ServerError = 32;
      a.ServerStatus = s_.serverReason;
      break;
    default:
      a.ServerError = 0;
      a.ServerStatus = kSrvChecked | kSrvStatusChecked | (localNegative ? 0 : kSrvPositive | kSrvStatusCorrect);
      // The tag 2106 requisite is filled only in the successful case.
      PutTlv(a.ServerTlv, kTagCheckResult, {static_cast<std::uint8_t>(a.ServerStatus)});
      break;
  }
  return a;
}

std::uint8_t TMarkingModel::Check(const std::string& code, int itemStatus, TCheckAnswer& out) {
  // Accepts codes of 1..255 characters and item statuses 1..6. A new Check replaces a code still
  // under check without accepting or declining it.
  if (code.empty() || code.size() > 255 || itemStatus < 1 || itemStatus > 6) return kFnBadParameter;
  out = ServerAnswer(CheckLocally(code));
  // The stored status is the server status on success, and otherwise only the local bits 0..3. For
  // example, fault 255 with local Result 3 stores 3, not 19.
  s_.underCheck = {code, itemStatus, out.ServerError == 0 ? out.ServerStatus : (out.Local.Result & 3), out.Local.Type};
  s_.checkState = kMarkingAnswered;
  return kOk;
}

std::uint8_t TMarkingModel::Accept(int& status) {
  // Accept and Decline both require an answered check; each returns the stored status and resets
  // to no code.
  if (s_.checkState != kMarkingAnswered) return kFnWrongState;
  status = s_.underCheck.checkStatus;
  s_.accepted.push_back(s_.underCheck);
  s_.underCheck = {};
  s_.checkState = kMarkingNoCode;
  return kOk;
}

std::uint8_t TMarkingModel::Decline(int& status) {
  if (s_.checkState != kMarkingAnswered) return kFnWrongState;
  status = s_.underCheck.checkStatus;
  s_.underCheck = {};
  s_.checkState = kMarkingNoCode;
  return kOk;
}

// Leaves receiptCodes and notifications untouched.
std::uint8_t TMarkingModel::ClearBuffer() {
  s_.accepted.clear();
  s_.underCheck = {};
  s_.checkState = kMarkingNoCode;
  return kOk;
}

// Skips the check/accept cycle: the code joins the accepted queue with item status 1, whatever the
// local result.
std::uint8_t TMarkingModel::SendItemBarcode(const std::string& code, TCheckAnswer& out) {
  if (code.empty() || code.size() > 255) return kFnBadParameter;
  out = {};
  out.Local = CheckLocally(code);
  out.ServerError = 255;  // no online check for a product code alone
  out.ServerStatus = (out.Local.Result & 3) | kSrvAutonomous;
  s_.accepted.push_back({code, 1, out.ServerStatus, out.Local.Type});
  return kOk;
}

std::uint8_t TMarkingModel::SendItemCodeData(int kind, const std::string& data) {
  bool fits = false;
  switch (kind) {
    // Lengths per kind. DataMatrix takes 15..34 characters with 14 leading digits, and the fur
    // kind takes 20 characters with '-' at indexes 2 and 9. Accepted data gets check status 0.
    case kMarkingUnknown: fits = !data.empty() && data.size() <= 30; break;
    case kMarkingEan8: fits = data.size() == 8 && AllDigits(data); break;
    case kMarkingEan13: fits = data.size() == 13 && AllDigits(data); break;
    case kMarkingItf14: fits = data.size() == 14 && AllDigits(data); break;
    case kMarkingDataMatrix: fits = data.size() > 14 && data.size() <= 14 + 20 && AllDigits(data.substr(0, 14)); break;
    case kMarkingFur: fits = data.size() == 20 && data[2] == '-' && data[9] == '-'; break;
    case kMarkingEgais20: fits = data.size() == 23; break;
    case kMarkingEgais30: fits = data.size() == 14; break;
    default: return kFnBadParameter;
  }
  if (!fits) return kFnBadParameter;
  s_.accepted.push_back({data, 1, 0, kind});
  return kOk;
}

// Counts only notification bytes, not queued codes.
std::size_t TMarkingModel::StoredBytes() const {
  std::size_t used = 0;
  for (const auto& n : s_.notifications) used += n.data.size();
  return used;
}

TWorkStatus TMarkingModel::WorkStatus() const {
  TWorkStatus w;
  w.CheckStatus = s_.checkState;
  w.NotificationStatus = s_.receiptCodes.empty() ? 0 : 1;
  w.CommandFlags = kMarkingMayCheck | (s_.checkState == kMarkingAnswered ? kMarkingMayAccept : 0) |
                   (s_.notifications.empty() ? 0 : kMarkingMayRead);
  w.SavedCount = static_cast<int>(s_.accepted.size());
  w.RealizationCount = static_cast<int>(s_.receiptCodes.size());
  // Integer percentage of the 32768-byte storage. For example, 16384 bytes gives 50, so
  // StorageSize 1; 29491 bytes gives 89, so 2.
  const std::size_t percent = StoredBytes() * 100 / kNotificationStorage;
  w.StorageSize = percent < 50 ? 0 : percent < 80 ? 1 : percent < 90 ? 2 : 3;
  w.MessageCount = static_cast<int>(s_.notifications.size());
  return w;
}

TExchangeStatus TMarkingModel::ExchangeStatus() const {
  TExchangeStatus e;
  e.MessageState = s_.messageState;
  e.MessageCount = static_cast<int>(s_.notifications.size());
  if (!s_.notifications.empty()) {
    e.MessageNumber = s_.notifications.front().number;
    e.Time = s_.notifications.front().time;
  }
  e.FillPercent = static_cast<int>(StoredBytes() * 100 / kNotificationStorage);
  return e;
}

// Rewinds reading to the first notification; the messageState is 1 when any notifications wait.
std::uint8_t TMarkingModel::BeginRead(int& count, std::uint32_t& first, std::size_t& firstSize) {
  count = static_cast<int>(s_.notifications.size());
  first = s_.notifications.empty() ? 0 : s_.notifications.front().number;
  firstSize = s_.notifications.empty() ? 0 : s_.notifications.front().data.size();
  s_.readIndex = 0;
  s_.readOffset = 0;
  s_.messageState = s_.notifications.empty() ? 0 : 1;
  return kOk;
}

std::uint8_t TMarkingModel::ReadBlock(TNotificationBlock& out) {
  if (s_.readIndex < 0) return kFnWrongState;
  if (static_cast<std::size_t>(s_.readIndex) >= s_.notifications.size()) return kFnNoData;
  const TMarkingNotification& n = s_.notifications[static_cast<std::size_t>(s_.readIndex)];
  // Up to 64 bytes per call. A 150-byte notification reads as 64, 64 and 22 bytes; the last read
  // moves to the next notification and sets state 2. Past the end, kFnNoData is returned.
  const std::size_t take = std::min(kNotificationBlockSize, n.data.size() - s_.readOffset);
  out.Number = n.number;
  out.Offset = s_.readOffset;
  out.Size = n.data.size();
  const auto from = n.data.begin() + static_cast<std::ptrdiff_t>(s_.readOffset);
  out.Data.assign(from, from + static_cast<std::ptrdiff_t>(take));
  s_.readOffset += take;
  s_.messageState = 1;
  if (s_.readOffset >= n.data.size()) {
    ++s_.readIndex;
    s_.readOffset = 0;
    s_.messageState = 2;
  }
  return kOk;
}

// A notification can be confirmed by number anywhere in the queue, provided the checksum matches
// the stored data.
std::uint8_t TMarkingModel::Confirm(std::uint32_t number, std::uint16_t checksum) {
  const auto it = std::find_if(s_.notifications.begin(), s_.notifications.end(),
                               [number](const TMarkingNotification& n) { return n.number == number; });
  if (it == s_.notifications.end()) return kFnNoData;
  if (StoredNotificationCRC(it->data) != checksum) return kFnBadParameter;
  const int index = static_cast<int>(it - s_.notifications.begin());
  s_.notifications.erase(it);
  // Erasing an earlier entry shifts the reading position back by one. Erasing the one being read
  // restarts the offset for the entry that takes its place.
  if (s_.readIndex > index) --s_.readIndex;
  if (s_.readIndex == index) s_.readOffset = 0;
  s_.messageState = 0;
  return kOk;
}

std::vector<TTagRecord> TMarkingModel::PositionRequisites(const TSoldCode& c, int ffd) {
  const auto [gtin, serial] = GtinAndSerial(c.code);
  // The kind goes in two bytes, high then low. The GTIN follows as 6 bytes, most significant
  // first, and 14 digits always fit below 2^48. The serial comes last, and the whole value is cut
  // to 32 bytes.
  if (ffd != kFfd12) {
    // the kind (two bytes), then the GTIN as a 6-byte number and the serial, or the code as it came
    Bytes value;
    PutInt(value, static_cast<std::uint64_t>(c.kind) >> 8, 1);
    PutInt(value, static_cast<std::uint64_t>(c.kind) & 0xFF, 1);
    if (!gtin.empty()) {
      const std::uint64_t number = std::stoull(gtin);
      for (int i = 5; i >= 0; --i) value.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
      value.insert(value.end(), serial.begin(), serial.end());
    } else {
      value.insert(value.end(), c.code.begin(), c.code.end());
    }
    value.resize(std::min(value.size(), kProductCodeSize));
    return {{kTagProductCode, std::string(value.begin(), value.end())}};
  }
  int tag = kUnrecognisedCode;
  // The last matching entry wins, and unlisted kinds keep 1300.
  for (const TKindTag& k : kCodeSetTags)
    if (k.kind == c.kind) tag = k.tag;
  // a GS1 code without its check part: the GTIN and the serial
  const std::string product = tag == 1305 && !gtin.empty() ? "01" + gtin + "21" + serial : c.code.substr(0, 32);
  Bytes set;
  PutTlv(set, static_cast<std::uint16_t>(tag), Bytes(product.begin(), product.end()));
  return {{kTagProductCodeSet, std::string(set.begin(), set.end())},
          {kTagProcessingMode, std::string(1, '\0')},
          {kTagCheckResult, std::string(1, static_cast<char>(c.checkStatus))},
          {kTagItemStatus, std::string(1, static_cast<char>(c.itemStatus))}};
}

// FIFO: the oldest accepted code is copied into the receipt's list as it leaves the queue.
std::optional<TSoldCode> TMarkingModel::TakeCodeForPosition() {
  if (s_.accepted.empty()) return std::nullopt;
  TSoldCode code = s_.accepted.front();
  s_.accepted.erase(s_.accepted.begin());
  s_.receiptCodes.push_back(code);
  return code;
}

void TMarkingModel::OnReceiptClosed(std::vector<TSoldCode> soldCodes, std::uint32_t documentNumber,
                                    std::int64_t time, const std::string& fnSerial, int operationType) {
  // Cleared even when no codes were sold; then no notification is made and no number is used.
  s_.receiptCodes.clear();
  if (soldCodes.empty()) return;
  Bytes body;
  body.push_back(1);  // layout version
  body.push_back(static_cast<std::uint8_t>(operationType));
  PutInt(body, documentNumber, 4);
  PutInt(body, static_cast<std::uint64_t>(time), 4);
  std::string serial = fnSerial.substr(0, 16);
  serial.resize(16, ' ');
  body.insert(body.end(), serial.begin(), serial.end());
  // The count byte caps at 255, though every code is written.
  body.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(soldCodes.size(), 255)));
  for (const TSoldCode& c : soldCodes) {
    PutTlv(body, kTagMarkingCode, Bytes(c.code.begin(), c.code.end()));
    PutTlv(body, kTagItemStatus, {static_cast<std::uint8_t>(c.itemStatus)});
    PutTlv(body, kTagCheckResult, {static_cast<std::uint8_t>(c.checkStatus)});
  }
  Bytes data;
  // The header's 2-byte length counts the body plus these 4 header bytes, so a 100-byte body gives
  // 104. NotificationCRC runs while bytes 2–3 are still zero, and the checksum then goes there,
  // low byte first.
  PutInt(data, body.size() + 4, 2);
  PutInt(data, 0, 2);
  data.insert(data.end(), body.begin(), body.end());
  const std::uint16_t crc = NotificationCRC(data);
  data[2] = static_cast<std::uint8_t>(crc & 0xFF);
  data[3] = static_cast<std::uint8_t>(crc >> 8);
  // Notification numbers rise by one for each notification made.
  s_.notifications.push_back({s_.nextNotification++, time, std::move(data)});
}

// Codes taken for positions are dropped, not returned to the accepted queue.
void TMarkingModel::OnReceiptCancelled() { s_.receiptCodes.clear(); }

// Fault codes 255 and 32 change ServerAnswer; any other value restores normal answers.
void TMarkingModel::SetServerFault(int code, int reason) {
  s_.serverFault = code;
  s_.serverReason = reason;
}

}  // namespace zel::emu
