/*
 * Reads and writes the named fields of one command and converts between the kinds of value a field
 * can hold. Int and Str accept the other kinds, Bin falls back to Str's text, and SetDate and
 * SetTime split a device time into its date and time parts.
 */
#include "emulator/model/FieldValues.h"

#include <chrono>
#include <cstdio>

#include "common/Text.h"

namespace zel::emu {

const zel::TFieldValue* TFieldValues::Find(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

std::int64_t TFieldValues::Int(const std::string& name, std::int64_t def) const {
  const zel::TFieldValue* v = Find(name);
  if (!v) return def;
  // The checks run integer, boolean, then decimal text; a double, date or time falls through to
  // def.
  if (auto* i = std::get_if<std::int64_t>(v)) return *i;
  if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
  // Text that ParseInt cannot read gives def, not 0.
  if (auto* s = std::get_if<std::string>(v)) return ParseInt(*s).value_or(def);
  return def;
}

std::string TFieldValues::Str(const std::string& name) const {
  const zel::TFieldValue* v = Find(name);
  if (!v) return {};
  char buf[32];
  if (auto* s = std::get_if<std::string>(v)) return *s;
  if (auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(v)) return *b ? "1" : "0";
  if (auto* d = std::get_if<zel::TDate>(v)) {
    // For example, 5 March 2024 gives 05.03.2024.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d->Day, d->Month, d->Year);
    return buf;
  }
  if (auto* t = std::get_if<zel::TTime>(v)) {
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t->Hour, t->Minute, t->Second);
    return buf;
  }
  // Bytes come out unchanged as text; a double falls through to the empty string.
  if (auto* b = std::get_if<Bytes>(v)) return std::string(b->begin(), b->end());
  return {};
}

Bytes TFieldValues::Bin(const std::string& name) const {
  const zel::TFieldValue* v = Find(name);
  if (!v) return {};
  if (auto* b = std::get_if<Bytes>(v)) return *b;
  // Other kinds go through Str, so the integer 42 becomes the two bytes '4' and '2'.
  std::string s = Str(name);
  return Bytes(s.begin(), s.end());
}

void TFieldValues::SetDate(const std::string& name, std::int64_t time) {
  using namespace std::chrono;
  // Flooring to days handles negative times: -1 second lands on 31.12.1969.
  year_month_day ymd{floor<days>(sys_seconds{seconds{time}})};
  values_[name] = zel::TDate{static_cast<int>(static_cast<unsigned>(ymd.day())),
                             static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

void TFieldValues::SetTime(const std::string& name, std::int64_t time) {
  // The second modulo keeps the seconds of the day in 0..86399 for negative times: -1 gives 86399,
  // that is 23:59:59.
  const std::int64_t s = ((time % 86400) + 86400) % 86400;
  values_[name] = zel::TTime{static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
}

}  // namespace zel::emu
