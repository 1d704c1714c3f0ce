/*
 * Converts driver date-time values (days since 1899-12-30, with the time as a fraction) to and
 * from Unix seconds through the 25569-day epoch offset. Date and time are formatted by first
 * rounding to whole seconds, then splitting with the standard chrono calendar.
 */
#include "testbench/fn/DateTimeUtils.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace zel {

namespace {
constexpr double kSecondsPerDay = 86400.0;

struct TParts {
  int year, month, day, hour, minute, second;
};

// Split by whole seconds so that 23:59:59.9996 never prints as 24:00:00.
TParts Split(double dateTime) {
  const std::int64_t total = DateTimeToUnix(dateTime);
  // C++ division truncates toward zero, so a total of -1 gives days 0 and rest -1; the correction
  // below turns this into day -1 and rest 86399, which is 23:59:59 on 1969-12-31.
  std::int64_t days = total / 86400;
  std::int64_t rest = total % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(rest / 3600),
          int(rest / 60 % 60), int(rest % 60)};
}
}  // namespace

std::int64_t DateTimeToUnix(double dateTime) {
  // For example, 25569.5 is 0.5 days past the epoch, which gives 43200 seconds.
  return static_cast<std::int64_t>(std::llround((dateTime - kUnixEpochDays) * kSecondsPerDay));
}

double UnixToDateTime(std::int64_t seconds) {
  return kUnixEpochDays + static_cast<double>(seconds) / kSecondsPerDay;
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)}};
  // sys_days counts days from 1970-01-01, so 1970-01-02 12:00 gives 86400 + 43200 = 129600
  // seconds, which is 25570.5.
  const std::int64_t seconds = date.time_since_epoch().count() * 86400LL + hour * 3600LL + minute * 60LL + second;
  return UnixToDateTime(seconds);
}

std::string DateToStr(double dateTime) {
  const TParts p = Split(dateTime);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", p.day, p.month, p.year);
  return buffer;
}

std::string TimeToStr(double dateTime) {
  const TParts p = Split(dateTime);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buffer;
}

// Each half splits the value on its own, but both round the same way, so the date and the time
// agree.
std::string DateTimeToStr(double dateTime) { return DateToStr(dateTime) + " " + TimeToStr(dateTime); }

}  // namespace zel
