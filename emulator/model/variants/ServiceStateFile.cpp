// The service part of the state file (the fiscal memory, the tax unit, the
// SD card, keys and numbers of the model variants):
//   fm.init 0|1 / fm.locked 0|1 / fm.last s1,s2,s3,s4
//   fmrec kind number time taxPassword rnm inn lastShift s1,s2,s3,s4 eklzNumber
//   sdfile type closed hex
//   svc.authKey / svc.longSerial / svc.longRnm / svc.rnmTj / svc.scPassword / svc.point value
// Texts here are digits or hex digits; "\-" stands for an empty one.
#include <sstream>
#include <stdexcept>
#include <vector>

#include "common/Hex.h"
#include "common/Text.h"
#include "emulator/model/StateRecords.h"
#include "emulator/model/variants/ServiceState.h"

namespace zel::emu {
namespace {

// Stands \- in for an empty text so each field still fills one space-separated token; an empty RNM
// is written as \-.
std::string Tok(const std::string& s) { return s.empty() ? "\\-" : s; }
// Turns \- back into an empty text and throws on any other text holding a backslash, space, tab or
// line break, which stops the load.
std::string Untok(const std::string& s) {
  if (s == "\\-") return {};
  if (s.find_first_of("\\ \t\r\n") != std::string::npos) throw std::runtime_error("bad text " + s);
  return s;
}
// ParseInt gives no value for a non-number; that becomes an exception so one bad line stops the
// whole load.
std::int64_t Num(const std::string& s) {
  const auto v = ParseInt(s);
  if (!v) throw std::runtime_error("not a number: " + s);
  return *v;
}
// Joins the sums with commas and no spaces, e.g. {1200, 0, 50, 0} gives 1200,0,50,0, so all four
// stay one token.
std::string SumsText(const TFmSums& sums) {
  std::string out;
  for (auto v : sums) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}
// Takes exactly sums.size() comma-separated numbers: the check in the loop stops an extra value
// before it would index past the end, the check after it rejects too few, and an empty text gives
// none and is rejected.
TFmSums ParseSums(const std::string& text) {
  TFmSums sums{};
  std::istringstream in(text);
  std::size_t i = 0;
  for (std::string v; std::getline(in, v, ',');) {
    if (i == sums.size()) throw std::runtime_error("sums take 4 values");
    sums[i++] = Num(v);
  }
  if (i != sums.size()) throw std::runtime_error("sums take 4 values");
  return sums;
}

// Pairs a key with a pointer to a text member, so one table drives both saving and loading of the
// four texts and their keys stay the same in both.
struct TText {
  const char* key;
  std::string TServiceState::*field;
};
const TText kTexts[] = {{"svc.authKey", &TServiceState::authKey},
                        {"svc.longSerial", &TServiceState::longSerial},
                        {"svc.longRnm", &TServiceState::longRnm},
                        {"svc.rnmTj", &TServiceState::rnmTj}};

// Records are written in vector order and loading appends them in file order, so their sequence
// survives a round trip; SD files come out ordered by type because they sit in a map.
std::string ServiceLines(const TServiceState& s) {
  std::ostringstream out;
  out << "fm.init " << (s.fm.initialized ? 1 : 0) << "\n";
  out << "fm.locked " << (s.fm.locked ? 1 : 0) << "\n";
  out << "fm.last " << SumsText(s.fm.lastTotals) << "\n";
  // Nine values follow the key, matching Need(9) and tokens 1 to 9 in LoadFmRecord; the sums join
  // into one token.
  for (const auto& r : s.fm.records)
    out << "fmrec " << r.kind << ' ' << r.number << ' ' << r.time << ' ' << r.taxPassword << ' ' << Tok(r.rnm) << ' '
        << Tok(r.inn) << ' ' << r.lastShift << ' ' << SumsText(r.sums) << ' ' << r.eklzNumber << "\n";
  for (const auto& [type, f] : s.sdFiles)
    out << "sdfile " << type << ' ' << (f.closed ? 1 : 0) << ' ' << Tok(BytesToPackedHex(f.data, THexCase::Upper)) << "\n";
  for (const auto& t : kTexts) out << t.key << ' ' << Tok(s.*t.field) << "\n";
  out << "svc.scPassword " << s.scPassword << "\n";
  out << "svc.point " << (s.pointPosition ? 1 : 0) << "\n";
  return out.str();
}

// Kinds outside kRegistration..kEklzActivation are rejected, and capacity is checked after
// parsing, so a full memory throws instead of dropping the record.
void LoadFmRecord(TDeviceState& state, const TStateRecord& r) {
  r.Need(9);
  TFmRecord rec;
  rec.kind = static_cast<int>(Num(r.Token(1)));
  if (rec.kind < TFmRecord::kRegistration || rec.kind > TFmRecord::kEklzActivation)
    throw std::runtime_error("unknown fiscal memory record kind");
  rec.number = static_cast<int>(Num(r.Token(2)));
  rec.time = Num(r.Token(3));
  rec.taxPassword = Num(r.Token(4));
  rec.rnm = Untok(r.Token(5));
  rec.inn = Untok(r.Token(6));
  rec.lastShift = static_cast<int>(Num(r.Token(7)));
  rec.sums = ParseSums(r.Token(8));
  rec.eklzNumber = Num(r.Token(9));
  auto& records = state.service.fm.records;
  if (records.size() >= TFiscalMemory::kRecordsMax) throw std::runtime_error("fiscal memory is full");
  records.push_back(std::move(rec));
}

// Only types 0 and 1 are taken; assigning into the map means a later line for the same type
// replaces an earlier one.
void LoadSdFile(TDeviceState& state, const TStateRecord& r) {
  r.Need(3);
  const std::int64_t type = Num(r.Token(1));
  if (type < 0 || type > 1) throw std::runtime_error("SD file type out of range");
  const auto data = PackedHexToBytes(Untok(r.Token(3)));
  if (!data) throw std::runtime_error("SD file is not hex");
  state.service.sdFiles[static_cast<int>(type)] = {*data, Num(r.Token(2)) != 0};
}

// A flag or number of one value.
template <class T>
TStateLoad One(T TServiceState::*field) {
  // The number is cast to the member's type, so for the bool pointPosition any nonzero value, such
  // as 2, reads as true.
  return [field](TDeviceState& s, const TStateRecord& r) {
    r.Need(1);
    s.service.*field = static_cast<T>(Num(r.Token(1)));
  };
}

}  // namespace

const TStatePart& ServiceStateRecords() {
  using R = TStateRecord;
  // Built on the first call and kept in a function-local static, so every call returns the same
  // table.
  static const TStatePart part = [] {
    TStatePart p;
    p.save = [](const TDeviceState& s, TStateWriter& w) { w.Lines(ServiceLines(s.service)); };
    p.load = {
        {"fm.init",
         [](TDeviceState& s, const R& r) {
           r.Need(1);
           s.service.fm.initialized = Num(r.Token(1)) != 0;
         }},
        {"fm.locked",
         [](TDeviceState& s, const R& r) {
           r.Need(1);
           s.service.fm.locked = Num(r.Token(1)) != 0;
         }},
        {"fm.last",
         [](TDeviceState& s, const R& r) {
           r.Need(1);
           s.service.fm.lastTotals = ParseSums(r.Token(1));
         }},
        {"fmrec", LoadFmRecord},
        {"sdfile", LoadSdFile},
        {"svc.point", One(&TServiceState::pointPosition)},
        {"svc.scPassword", One(&TServiceState::scPassword)},
    };
    // The text keys are appended after the fixed ones, each loader capturing its member pointer by
    // value.
    for (const auto& text : kTexts)
      p.load.emplace_back(text.key, [field = text.field](TDeviceState& s, const R& r) {
        r.Need(1);
        s.service.*field = Untok(r.Token(1));
      });
    return p;
  }();
  return part;
}

}  // namespace zel::emu
