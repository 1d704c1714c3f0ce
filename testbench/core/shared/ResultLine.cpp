/*
 * Puts a worker loop's outcome on the window's result line by storing the code and text as the
 * driver's last result under its lock, and formats translated "interrupted" messages with the done
 * and total counts.
 */
#include "testbench/core/shared/ResultLine.h"

#include "catalogue/ErrorCodes.h"
#include "common/Translate.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/Pages.h"

namespace zel::tb {

void ShowLoopResult(int code, const std::string& text) {
  {
    TDriver& d = Driver();
    const TDriver::TLock lock = d.Lock();
    d.put_ResultCode(code);
    d.put_ResultCodeDescription(text);
  }
  PageNotifier().DoChange(true);  // the window reads it back onto the line
}

// Code 0 with the library's translated text for code 0.
void ShowLoopSuccess() { ShowLoopResult(0, LibTr(ErrorText(0))); }

std::string StoppedText(std::int64_t done, std::int64_t total) {
  // For example, StoppedText(5, 20) fills the translated pattern to give "Прервано: прочитано 5 из
  // 20".
  return QTr("Прервано: прочитано %1 из %2").arg(done).arg(total).toStdString();
}

std::string StoppedDoneText(std::int64_t done, std::int64_t total) {
  return QTr("Прервано: выполнено %1 из %2").arg(done).arg(total).toStdString();
}

std::string StoppedDoneText(std::int64_t done) {
  return QTr("Прервано: выполнено %1").arg(done).toStdString();
}

}  // namespace zel::tb
