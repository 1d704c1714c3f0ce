// zelvox-reference-doc [FILE | --check FILE]: writes the index of the driver's
// properties and methods (types, defaults, read-only ones, which method fills
// or reads which property) from the property and method tables and the
// command catalogue; --check tells whether FILE is up to date.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/Areas.h"
#include "catalogue/Commands.h"
#include "driver/MethodTable.h"
#include "driver/PropertyTable.h"
#include "driver/Zelvox.h"
#include "driver/doc/DocOutput.h"

namespace {

using zel::TPropType;

const char* TypeName(TPropType type) {
  switch (type) {
    case TPropType::Int: return "Int";
    case TPropType::Bool: return "Bool";
    case TPropType::Currency: return "Currency";
    case TPropType::Double: return "Double";
    case TPropType::DateTime: return "DateTime";
    case TPropType::String: return "String";
    case TPropType::Bytes: return "Bytes";
    case TPropType::Variant: return "Variant";
  }
  return "?";
}

// String and Bytes show their default text in backticks, with an empty cell when it is null or
// empty; every other type prints DefaultInt in decimal, so a Double or Currency default is shown
// as that integer.
std::string Default(const zel::TPropDef& def) {
  switch (def.Type) {
    case TPropType::String:
    case TPropType::Bytes: return def.DefaultText && *def.DefaultText ? "`" + std::string(def.DefaultText) + "`" : "";
    default: return std::to_string(def.DefaultInt);
  }
}

// Builds a table cell from a set, so the names come out sorted and without repeats: {"B", "A"}
// gives `A`, `B`, and an empty set gives an empty cell.
std::string List(const std::set<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "`" : ", `") + n + "`";
  return out;
}

const char* kIntro = R"(# Driver properties and methods

Generated from the driver's property and method tables and the command catalogue by
`zelvox-reference-doc`; a test compares this file with them, so regenerate it
(`cmake --build build --target driver-reference-doc`) after changing either.

## Types

| type | C (`zelvox.h`) | C++ (`Zelvox.hpp`) | Python | text form |
|---|---|---|---|---|
| Int | `zelvox_get_int` | `std::int64_t` | `int` | decimal |
| Bool | `zelvox_get_int`, 0 or 1 | `bool` | `bool` | `0` / `1` |
| Currency | `zelvox_get_double` | `double` | `float` | decimal with `.` (money in roubles) |
| Double | `zelvox_get_double` | `double` | `float` | decimal with `.` |
| DateTime | `zelvox_get_double`: days since 30.12.1899, the fraction is the time of day | `double`, the same | `datetime.datetime` | `dd.mm.yyyy hh:mm:ss` |
| String | `zelvox_get` | `std::string` | `str` | UTF-8 |
| Bytes | `zelvox_get` | `std::string` (hex) | `str` (hex) | hex pairs |
| Variant | `zelvox_get_int` | `std::int64_t` | `int` | decimal |

A read-only property refuses every write (`ZELVOX_E_VALUE`). "Filled by" names the
methods whose device answer sets the property, "read by" those whose request
takes it, as the command catalogue says (`device-commands.md`); methods the
driver carries out itself (tables, files, the receipt database, the link) fill
what `driver.md` and `device-commands.md` describe.
)";

std::string Reference() {
  std::map<std::string, std::set<std::string>> filled, read;
  // Groups the bit-field table by the field the bits are packed into, so a command that carries
  // that field can be credited to each of those properties as well.
  std::map<std::string, std::vector<const char*>> bits;  // field -> properties
  for (const auto& b : zel::BitFields()) bits[b.Field].push_back(b.Property);
  // Records the method under the field's own name and, when that field packs bits, under each
  // property it holds.
  const auto note = [&](std::map<std::string, std::set<std::string>>& into, const char* field, const char* method) {
    into[field].insert(method);
    if (const auto it = bits.find(field); it != bits.end())
      for (const char* p : it->second) into[p].insert(method);
  };
  for (const auto& c : zel::Commands()) {
    for (const auto& f : c.Answer) note(filled, f.Name, c.Method);
    for (const auto& f : c.Request) note(read, f.Name, c.Method);
  }

  std::ostringstream md;
  md << kIntro << "\n## Properties\n\n| property | type | default | read-only | filled by | read by |\n|---|---|---|---|---|---|\n";
  const auto& props = zel::PropertyDefs();
  // Sorts indexes rather than copying the table, so that i below is still the table position,
  // which is cast to the property id for IsReadOnly.
  std::vector<std::size_t> order(props.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The comparison is byte-wise and case-sensitive, so upper-case names sort before lower-case
  // ones.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::string(props[a].Name) < std::string(props[b].Name);
  });
  for (const std::size_t i : order) {
    const auto& p = props[i];
    md << "| `" << p.Name << "` | " << TypeName(p.Type) << " | " << Default(p) << " | "
       << (zel::IsReadOnly(static_cast<zel::TPropId>(i)) ? "yes" : "") << " | " << List(filled[p.Name]) << " | "
       << List(read[p.Name]) << " |\n";
  }

  md << "\n## Methods\n\nEach returns the result code (0 success). Where a device command backs the\n"
        "method its code is given.\n";
  // A heading and new table start whenever a method's area differs from the previous row's, so one
  // area gets a single table only if its methods are adjacent in MethodDefs.
  const zel::EArea* area = nullptr;
  for (const auto& m : zel::MethodDefs()) {
    if (!area || *area != m.Area) {
      area = &m.Area;
      md << "\n### " << zel::AreaDef(m.Area).Summary << "\n\n| method | command |\n|---|---|\n";
    }
    std::string code;
    // A method with no catalogue command gets an empty command cell.
    if (const zel::TCommandDef* c = zel::FindCommand(m.Name)) {
      char text[8];
      // Codes above 0xFF print as four hex digits and the rest as two: 0x10 gives "10", 0x1A05
      // gives "1A05".
      std::snprintf(text, sizeof text, c->Code > 0xFF ? "%04X" : "%02X", c->Code);
      code = text;
    }
    md << "| `" << m.Name << "` | " << code << " |\n";
  }
  return md.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = Reference();
  // With exactly "--check FILE" the generated text is compared with the file; any other arguments
  // go to WriteDocument.
  if (argc == 3 && std::string(argv[1]) == "--check") {
    // The file is read in binary mode so the bytes are compared exactly, with no newline
    // translation. A missing file reads as empty, which never matches the generated text, so it is
    // reported stale.
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream committed;
    committed << in.rdbuf();
    // Exit code 0 means the file matches and 1 means it must be regenerated.
    if (committed.str() == text) return 0;
    std::cerr << argv[2] << " is stale: cmake --build build --target driver-reference-doc\n";
    return 1;
  }
  return zel::WriteDocument(text, argc, argv);
}
