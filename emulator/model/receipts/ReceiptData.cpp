/*
 * Converts a receipt's content to the text kept in the state file and back. The writer emits one R
 * head line, then each position as a P line followed by its PT lines, then the document's T lines,
 * with fields separated by single spaces and every text value hex-encoded. The parser splits each
 * line on whitespace, checks the field count for the line's kind, and throws std::runtime_error on
 * any mismatch.
 */
#include "emulator/model/receipts/ReceiptData.h"

#include <sstream>
#include <stdexcept>

#include "common/Hex.h"
#include "common/Text.h"

namespace zel::emu {
namespace {

// An empty value is written as "-" so that every field stays one non-empty word; an empty field
// would vanish when the parser splits on whitespace, shifting the count.
std::string Hex(const std::string& s) { return s.empty() ? "-" : StrToHex(s, false); }

std::string Unhex(const std::string& s) {
  if (s == "-") return {};
  const std::optional<Bytes> b = PackedHexToBytes(s);
  // Odd-length text is refused even when it unpacks.
  if (!b || s.size() % 2) throw std::runtime_error("bad hex text in a receipt");
  return std::string(b->begin(), b->end());
}

std::int64_t Num(const std::string& s) {
  const std::optional<std::int64_t> v = ParseInt(s);
  if (!v) throw std::runtime_error("not a number in a receipt: " + s);
  return *v;
}

// Narrows Num's result to int with no range check of its own; used for signs, codes and tag
// numbers.
int Small(const std::string& s) { return static_cast<int>(Num(s)); }

}  // namespace

std::string ReceiptContentText(const TReceiptContent& c) {
  std::ostringstream o;
  // The head has 9 fixed words (the "R" mark and eight values, with the bool written as 1 or 0),
  // then 16 payments and 12 taxes; the parser expects exactly 9 + kPaymentKinds + kTaxRates = 37
  // words.
  o << "R " << c.sign << ' ' << c.correction << ' ' << c.total << ' ' << c.change << ' ' << c.rounding << ' '
    << c.taxType << ' ' << c.correctionType << ' ' << c.number;
  for (auto v : c.payments) o << ' ' << v;
  for (auto v : c.taxes) o << ' ' << v;
  o << '\n';
  for (const auto& p : c.positions) {
    o << "P " << Hex(p.name) << ' ' << p.price << ' ' << p.quantityMilli << ' ' << p.numerator << ' '
      << p.denominator << ' ' << p.sum << ' ' << p.tax << ' ' << p.taxSum << ' ' << p.paymentTypeSign << ' '
      << p.paymentItemSign << ' ' << p.department << ' ' << p.measureUnit << '\n';
    // Position tags follow their P line, and the parser attaches each PT to the last position it
    // read, so this order must be kept.
    for (const auto& t : p.tags) o << "PT " << t.tag << ' ' << Hex(t.value) << '\n';
  }
  for (const auto& t : c.tags) o << "T " << t.tag << ' ' << Hex(t.value) << '\n';
  return o.str();
}

TReceiptContent ParseReceiptContent(const std::string& text) {
  TReceiptContent c;
  bool head = false;
  for (const std::string& line : SplitLines(text)) {
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    if (f.empty()) continue;  // a line of blanks
    const std::string& kind = f[0];
    if (kind == "R") {
      if (f.size() != 9 + kPaymentKinds + kTaxRates) throw std::runtime_error("bad receipt head");
      c.sign = Small(f[1]);
      c.correction = Num(f[2]) != 0;
      c.total = Num(f[3]);
      c.change = Num(f[4]);
      c.rounding = Num(f[5]);
      c.taxType = Small(f[6]);
      c.correctionType = Small(f[7]);
      c.number = Small(f[8]);
      for (std::size_t i = 0; i < kPaymentKinds; ++i) c.payments[i] = Num(f[9 + i]);
      for (std::size_t i = 0; i < kTaxRates; ++i) c.taxes[i] = Num(f[9 + kPaymentKinds + i]);
      // A later R line overwrites an earlier one; the flag only shows that at least one was read.
      head = true;
    } else if (kind == "P") {
      if (f.size() != 13) throw std::runtime_error("bad receipt position");
      TPosition p;
      p.name = Unhex(f[1]);
      p.price = Num(f[2]);
      p.quantityMilli = Num(f[3]);
      p.numerator = Num(f[4]);
      p.denominator = Num(f[5]);
      p.sum = Num(f[6]);
      p.tax = Small(f[7]);
      p.taxSum = Num(f[8]);
      p.paymentTypeSign = Small(f[9]);
      p.paymentItemSign = Small(f[10]);
      p.department = Small(f[11]);
      p.measureUnit = Small(f[12]);
      c.positions.push_back(std::move(p));
    } else if (kind == "PT" || kind == "T") {
      if (f.size() != 3) throw std::runtime_error("bad receipt tag");
      TTagRecord t{Small(f[1]), Unhex(f[2])};
      if (kind == "T") {
        c.tags.push_back(std::move(t));
      } else {
        if (c.positions.empty()) throw std::runtime_error("position tag before any position");
        c.positions.back().tags.push_back(std::move(t));
      }
    } else {
      throw std::runtime_error("unknown receipt line " + kind);
    }
  }
  if (!head) throw std::runtime_error("receipt without its head");
  return c;
}

}  // namespace zel::emu
