/*
 * Page that sends status requests on a background loop and counts the results. Start resets the
 * rates and error state, writes the request options into the driver under its lock, and starts a
 * loop. Until the stop flag is set, the loop sends one request at a time, keeps the last error
 * under FErrorLock and updates the shared counters. ShowCounters turns those counters into text,
 * and LoopEnded restores the buttons and puts the run's outcome on the result line. PrintTest
 * separately times a hundred printed strings and a cut.
 */
#include "testbench/pages/other/ConnectionTestPage.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmConnectionTest, Other, "Проверка связи", 2);

namespace {
constexpr int kPrintTestLines = 100;
}

TfmConnectionTest::TfmConnectionTest() {
  TPageBuilder b(this);
  b.Group("grpOptions", QTr("Параметры"));
  FStopOnErrorBox = b.CheckBox("chbStopOnError", QTr("Остановка при ошибке"));
  FFNBox = b.CheckBox("chbFNConnection", QTr("Связь с ФН"));
  FShortBox = b.CheckBox("chbShortStatus", QTr("Использовать короткий запрос"));
  b.End();
  b.Group("grpStatistics", QTr("Статистика"));
  FReps = b.Output("edtRepCount", QTr("Количество повторов:"));
  FErrors = b.Output("edtErrCount", QTr("Количество ошибок:"));
  FPerSecond = b.Output("edtCommandsPerSecond", QTr("Команд в секунду:"));
  FPercent = b.Output("edtErrorPercent", QTr("Процент ошибок:"));
  FTestTime = b.Output("edtTestTime", QTr("Время теста, с:"));
  FCommandTime = b.Output("edtCommandTime", QTr("Время команды, мс:"));
  b.End();
  b.Row();
  FStartButton = LoopButton(b, "btnStart", QTr("Начать"), [this] { Start(); });
  FStopButton = LoopButton(b, "btnStop", QTr("Прервать"), [this] { Abort(); });
  FStopButton->setEnabled(false);
  FPrintButton = b.Button("btnPrintTest", QTr("Тест соединения"), [this] { PrintTest(); });
  b.End();
  FPrintTime = b.Output("edtPrintTime", QTr("Время, мс:"));
  b.Stretch();
}

// The loop captures this, so it must be stopped before the members go away.
TfmConnectionTest::~TfmConnectionTest() { StopAndWait(); }

void TfmConnectionTest::ShowLoopState(bool running) {
  FStopButton->setEnabled(running);
  FStartButton->setEnabled(!running);
  FFNBox->setEnabled(!running);
  FStopOnErrorBox->setEnabled(!running);
  FPrintButton->setEnabled(!running);  // its handler would wait for the loop's lock
}

void TfmConnectionTest::Start() {
  // A press while a run is going is ignored, and the running counters keep going.
  if (LoopRunning()) return;
  FCommandsPerSecond = 0;
  FErrorPercent = 0;
  FElapsedMs = 0;
  {
    std::lock_guard lock(FErrorLock);
    FLastError.clear();
    FLastFailure = 0;
  }
  // Copied into a member that the loop reads; the box itself is disabled while the loop runs.
  FStopOnError = FStopOnErrorBox->isChecked();
  ShowLoopState(true);
  const bool fn = FFNBox->isChecked();
  const bool shortStatus = FShortBox->isChecked();
  {
    TDriver& d = Driver();
    // The options are written under the driver's lock, the same lock each of the loop's requests
    // takes.
    const TDriver::TLock lock = d.Lock();
    d.put_CheckFMConnection(fn);
    d.put_StatusCommand(shortStatus ? 1 : 2);
  }
  StartLoop([this, fn, shortStatus](TDriver& d) {
    while (!FStopFlag) {
      const int count = ++FRepCount;
      int result = 0;
      {
        const TDriver::TLock lock = d.Lock();
        // The FN status wins when its box was set; otherwise the short ECR status or the device
        // metrics are used. Both choices are the box states captured at Start.
        result = fn ? d.FNGetStatus() : shortStatus ? d.GetShortECRStatus() : d.GetDeviceMetrics();
        if (result != 0) {
          std::lock_guard errorLock(FErrorLock);
          // Read before the driver lock is released, so another request cannot replace the
          // description first.
          FLastError = d.get_ResultCodeDescription();
          FLastFailure = result;
        }
      }
      FLastResult = result;
      if (result != 0) ++FErrCount;
      const std::int64_t elapsed = ElapsedMs();
      FElapsedMs = elapsed;
      // Rates wait for at least 1 ms. Example: 500 requests in 2000 ms give 250 per second, and 5
      // errors among them give 1.00 percent.
      if (elapsed >= 1) {
        FCommandsPerSecond = count * std::int64_t{1000} / elapsed;
        FErrorPercent = FErrCount * 100.0 / count;
      }
      // With stop on error the loop leaves after the failing request, whose counts are already
      // added.
      if (result != 0 && FStopOnError) break;
    }
  });
}

void TfmConnectionTest::LoopEnded() {
  ShowLoopState(false);
  // The loop's disconnect says nothing of the requests: a run with failures
  // leaves the last one's code on the result line, one without any
  // replaces an earlier run's.
  std::lock_guard lock(FErrorLock);
  if (FErrCount > 0)
    ShowLoopResult(FLastFailure, FLastError);
  else
    ShowLoopSuccess();
}

void TfmConnectionTest::ShowCounters() {
  // Each shared value is read once, so both uses agree. Example: 600 repeats in 3000 ms show 3 s
  // of test time and 5 ms per command, both truncated.
  const int reps = FRepCount;
  const std::int64_t elapsed = FElapsedMs;
  FReps->setText(QString::number(reps));
  FErrors->setText(QString::number(FErrCount));
  FPerSecond->setText(QString::number(FCommandsPerSecond));
  FPercent->setText(QString::asprintf("%.2f", FErrorPercent.load()));
  FTestTime->setText(QString::number(elapsed / 1000));
  FCommandTime->setText(QString::number(reps > 0 ? elapsed / reps : 0));
}

void TfmConnectionTest::PrintTest() {
  TDriver& d = Driver();
  QElapsedTimer timer;
  timer.start();
  d.put_StringForPrinting(Tr("Строка для печати"));
  int printed = 0;
  for (int i = 0; i < kPrintTestLines; ++i)
    if ((printed = d.PrintString()) != 0) break;
  // Saved before CutCheck, whose call would replace the description.
  const std::string printError = d.get_ResultCodeDescription();
  d.put_CutType(true);
  // The cut's result is not checked, and the measured time includes the cut.
  d.CutCheck();
  FPrintTime->setText(QString::number(timer.elapsed()));
  // A failed print stays on the result line whatever the cut did.
  if (printed != 0) {
    d.put_ResultCode(printed);
    d.put_ResultCodeDescription(printError);
  }
}

}  // namespace zel::tb
