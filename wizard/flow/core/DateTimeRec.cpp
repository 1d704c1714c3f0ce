/*
 * Prints each field zero-padded as stored, without range checks; for example Day 5 and Month 3
 * become "05" and "03", and Year is padded to four digits.
 */
#include "wizard/flow/core/DateTimeRec.h"

#include <cstdio>

namespace zel::wiz {

std::string FormatDateTime(const TDateTimeRec& d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", d.Day, d.Month, d.Year, d.Hour, d.Minute, d.Second);
  return buf;
}

std::string FormatDateCompact(const TDateTimeRec& d) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.Year, d.Month, d.Day);
  return buf;
}

}  // namespace zel::wiz
