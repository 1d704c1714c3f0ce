/*
 * Writes the state as the header line followed by each part's records in Parts order. Reading
 * splits each line on whitespace and hands the tokens to the reader registered for the first one.
 * Readers start from an empty table map; cells the file leaves out are filled with defaults
 * afterwards, once the identity, and so the table layout, is known. Saving goes through a
 * temporary file renamed over the target.
 */
#include "emulator/model/StateFile.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "common/Text.h"
#include "emulator/model/StateRecords.h"
#include "emulator/model/TableDefs.h"

namespace zel::emu {
namespace {

constexpr const char* kHeader = "zelvox-emu-state 1";

// The parts in the order the file has them.
const std::vector<const TStatePart*>& Parts() {
  static const std::vector<const TStatePart*> parts = {
      &IdentityRecords(),     &StorageRecords(),    &ClockRecords(),        &CellRecords(),
      &RegisterRecords(),     &StoredDocumentRecords(), &TicketRecords(),   &PendingTagRecords(),
      &OpenReceiptRecords(),  &KeyUpdateRecords(),  &TotalsRecords(),       &ExchangeRecords(),
      &NotificationRecords(), &ServiceStateRecords(),
  };
  return parts;
}

// The reader of each key.
const std::map<std::string, TStateLoad>& Loads() {
  static const std::map<std::string, TStateLoad> loads = [] {
    std::map<std::string, TStateLoad> all;
    for (const TStatePart* part : Parts())
      for (const auto& [key, load] : part->load)
        if (!all.emplace(key, load).second) throw std::logic_error("two state records named " + key);
    return all;
  }();
  return loads;
}

}  // namespace

std::string EscapeToken(const std::string& s) {
  // Empty text still needs a token, since a missing one would shift the values after it.
  if (s.empty()) return "\\-";
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      // Spaces and tabs are escaped because a line is split on whitespace: "a b" is written as
      // a\sb.
      case ' ': out += "\\s"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UnescapeToken(const std::string& s) {
  // Only the whole token "\-" means empty; inside a longer token "\-" is an unknown escape and
  // throws.
  if (s == "\\-") return {};
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // A backslash needs a following character, so a token ending in a single backslash fails.
    if (++i == s.size()) throw std::runtime_error("text ends in a lone backslash");
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 's': out += ' '; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: throw std::runtime_error(std::string("unknown escape \\") + s[i]);
    }
  }
  return out;
}

void TStateRecord::Need(std::size_t n) const {
  if (Values() != n) throw std::runtime_error(Key() + " takes " + std::to_string(n) + " values");
}

std::int64_t TStateRecord::Num(std::size_t i) const { return ScalarNumber(Token(i)); }

std::int64_t ScalarNumber(const std::string& text) {
  const std::optional<std::int64_t> v = ParseInt(Trim(text));
  if (!v) throw std::runtime_error("not a number: " + text);
  return *v;
}

TStatePart ScalarPart(const std::vector<TStateScalar>& scalars) {
  TStatePart part;
  part.save = [scalars](const TDeviceState& s, TStateWriter& w) {
    // Each scalar is one line: its key, then its escaped value.
    for (const auto& scalar : scalars) w.Line(scalar.key, scalar.get(s));
  };
  for (const auto& scalar : scalars)
    part.load.emplace_back(scalar.key, [set = scalar.set](TDeviceState& s, const TStateRecord& r) {
      // Each scalar record takes exactly one token, unescaped before it is set.
      r.Need(1);
      set(s, r.Text(1));
    });
  return part;
}

void SaveDocumentRecords(const TFnDocument& d, TStateWriter& w) {
  for (const TStatePart* part : Parts())
    if (part->saveDocument) part->saveDocument(d, w);
}

TFnDocument& DocumentOf(TDeviceState& s, std::int64_t number, const char* why) {
  TFnDocument* doc = nullptr;
  for (auto& d : s.fn.documents)
    if (d.number == number) doc = &d;
  if (!doc) throw std::runtime_error(why);
  return *doc;
}

std::string SaveStateText(const TDeviceState& s) {
  TStateWriter w;
  w.Lines(std::string(kHeader) + "\n");
  for (const TStatePart* part : Parts())
    if (part->save) part->save(s, w);
  return w.Text();
}

TDeviceState LoadStateText(const std::string& text) {
  TDeviceState s;
  // Cleared so that only the cells the file lists are present until the defaults fill the gaps
  // below.
  s.tables.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&number](const std::string& why) {
    throw std::runtime_error("state line " + std::to_string(number) + ": " + why);
  };
  while (std::getline(in, line)) {
    ++number;
    // A trailing carriage return is dropped, so files with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line != kHeader) fail("not a virtual register state file");
      continue;
    }
    if (line.empty()) continue;
    std::vector<std::string> t;
    std::istringstream ls(line);
    for (std::string tok; ls >> tok;) t.push_back(tok);
    if (t.empty()) continue;  // a line of blanks only
    const auto load = Loads().find(t[0]);
    if (load == Loads().end()) fail("unknown record " + t[0]);
    try {
      load->second(s, TStateRecord(std::move(t)));
    } catch (const std::runtime_error& e) {
      fail(e.what());
    }
  }
  // No lines at all. A file holding only the header passes and yields a state with every cell at
  // its default.
  if (number == 0) throw std::runtime_error("state file is empty");
  // Cells left out were at their defaults.
  const TTableLayout layout = TableLayoutOf(s.identity);
  for (const auto& def : TableDefs(layout))
    for (int r = 1; r <= def.rows; ++r)
      for (int f = 1; f <= static_cast<int>(def.fields.size()); ++f)
        if (!s.tables[def.number][r].count(f))
          s.tables[def.number][r][f] = DefaultCell(def.number, r, f, layout);
  return s;
}

void SaveStateFile(const std::string& path, const TDeviceState& state) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write the state file " + tmp);
    f << SaveStateText(state);
    f.flush();
    if (!f) throw std::runtime_error("cannot write the state file " + tmp);
  }
  // The target is touched only by the rename, so a failed write leaves the old state file as it
  // was.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot replace the state file " + path);
}

TDeviceState LoadStateFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read the state file " + path);
  std::ostringstream text;
  text << f.rdbuf();
  return LoadStateText(text.str());
}

}  // namespace zel::emu
