// Date and time of the register clock.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

void AddClockRows(TRows& c) {
  c.insert(c.end(), {
      {"SetTime", 0x21, {kPwd, T("Time")}, {}, "Sets the clock"},
      {"SetDate", 0x22, {kPwd, D("Date")}, {}, "Proposes a date; mode 6 until ConfirmDate"},
      {"ConfirmDate", 0x23, {kPwd, D("Date")}, {}, "Confirms the proposed date"},
  });
}

}  // namespace zel::rows
