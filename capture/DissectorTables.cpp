/*
 * Turns the command catalogue into Lua source for the Wireshark dissector. Each table (results,
 * commands, field kinds, bits, modes, CP1251 and service commands) comes out as a "local NAME =
 * {...}" block. One TFieldNames is shared by every field list, so a key depends on where in the
 * catalogue its name is first met. FillDissectorTemplate then splices this text and the version
 * into the template at its markers.
 */
#include "capture/DissectorTables.h"

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "catalogue/Commands.h"
#include "catalogue/ErrorCodes.h"
#include "common/TextCodec.h"
#include "common/Translate.h"

namespace zel {

namespace {

// A Lua string literal: quotes, backslashes and control bytes as decimal escapes.
std::string Quote(const std::string& text) {
  // Always uses three digits, so a following digit is not read as part of the escape: a newline
  // followed by "1" becomes "\0101". Bytes from 0x80 on pass unchanged, so UTF-8 stays intact.
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c < 0x20 || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03u", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Hex(unsigned value) {
  char buf[16];
  // Uses at least two digits: 5 gives "0x05" and 0x1A2 gives "0x1A2".
  std::snprintf(buf, sizeof buf, "0x%02X", value);
  return buf;
}

// How a codec shows in Wireshark: the kind of its field (one per name and kind).
const char* FieldKind(const TFieldDef& f) {
  switch (f.Codec) {
    case TCodec::UInt: return f.Size > 4 ? "uint64" : "uint32";
    case TCodec::Amount:
    case TCodec::Milli: return "double";
    case TCodec::Text:
    case TCodec::TextToEnd:
    case TCodec::Date:
    case TCodec::Time:
    case TCodec::Version: return "string";
    case TCodec::Variant: return "int32";
    case TCodec::BytesToEnd:
    case TCodec::Tlv: return "bytes";
  }
  // A value outside the listed codecs is shown as bytes.
  return "bytes";
}

const char* CodecId(TCodec codec) {
  switch (codec) {
    case TCodec::UInt: return "uint";
    case TCodec::Amount: return "amount";
    case TCodec::Text: return "text";
    case TCodec::TextToEnd: return "text_to_end";
    case TCodec::BytesToEnd: return "bytes_to_end";
    case TCodec::Date: return "date";
    case TCodec::Time: return "time";
    case TCodec::Version: return "version";
    case TCodec::Milli: return "milli";
    case TCodec::Variant: return "variant";
    case TCodec::Tlv: return "tlv";
  }
  // The throw reaches main's catch and ends the run with a failure.
  throw std::logic_error("codec without a Lua name");
}

// Field names become filter names zelvox.field.<Name>; a name the catalogue
// uses with two kinds gets the second as zelvox.field.<Name>_<kind>. An
// unsigned field wider than 4 bytes anywhere makes the name 64-bit everywhere.
class TFieldNames {
 public:
  // The scan of every request and answer comes before any key is made, so each use of a name gets
  // the same width.
  explicit TFieldNames(const std::vector<TCommandDef>& commands) {
    for (const auto& c : commands)
      for (const auto* list : {&c.Request, &c.Answer})
        for (const auto& f : *list)
          if (std::string(FieldKind(f)) == "uint64") FWide.insert(f.Name);
  }
  // The key of the field's Lua entry (and of its filter name).
  std::string Key(const TFieldDef& f) {
    // The first kind met for a name keeps the plain key. If "Sum" was first a double and later
    // shows as a string, the later use gets "Sum_string".
    const std::string kind = Kind(f);
    auto [it, added] = FFirstKind.emplace(f.Name, kind);
    const std::string key = it->second == kind ? f.Name : std::string(f.Name) + "_" + kind;
    // Repeated uses add nothing; the map keeps one entry per key.
    FKinds.emplace(key, std::make_pair(std::string(f.Name), kind));
    return key;
  }
  std::string Lua() const {
    // std::map keeps the output sorted by key, whatever order the fields came in.
    std::string out = "local FIELD_KINDS = {\n";
    for (const auto& [key, def] : FKinds)
      out += "  [" + Quote(key) + "] = {name = " + Quote(def.first) + ", kind = " + Quote(def.second) + "},\n";
    return out + "}\n";
  }

 private:
  std::string Kind(const TFieldDef& f) const {
    const std::string kind = FieldKind(f);
    return kind == "uint32" && FWide.count(f.Name) ? "uint64" : kind;
  }
  std::set<std::string> FWide;
  std::map<std::string, std::string> FFirstKind;
  std::map<std::string, std::pair<std::string, std::string>> FKinds;
};

std::string FieldList(const std::vector<TFieldDef>& fields, TFieldNames& names) {
  std::string out = "{";
  for (const auto& f : fields)
    out += "{" + Quote(names.Key(f)) + ", " + Quote(CodecId(f.Codec)) + ", " + std::to_string(f.Size) + "}, ";
  return out + "}";
}

}  // namespace

std::string DissectorTables() {
  std::string out;
  out += "-- Result codes: English text, Russian message id.\nlocal RESULTS = {\n";
  // Code 0 is success and does not come from DeviceErrors.
  out += "  [0] = {" + Quote(LibTr(kTextSuccess)) + ", " + Quote(kTextSuccess) + "},\n";
  for (const auto& e : DeviceErrors())
    out += "  [" + std::to_string(e.Code) + "] = {" + Quote(LibTr(e.Text)) + ", " + Quote(e.Text) + "},\n";
  out += "}\n\n";

  const auto& commands = Commands();
  TFieldNames names(commands);
  // Rows sharing a code share its layout: the first row's fields, every row's method.
  std::map<std::uint16_t, std::vector<const TCommandDef*>> byCode;
  // The map gives the grouping, and order keeps each code's first position, so the output follows
  // the catalogue order.
  std::vector<std::uint16_t> order;
  for (const auto& c : commands) {
    if (byCode[c.Code].empty()) order.push_back(c.Code);
    byCode[c.Code].push_back(&c);
  }
  out += "-- Commands by code: methods, what the register does, request and answer fields.\nlocal COMMANDS = {\n";
  for (std::uint16_t code : order) {
    // The first row's fields, note and area speak for every row sharing the code.
    const TCommandDef& first = *byCode[code].front();
    out += "  [" + Hex(code) + "] = {\n    methods = {";
    for (const TCommandDef* c : byCode[code]) out += Quote(c->Method) + ", ";
    out += "},\n    note = " + Quote(first.Note) + ",\n    area = " + Quote(AreaDef(first.Area).Name) + ",\n";
    out += "    request = " + FieldList(first.Request, names) + ",\n";
    out += "    answer = " + FieldList(first.Answer, names) + ",\n  },\n";
  }
  out += "}\n\n";
  out += names.Lua() + "\n";

  out += "-- Bits of flag fields: field, bit, property.\nlocal BITS = {\n";
  for (const auto& b : BitFields())
    out += "  {" + Quote(b.Field) + ", " + std::to_string(b.Bit) + ", " + Quote(b.Property) + "},\n";
  out += "}\n\n";

  for (const auto& [table, modes] : {std::pair{"MODES", &ModeTexts()}, std::pair{"ADVANCED_MODES", &AdvancedModeTexts()}}) {
    out += std::string("-- ") + table + ": English text, Russian message id.\nlocal " + table + " = {\n";
    for (const auto& m : *modes)
      out += "  [" + std::to_string(m.Mode) + "] = {" + Quote(LibTr(m.Text)) + ", " + Quote(m.Text) + "},\n";
    out += "}\n\n";
  }

  // Texts travel in Windows-1251: the UTF-8 of each byte from 0x80 on.
  out += "local CP1251 = {\n";
  // 128 entries, one for each byte from 0x80 to 0xFF, decoded leniently.
  for (int b = 0x80; b <= 0xFF; ++b)
    out += "  [" + Hex(static_cast<unsigned>(b)) +
           "] = " + Quote(Cp1251ToUtf8(std::string(1, static_cast<char>(b)), ECodecMode::Lenient)) + ",\n";
  out += "}\n\n";

  out += "-- FE service commands: sub-code, name, parameter, answer.\nlocal SERVICE = {\n";
  for (const auto& s : ServiceCommands())
    out += "  [" + Hex(s.SubCode) + "] = {" + Quote(s.Name) + ", " + Quote(s.Parameter) + ", " + Quote(s.Answer) +
           "},\n";
  out += "}\n";
  return out;
}

std::string FillDissectorTemplate(const std::string& luaTemplate, const std::string& tables) {
  std::string out = luaTemplate;
  // Only the first occurrence of a marker is replaced; a missing marker throws.
  const auto put = [&](const std::string& marker, const std::string& text) {
    const auto at = out.find(marker);
    if (at == std::string::npos) throw std::runtime_error("the dissector template has no " + marker);
    out.replace(at, marker.size(), text);
  };
  put("@TABLES@", tables);
  put("@VERSION@", ZEL_VERSION);
  return out;
}

}  // namespace zel
