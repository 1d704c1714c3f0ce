// A stored document as TLV records: every kind of document the register
// makes is serialised here, in one place. Records are tag and length (two
// bytes each, little-endian) and the value; a receipt position is the
// structure 1059 holding its own records. Also the OFD's fiscal sign of a ticket.
#include "emulator/model/fndocuments/DocumentTlv.h"

#include <algorithm>

#include "catalogue/RegisterFacts.h"

namespace zel::emu {
namespace {

// Tag numbers of the records.
namespace tag {
constexpr int kName = 1030, kPrice = 1079, kQuantity = 1023, kItemSum = 1043, kTaxRate = 1199, kItem = 1059;
constexpr int kDocNumber = 1040, kDateTime = 1012, kFiscalSign = 1077, kFnSerial = 1041, kShift = 1038;
constexpr int kInn = 1018, kRnm = 1037, kTaxType = 1062, kReason = 1101, kReasonEx = 1205, kWorkModeEx = 1290;
constexpr int kOperation = 1054, kTotal = 1020, kCash = 1031, kCashless = 1081, kReceiptNumber = 1042;
}  // namespace tag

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

std::vector<Bytes> ReceiptRecords(const TReceiptContent& c) {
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
    if (p.tax) add(Record(tag::kTaxRate, UInt(static_cast<std::uint64_t>(p.tax), 1)));
    for (const TTagRecord& t : p.tags) add(Record(t.tag, t.value));
    out.push_back(Record(tag::kItem, item));
  }
  out.push_back(Record(tag::kTotal, Vln(c.total)));
  std::int64_t cashless = 0;
  for (std::size_t i = 1; i < c.payments.size(); ++i) cashless += c.payments[i];
  out.push_back(Record(tag::kCash, Vln(c.payments[0])));
  out.push_back(Record(tag::kCashless, Vln(cashless)));
  for (const TTagRecord& t : c.tags) out.push_back(Record(t.tag, t.value));
  return out;
}

}  // namespace

std::vector<Bytes> DocumentRecords(const TFnDocument& d, const std::string& fnSerial) {
  std::vector<Bytes> out;
  out.push_back(Record(tag::kDocNumber, UInt(d.number, 4)));
  out.push_back(Record(tag::kDateTime, UInt(static_cast<std::uint64_t>(d.time), 4)));
  out.push_back(Record(tag::kFnSerial, fnSerial));
  Bytes sign{0, 0};
  for (int i = 3; i >= 0; --i) sign.push_back(static_cast<std::uint8_t>(d.fiscalSign >> (8 * i)));
  out.push_back(Record(tag::kFiscalSign, sign));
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
  if (!d.receipt.positions.empty() || d.receipt.total) {
    const std::vector<Bytes> receipt = ReceiptRecords(d.receipt);
    out.insert(out.end(), receipt.begin(), receipt.end());
  } else {
    for (const auto& [number, value] : d.tags) out.push_back(Record(number, value));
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
