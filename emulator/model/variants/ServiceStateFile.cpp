// The state file's lines of the service part:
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
#include "emulator/model/variants/ServiceState.h"

namespace zel::emu {
namespace {

std::string Tok(const std::string& s) { return s.empty() ? "\\-" : s; }
std::string Untok(const std::string& s) {
  if (s == "\\-") return {};
  if (s.find_first_of("\\ \t\r\n") != std::string::npos) throw std::runtime_error("bad text " + s);
  return s;
}
std::int64_t Num(const std::string& s) {
  const auto v = ParseInt(s);
  if (!v) throw std::runtime_error("not a number: " + s);
  return *v;
}
std::string SumsText(const TFmSums& sums) {
  std::string out;
  for (auto v : sums) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}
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

struct TText {
  const char* key;
  std::string TServiceState::*field;
};
const TText kTexts[] = {{"svc.authKey", &TServiceState::authKey},
                        {"svc.longSerial", &TServiceState::longSerial},
                        {"svc.longRnm", &TServiceState::longRnm},
                        {"svc.rnmTj", &TServiceState::rnmTj}};

}  // namespace

std::string SaveServiceLines(const TServiceState& s) {
  std::ostringstream out;
  out << "fm.init " << (s.fm.initialized ? 1 : 0) << "\n";
  out << "fm.locked " << (s.fm.locked ? 1 : 0) << "\n";
  out << "fm.last " << SumsText(s.fm.lastTotals) << "\n";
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

bool LoadServiceLine(TServiceState& s, const std::vector<std::string>& t) {
  const std::string& key = t.at(0);
  auto need = [&](std::size_t n) {
    if (t.size() != n + 1) throw std::runtime_error(key + " takes " + std::to_string(n) + " values");
  };
  if (key == "fm.init" || key == "fm.locked") {
    need(1);
    (key == "fm.init" ? s.fm.initialized : s.fm.locked) = Num(t[1]) != 0;
  } else if (key == "fm.last") {
    need(1);
    s.fm.lastTotals = ParseSums(t[1]);
  } else if (key == "fmrec") {
    need(9);
    TFmRecord r;
    r.kind = static_cast<int>(Num(t[1]));
    if (r.kind < TFmRecord::kRegistration || r.kind > TFmRecord::kEklzActivation)
      throw std::runtime_error("unknown fiscal memory record kind");
    r.number = static_cast<int>(Num(t[2]));
    r.time = Num(t[3]);
    r.taxPassword = Num(t[4]);
    r.rnm = Untok(t[5]);
    r.inn = Untok(t[6]);
    r.lastShift = static_cast<int>(Num(t[7]));
    r.sums = ParseSums(t[8]);
    r.eklzNumber = Num(t[9]);
    if (s.fm.records.size() >= TFiscalMemory::kRecordsMax) throw std::runtime_error("fiscal memory is full");
    s.fm.records.push_back(std::move(r));
  } else if (key == "sdfile") {
    need(3);
    const std::int64_t type = Num(t[1]);
    if (type < 0 || type > 1) throw std::runtime_error("SD file type out of range");
    const auto data = PackedHexToBytes(Untok(t[3]));
    if (!data) throw std::runtime_error("SD file is not hex");
    s.sdFiles[static_cast<int>(type)] = {*data, Num(t[2]) != 0};
  } else if (key == "svc.point") {
    need(1);
    s.pointPosition = Num(t[1]) != 0;
  } else if (key == "svc.scPassword") {
    need(1);
    s.scPassword = Num(t[1]);
  } else {
    for (const auto& text : kTexts)
      if (key == text.key) {
        need(1);
        s.*text.field = Untok(t[1]);
        return true;
      }
    return false;
  }
  return true;
}

}  // namespace zel::emu
