/*
 * Turns the driver's answer properties into display lines of the notification transfer state: the
 * state code with its text, queue count, current number, date and time, and storage fill.
 */
#include "testbench/core/shared/KMExchangeStatus.h"

#include "common/Translate.h"
#include "driver/DateTimeConv.h"
#include "fiscal/MarkingCodeTables.h"
#include "testbench/core/Driver.h"

namespace zel::tb {

std::vector<std::string> KMExchangeStatusLines(const TDriver& d) {
  const auto n = [](std::int64_t v) { return std::to_string(v); };
  std::vector<std::string> lines;
  lines.push_back(Tr("Состояние передачи уведомлений   : ") + n(d.get_MessageState()) + ", " +
                  MessageStateToStr(d.get_MessageState()));
  lines.push_back(Tr("Количество уведомлений в очереди : ") + n(d.get_MessageCount()));
  lines.push_back(Tr("Номер текущего уведомления       : ") + n(d.get_MessageNumber()));
  // Date and time add up to one value; when it is zero, a text saying every notification has a
  // receipt replaces the timestamp.
  const double when = d.get_Date() + d.get_Time();
  lines.push_back(when != 0 ? Tr("Дата и время текущего уведомления: ") + DateTimeToText(when)
                            : Tr("Дата и время текущего уведомления: на все уведомления получена квитанция"));
  lines.push_back(Tr("Заполн. обл. хранения уведомлений  : ") + n(d.get_FreeMemorySize()) + "%");
  return lines;
}

}  // namespace zel::tb
