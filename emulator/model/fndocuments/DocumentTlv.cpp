// A stored document as TLV records: every kind of document the register
// makes is serialised here, in one place. Records are tag and length (two
// bytes each, little-endian) and the value; a receipt position is the
// structure 1059 holding its own records. Also the OFD's fiscal sign of a ticket.
#include "emulator/model/fndocuments/DocumentTlv.h"

#include <algorithm>

#include "catalogue/FieldCodec.h"
#include "catalogue/RegisterFacts.h"
#include "common/TextCodec.h"
#include "emulator/model/fndocuments/RequisiteTable.h"
#include "emulator/model/receipts/ReceiptText.h"
#include "fiscal/TagDictionary.h"

namespace zel::emu {
namespace {

// Tag numbers of the records.
namespace tag {
constexpr int kName = 1030, kPrice = 1079, kQuantity = 1023, kItemSum = 1043, kTaxRate = 1199, kItem = 1059;
constexpr int kDocNumber = 1040, kDateTime = 1012, kFiscalSign = 1077, kFnSerial = 1041, kShift = 1038;
constexpr int kInn = 1018, kRnm = 1037, kTaxType = 1062, kReason = 1101, kReasonEx = 1205, kWorkModeEx = 1290;
constexpr int kOperation = 1054, kTotal = 1020, kCash = 1031, kCashless = 1081, kReceiptNumber = 1042;
constexpr int kReceiptTaxSystem = 1055, kPrepaid = 1215, kPostpaid = 1216, kCounter = 1217;
constexpr int kPaymentMethod = 1214, kItemKind = 1212, kMeasure = 2108, kCorrectionType = 1173;
constexpr int kUnsentCount = 1097, kUnsentSince = 1098, kShiftDocuments = 1111, kShiftReceipts = 1118;
}  // namespace tag

// The register's tax rates 1..12 as tag 1199 numbers them: 20 %, 10 %, 0 %,
// no VAT, 20/120, 10/110, 5 %, 7 %, 5/105, 7/107, 22 %, 22/122.
constexpr int kVatRateTag[] = {1, 2, 5, 6, 3, 4, 7, 8, 9, 10, 11, 12};
// The receipt's sums by rate: VAT at 20 %, 10 %, the sum at 0 %, the sum
// without VAT, VAT at 20/120 and at 10/110.
constexpr int kRateSumTag[] = {1102, 1103, 1104, 1105, 1106, 1107};
// Payment kinds (0-based) of the prepayment, postpayment and counter-provision sums.
constexpr std::size_t kPrepaidKind = 13, kPostpaidKind = 14, kCounterKind = 15;

constexpr std::size_t kOfdSignSize = 18;

void PutLe(Bytes& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes Record(int number, const Bytes& value) {
  Bytes r(value.size() + 4);  // sized at once: an insert after push_backs trips the optimiser's bounds warning
  r[0] = static_cast<std::uint8_t>(number & 0xFF);
  r[1] = static_cast<std::uint8_t>((number >> 8) & 0xFF);
  r[2] = static_cast<std::uint8_t>(value.size() & 0xFF);
  r[3] = static_cast<std::uint8_t>((value.size() >> 8) & 0xFF);
  std::copy(value.begin(), value.end(), r.begin() + 4);
  return r;
}
Bytes Record(int number, const std::string& value) { return Record(number, Bytes(value.begin(), value.end())); }

// A record as it came over the line, its texts in one encoding: the line
// carries strings in CP1251, the storage gives every string back in UTF-8 as
// it does the texts of the commands (names, INN); a structure's records alike.
Bytes SentRecord(int number, const std::string& raw) {
  const TTagInfo* info = FindTagInfo(number);
  if (info && info->type == kTagString) return Record(number, Cp1251ToUtf8(raw, ECodecMode::Lenient));
  if (!info || info->type != kTagStructure) return Record(number, raw);
  Bytes inner;
  try {
    for (const TTlv& r : DecodeTlvList(Bytes(raw.begin(), raw.end()))) {
      const Bytes child = SentRecord(r.Tag, std::string(r.Value.begin(), r.Value.end()));
      inner.insert(inner.end(), child.begin(), child.end());
    }
  } catch (const ECodecError&) {
    return Record(number, raw);  // taken before structures were checked: kept as it came
  }
  return Record(number, inner);
}
Bytes UInt(std::uint64_t v, int bytes) {
  Bytes b;
  PutLe(b, v, bytes);
  return b;
}
// An amount in kopecks in as few bytes as it needs (at least one).
Bytes Vln(std::int64_t v) {
  Bytes b;
  auto u = static_cast<std::uint64_t>(v < 0 ? 0 : v);
  do {
    b.push_back(static_cast<std::uint8_t>(u));
    u >>= 8;
  } while (u);
  return b;
}
// A quantity: the count of decimals, then the value.
Bytes Fvln(std::int64_t value, int decimals) {
  Bytes b{static_cast<std::uint8_t>(decimals)};
  const Bytes v = Vln(value);
  b.insert(b.end(), v.begin(), v.end());
  return b;
}

// What the registration in force says of every later document.
struct TRegistrationFacts {
  std::string inn, rnm;
  int taxType = 0;
  int ffd = kFfd105;
};

TRegistrationFacts RegistrationOf(const TFnDocument& d, const TFiscalStorage& fn) {
  TRegistrationFacts f;
  for (const TFnDocument& r : fn.documents) {
    if (r.number > d.number) break;
    if (r.type != fndoc::kRegistration && r.type != fndoc::kReregistration) continue;
    f.inn = r.inn;
    f.rnm = r.rnm;
    f.taxType = r.taxType;
  }
  f.ffd = FfdInForce(fn, d.number);
  if (f.inn.empty()) {  // a closing report keeps its own
    f.inn = d.inn;
    f.rnm = d.rnm;
  }
  return f;
}

int LowestBit(int bits) {
  for (int b = 1; b <= 0x80; b <<= 1)
    if (bits & b) return b;
  return 0;
}

bool Has(const std::vector<TTagRecord>& tags, int number) {
  for (const TTagRecord& t : tags)
    if (t.tag == number) return true;
  return false;
}

// What the receipt states for each of the rates of tags 1102..1107: the VAT
// of the rate (as closed, and printed), or for 0 % and without VAT the sum of
// the positions at that rate (a correction, without positions, sends those sums itself).
std::int64_t RateSum(const TReceiptContent& c, int rate) {
  const bool sold = rate == kZeroVatRate || rate == kNoVatRate;
  return sold && !c.positions.empty() ? PositionsSumAt(c, rate) : c.taxes[static_cast<std::size_t>(rate - 1)];
}

std::vector<Bytes> ReceiptRecords(const TReceiptContent& c, const TRegistrationFacts& reg) {
  std::vector<Bytes> out;
  out.push_back(Record(tag::kReceiptNumber, UInt(static_cast<std::uint64_t>(c.number), 4)));
  out.push_back(Record(tag::kOperation, UInt(static_cast<std::uint64_t>(c.sign), 1)));
  for (const TPosition& p : c.positions) {
    Bytes item;
    const auto add = [&item](const Bytes& r) { item.insert(item.end(), r.begin(), r.end()); };
    add(Record(tag::kName, p.name));
    add(Record(tag::kPrice, Vln(p.price)));
    add(Record(tag::kQuantity, p.denominator ? Fvln(p.numerator * 1000 / p.denominator, 3) : Fvln(p.quantityMilli, 3)));
    add(Record(tag::kItemSum, Vln(p.sum)));
    add(Record(tag::kTaxRate, UInt(static_cast<std::uint64_t>(kVatRateTag[RateOf(p) - 1]), 1)));
    for (const TTagRecord& t : p.tags) add(SentRecord(t.tag, t.value));
    // a full payment of goods unless the position said otherwise
    if (!Has(p.tags, tag::kPaymentMethod))
      add(Record(tag::kPaymentMethod, UInt(static_cast<std::uint64_t>(p.paymentTypeSign ? p.paymentTypeSign : 4), 1)));
    if (reg.ffd != kFfd105 && !Has(p.tags, tag::kItemKind))
      add(Record(tag::kItemKind, UInt(static_cast<std::uint64_t>(p.paymentItemSign ? p.paymentItemSign : 1), 1)));
    if (reg.ffd == kFfd12 && !Has(p.tags, tag::kMeasure))
      add(Record(tag::kMeasure, UInt(static_cast<std::uint64_t>(p.measureUnit), 1)));
    out.push_back(Record(tag::kItem, item));
  }
  out.push_back(Record(tag::kTotal, Vln(c.total)));
  // the parts of the total by form of payment: cash net of the change, then
  // cashless, prepayment, postpayment and counter-provision
  std::int64_t cashless = 0;
  for (std::size_t i = 1; i < kPrepaidKind; ++i) cashless += c.payments[i];
  out.push_back(Record(tag::kCash, Vln(c.payments[0] - c.change)));
  out.push_back(Record(tag::kCashless, Vln(cashless)));
  for (const TTagRecord& t : c.tags) out.push_back(SentRecord(t.tag, t.value));
  out.push_back(Record(tag::kInn, reg.inn));
  out.push_back(Record(tag::kRnm, reg.rnm));
  if (!Has(c.tags, tag::kReceiptTaxSystem))
    out.push_back(Record(tag::kReceiptTaxSystem, UInt(static_cast<std::uint64_t>(c.taxType ? c.taxType : LowestBit(reg.taxType)), 1)));
  out.push_back(Record(tag::kPrepaid, Vln(c.payments[kPrepaidKind])));
  out.push_back(Record(tag::kPostpaid, Vln(c.payments[kPostpaidKind])));
  out.push_back(Record(tag::kCounter, Vln(c.payments[kCounterKind])));
  for (int rate = 1; rate <= 6; ++rate)
    if (RateUsed(c, rate) || c.taxes[static_cast<std::size_t>(rate - 1)]) out.push_back(Record(kRateSumTag[rate - 1], Vln(RateSum(c, rate))));
  if (c.correction && !Has(c.tags, tag::kCorrectionType)) out.push_back(Record(tag::kCorrectionType, UInt(static_cast<std::uint64_t>(c.correctionType), 1)));
  return out;
}

}  // namespace

std::vector<Bytes> DocumentRecords(const TFnDocument& d, const TFiscalStorage& fn) {
  const TRegistrationFacts reg = RegistrationOf(d, fn);
  std::vector<Bytes> out;
  out.push_back(Record(tag::kDocNumber, UInt(d.number, 4)));
  out.push_back(Record(tag::kDateTime, UInt(static_cast<std::uint64_t>(d.time), 4)));
  out.push_back(Record(tag::kFnSerial, fn.serial));
  Bytes sign{0, 0};
  for (int i = 3; i >= 0; --i) sign.push_back(static_cast<std::uint8_t>(d.fiscalSign >> (8 * i)));
  out.push_back(Record(tag::kFiscalSign, sign));
  const bool registration = d.type == fndoc::kRegistration || d.type == fndoc::kReregistration;
  // the register's serial number and format version head a registration's own records
  const std::vector<int> headed = registration ? std::vector<int>{kTagRegisterSerial, kTagFfdVersion} : std::vector<int>{};
  for (int number : headed)
    if (const auto it = d.tags.find(number); it != d.tags.end()) out.push_back(SentRecord(number, it->second));
  switch (d.type) {
    case fndoc::kRegistration:
    case fndoc::kReregistration:
      out.push_back(Record(tag::kInn, d.inn));
      out.push_back(Record(tag::kRnm, d.rnm));
      out.push_back(Record(tag::kTaxType, UInt(static_cast<std::uint64_t>(d.taxType), 1)));
      out.push_back(Record(tag::kWorkModeEx, UInt(static_cast<std::uint64_t>(d.workModeEx), 1)));
      if (d.type == fndoc::kReregistration) out.push_back(Record(tag::kReason, UInt(static_cast<std::uint64_t>(d.reason), 1)));
      out.push_back(Record(tag::kReasonEx, UInt(d.reasonEx, 4)));
      break;
    default:
      if (d.shift) out.push_back(Record(tag::kShift, UInt(static_cast<std::uint64_t>(d.shift), 4)));
      break;
  }
  const bool receipt = !d.receipt.positions.empty() || d.receipt.total;
  if (receipt) {
    const std::vector<Bytes> records = ReceiptRecords(d.receipt, reg);
    out.insert(out.end(), records.begin(), records.end());
  } else {
    for (const auto& [number, value] : d.tags)
      if (std::find(headed.begin(), headed.end(), number) == headed.end()) out.push_back(SentRecord(number, value));
  }
  if (registration || receipt) return out;
  // every other document names the user and the register after its own records
  out.push_back(Record(tag::kInn, reg.inn));
  out.push_back(Record(tag::kRnm, reg.rnm));
  if (d.type == fndoc::kCloseShift || d.type == fndoc::kCalculationState) {
    out.push_back(Record(tag::kUnsentCount, UInt(d.unsentCount, 4)));
    out.push_back(Record(tag::kUnsentSince, UInt(static_cast<std::uint64_t>(d.unsentSince), 4)));
  }
  if (d.type == fndoc::kCloseShift) {
    std::uint32_t documents = 0, receipts = 0;
    for (const TFnDocument& o : fn.documents) {
      if (o.number > d.number) break;
      if (o.shift != d.shift || o.type == fndoc::kRegistration || o.type == fndoc::kReregistration) continue;
      ++documents;
      receipts += o.type == fndoc::kReceipt || o.type == kCorrectionReceiptDocument;
    }
    out.push_back(Record(tag::kShiftDocuments, UInt(documents, 4)));
    out.push_back(Record(tag::kShiftReceipts, UInt(receipts, 4)));
  }
  return out;
}

Bytes OfdSignOf(const std::string& fnSerial, const TFnDocument& d, std::int64_t ticketTime) {
  const std::string key = fnSerial + "|" + std::to_string(d.number) + "|" + std::to_string(ticketTime);
  Bytes sign;
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < kOfdSignSize; ++i) {
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    h = (h ^ static_cast<std::uint32_t>(i)) * 16777619u;
    sign.push_back(static_cast<std::uint8_t>(h >> 24));
  }
  return sign;
}

}  // namespace zel::emu
