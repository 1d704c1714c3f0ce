/*
 * Builds the property definitions from Properties.def and keeps them in a static table, with a
 * letter-case-blind index for lookup by name. TPropertyStore holds one value per property,
 * initialised from the defaults, and converts between the declared type and integers, reals,
 * booleans and text. Each setter that stores a value calls Touch. TakeChanges copies into this
 * store the values of another store whose stamps are newer than a given stamp, replaying them in
 * the order they were changed. Conversions dispatch on the declared type when setting and on the
 * stored kind when getting.
 */
#include "driver/PropertyTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <utility>
#include <vector>

#include "common/Hex.h"
#include "common/Text.h"
#include "driver/DateTimeConv.h"

namespace zel {

namespace {

// The implicit constructors let each table entry give a plain integer (booleans convert) or a
// text. The other part keeps 0 or "".
struct TDefault {
  std::int64_t Int = 0;
  const char* Text = "";
  TDefault(int v) : Int(v) {}  // NOLINT: integers and booleans of the table
  TDefault(long long v) : Int(v) {}  // NOLINT
  TDefault(const char* t) : Text(t) {}  // NOLINT: texts of the table
};

TPropDef Make(const char* name, TPropType type, TDefault def) { return {name, type, def.Int, def.Text}; }

std::vector<TPropDef> BuildDefs() {
  return {
#define ZEL_PROPERTY(type, name, def) Make(#name, TPropType::type, def),
#include "driver/Properties.def"
#undef ZEL_PROPERTY
  };
}

// Accepts a comma as the decimal separator, so "12,5" gives 12.5. Empty text, trailing characters
// or an infinite or NaN result fail and leave v unchanged.
bool ParseReal(const std::string& text, double& v) {
  if (text.empty()) return false;
  std::string t = text;
  for (char& c : t)
    if (c == ',') c = '.';
  char* end = nullptr;
  const double x = std::strtod(t.c_str(), &end);
  if (*end != '\0' || !std::isfinite(x)) return false;
  v = x;
  return true;
}

// Up to 10 significant digits: 12.5 gives "12.5" and 1.0/3 gives "0.3333333333".
std::string RealText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

}  // namespace

const std::vector<TPropDef>& PropertyDefs() {
  static const std::vector<TPropDef> kDefs = BuildDefs();
  return kDefs;
}

const TPropDef& PropertyDef(TPropId id) { return PropertyDefs()[static_cast<int>(id)]; }

bool FindProperty(const std::string& name, TPropId& id) {
  // Every method looks up the properties of its command's fields by name: an
  // index in letter-case-blind order, built once, instead of a pass over the
  // whole table with a comparison per property.
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  // Built on the first call. Sorting pairs puts equal lower-case names in table order, so
  // lower_bound with index 0 finds the first of them.
  static const std::vector<std::pair<std::string, std::size_t>> kIndex = [&] {
    const auto& defs = PropertyDefs();
    std::vector<std::pair<std::string, std::size_t>> index;
    for (std::size_t i = 0; i < defs.size(); ++i) index.emplace_back(lower(defs[i].Name), i);
    std::sort(index.begin(), index.end());  // equal names: the table's first comes first
    return index;
  }();
  const std::string key = lower(name);
  const auto it = std::lower_bound(kIndex.begin(), kIndex.end(), std::pair<std::string, std::size_t>(key, 0));
  // A match needs the whole lower-cased name: "summ1" finds "Summ1", but "summ" does not.
  if (it == kIndex.end() || it->first != key) return false;
  id = static_cast<TPropId>(it->second);
  return true;
}

const char* PropTypeName(TPropType type) {
  switch (type) {
    case TPropType::Int: return "Integer";
    case TPropType::Bool: return "WordBool";
    case TPropType::Currency: return "Currency";
    case TPropType::Double: return "Double";
    case TPropType::DateTime: return "TDateTime";
    case TPropType::String: return "WideString";
    case TPropType::Bytes: return "ByteString";
    case TPropType::Variant: return "OleVariant";
  }
  return "?";
}

bool IsReadOnly(TPropId id) {
  return id == TPropId::DriverMajorVersion || id == TPropId::DriverMinorVersion || id == TPropId::DriverRelease ||
         id == TPropId::DriverBuild || id == TPropId::DriverVersion;
}

// Only the stamps of `from` are compared, and both stores are indexed alike, so they must cover
// the same property table.
void TPropertyStore::TakeChanges(const TPropertyStore& from, std::uint64_t since) {
  std::vector<int> changed;
  for (int i = 0; i < static_cast<int>(from.FStamps.size()); ++i)
    if (from.FStamps[i] > since) changed.push_back(i);
  // Copying in ascending stamp order makes Touch give the copied values new stamps in this store
  // in the same relative order as in `from`.
  std::sort(changed.begin(), changed.end(), [&](int a, int b) { return from.FStamps[a] < from.FStamps[b]; });
  for (const int i : changed) {
    FValues[i] = from.FValues[i];
    Touch(static_cast<TPropId>(i));
  }
}

// Every stamp starts at 0. Variant properties start holding an integer.
TPropertyStore::TPropertyStore() : FStamps(static_cast<int>(TPropId::Count), 0) {
  for (const auto& def : PropertyDefs()) {
    TPropValue v;
    v.Kind = def.Type == TPropType::Variant ? TPropType::Int : def.Type;
    v.Int = def.DefaultInt;
    // Real-typed properties start from the integer default; a text default only fills Text.
    v.Real = static_cast<double>(def.DefaultInt);
    v.Text = def.DefaultText;
    FValues.push_back(std::move(v));
  }
}

// Reads by the stored kind. Reals are truncated toward zero, so 2.9 gives 2 and -2.9 gives -2.
// Text is trimmed and parsed, and text that is not an integer gives 0.
std::int64_t TPropertyStore::GetInt(TPropId id) const {
  const TPropValue& v = Get(id);
  switch (v.Kind) {
    case TPropType::Currency:
    case TPropType::Double:
    case TPropType::DateTime: return static_cast<std::int64_t>(v.Real);
    case TPropType::String: return ParseInt(Trim(v.Text)).value_or(0);
    default: return v.Int;
  }
}

double TPropertyStore::GetReal(TPropId id) const {
  const TPropValue& v = Get(id);
  switch (v.Kind) {
    case TPropType::Currency:
    case TPropType::Double:
    case TPropType::DateTime: return v.Real;
    default: return static_cast<double>(v.Int);
  }
}

// Dispatches on the declared type. A boolean is normalised, so 5 stores 1. A Variant switches to
// holding an integer. Bytes ignore the value but are still touched.
void TPropertyStore::SetInt(TPropId id, std::int64_t x) {
  TPropValue& v = FValues[static_cast<int>(id)];
  switch (PropertyDef(id).Type) {
    case TPropType::Currency:
    case TPropType::Double:
    case TPropType::DateTime: v.Real = static_cast<double>(x); break;
    case TPropType::String: v.Text = std::to_string(x); break;
    case TPropType::Bytes: break;
    case TPropType::Bool: v.Int = x != 0; break;
    case TPropType::Variant: v.Kind = TPropType::Int; v.Int = x; break;
    default: v.Int = x;
  }
  Touch(id);
}

// A Variant stores the boolean with kind Bool; every other type goes through SetInt as 1 or 0.
void TPropertyStore::SetBool(TPropId id, bool b) {
  if (PropertyDef(id).Type == TPropType::Variant) {
    TPropValue& v = FValues[static_cast<int>(id)];
    v.Kind = TPropType::Bool;
    v.Int = b;
    Touch(id);
    return;
  }
  SetInt(id, b ? 1 : 0);
}

// Currency is rounded to four decimals: 1.23456 becomes round(12345.6) / 10000 = 1.2346.
// Integer-like types go through SetInt, which touches the property itself, hence the early return.
void TPropertyStore::SetReal(TPropId id, double x) {
  TPropValue& v = FValues[static_cast<int>(id)];
  switch (PropertyDef(id).Type) {
    case TPropType::Currency: v.Real = std::round(x * 10000.0) / 10000.0; break;
    case TPropType::Double:
    case TPropType::DateTime: v.Real = x; break;
    case TPropType::String: v.Text = RealText(x); break;
    case TPropType::Bytes: break;
    default: SetInt(id, static_cast<std::int64_t>(x)); return;
  }
  Touch(id);
}

// Text and byte properties store the text as given (bytes as raw bytes); every other type is
// parsed by FromText.
void TPropertyStore::SetText(TPropId id, const std::string& text) {
  TPropValue& v = FValues[static_cast<int>(id)];
  if (PropertyDef(id).Type == TPropType::String || PropertyDef(id).Type == TPropType::Bytes) {
    v.Text = text;
    Touch(id);
    return;
  }
  FromText(id, text);
}

// Formats by the stored kind: reals with RealText, dates as "dd.mm.yyyy hh:mm:ss", bytes as hex,
// and integers, booleans and Variants as decimal.
std::string TPropertyStore::ToText(TPropId id) const {
  const TPropValue& v = Get(id);
  switch (v.Kind) {
    case TPropType::Currency:
    case TPropType::Double: return RealText(v.Real);
    case TPropType::DateTime: return DateTimeToText(v.Real);
    case TPropType::String: return v.Text;
    case TPropType::Bytes: return StrToHex(v.Text);
    default: return std::to_string(v.Int);
  }
}

// Parses by the declared type and stores through the matching setter. It returns false, leaving
// the value unchanged, when the text does not parse.
bool TPropertyStore::FromText(TPropId id, const std::string& text) {
  switch (PropertyDef(id).Type) {
    case TPropType::Int: {
      const std::optional<std::int64_t> x = ParseInt(Trim(text));
      if (!x) return false;
      SetInt(id, *x);
      return true;
    }
    case TPropType::Bool:
    case TPropType::Variant: {
      // "true" or "false" in any letter case sets a boolean; other text must be an integer.
      if (strcasecmp(text.c_str(), "true") == 0) return SetBool(id, true), true;
      if (strcasecmp(text.c_str(), "false") == 0) return SetBool(id, false), true;
      const std::optional<std::int64_t> x = ParseInt(Trim(text));
      if (!x) return false;
      SetInt(id, *x);
      return true;
    }
    case TPropType::Currency:
    case TPropType::Double: {
      double x = 0;
      if (!ParseReal(text, x)) return false;
      SetReal(id, x);
      return true;
    }
    case TPropType::DateTime: {
      double x = 0;
      // Date and time text is tried first, then a plain day number such as "45000.5".
      if (!ParseDateTime(text, x) && !ParseReal(text, x)) return false;
      SetReal(id, x);
      return true;
    }
    case TPropType::String: SetText(id, text); return true;
    case TPropType::Bytes: {
      const std::optional<Bytes> b = TryHexToBytes(text);
      if (!b) return false;
      SetText(id, std::string(b->begin(), b->end()));
      return true;
    }
  }
  return false;
}

}  // namespace zel
