/*
 * Runs three printer tests on one page. The lock loop repeats LockPort, a short locked print and
 * UnlockPort until it is stopped, counting passes and failed prints and showing rates after each
 * pass. It is not a handler: it makes its own calls, so it turns the buttons off itself and
 * restores them on every exit. The speed test prints numbered lines and shows lines per second.
 * The font test prints each font's number and a row of digits as wide as that font allows. The
 * lock loop and the speed test share FStop and FStopFlag.
 */
#include "testbench/pages/text/PrintTestPage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "qtkit/Guarded.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"
#include "testbench/core/shared/ShowEvery.h"
#include "testbench/pages/text/PrintLoop.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPrintTest, Text, "Тесты", 6);

namespace {
constexpr int kLockRetryMs = 100;
constexpr int kAfterUnlockMs = 500;
constexpr int kLinesPerLock = 10;
constexpr int kUnknownWidth = 40;
const std::string kDigits = [] {
  std::string s;
  for (int i = 0; i < 11; ++i) s += "0123456789";  // 110 digits
  return s;
}();
}  // namespace

// Gives characters per line from the print width and char width, e.g. 576 / 12 = 48. A char width
// of zero or below gives 40.
int FontTestWidth(std::int64_t printWidth, std::int64_t charWidth) {
  return charWidth > 0 ? static_cast<int>(printWidth / charWidth) : kUnknownWidth;
}

// With 50 repetitions, 2 errors and 25000 ms, this gives 2 commands per second, "4.00" percent, 25
// seconds and 500 ms per command. Under 1 ms, every number stays zero and the percent text stays
// empty.
TLoopFigures LoopFigures(int repetitions, int errors, long long elapsedMs) {
  TLoopFigures f{};
  if (elapsedMs < 1) return f;
  f.CommandsPerSecond = repetitions * 1000LL / elapsedMs;
  f.ErrorPercent = QString::asprintf("%.2f", repetitions > 0 ? errors * 100.0 / repetitions : 0.0);
  f.TestSeconds = elapsedMs / 1000;
  f.CommandMs = repetitions > 0 ? elapsedMs / repetitions : 0;
  return f;
}

TfmPrintTest::TfmPrintTest() {
  TPageBuilder b(this);
  b.Group("grpLockTest", QTr("Печать с блокировкой"));
  FStopOnError = b.CheckBox("chbStopOnError", QTr("Остановка при ошибке"));
  b.Row();
  // Not a handler: the loop runs its own calls and keeps "Прервать" usable.
  FStart = b.PlainButton("btnStart", QTr("Начать"), [this] { LockLoop(); });
  FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStopFlag = true; });
  b.End();
  b.Row();
  b.Label("lblRepsCaption", QTr("Повторов:"));
  FReps = b.Label("lblReps", "0");
  b.Label("lblErrorsCaption", QTr("Ошибок:"));
  FErrors = b.Label("lblErrors", "0");
  b.Label("lblSpeedCaption", QTr("Команд в секунду:"));
  FSpeed = b.Label("lblSpeed", "0");
  b.End();
  b.Row();
  b.Label("lblErrorPercentCaption", QTr("Процент ошибок:"));
  FErrorPercent = b.Label("lblErrorPercent", "0.00");
  b.Label("lblTestTimeCaption", QTr("Время теста, с:"));
  FTestTime = b.Label("lblTestTime", "0");
  b.Label("lblCommandTimeCaption", QTr("Время команды, мс:"));
  FCommandTime = b.Label("lblCommandTime", "0");
  b.End();
  b.End();
  b.Group("grpSpeedTest", QTr("Скорость печати"));
  FSpeedLines = b.Spin("seSpeedLines", QTr("Количество строк:"), 1, 10000, 1);
  b.Row();
  b.Button("btnSpeedTest", QTr("Тест скорости печати"), [this] { SpeedTest(); });
  FLinesPerSecond = b.Label("lblLinesPerSecond");
  b.End();
  b.End();
  b.Button("btnFontTest", QTr("Тест печати шрифтов"), [this] { FontTest(); });
  b.Stretch();
}

void TfmPrintTest::ShowFigures(int repetitions, int errors, long long elapsedMs) {
  // The same guard leaves the labels untouched when no time has passed.
  if (elapsedMs < 1) return;
  const TLoopFigures f = LoopFigures(repetitions, errors, elapsedMs);
  FReps->setText(QString::number(repetitions));
  FErrors->setText(QString::number(errors));
  FSpeed->setText(QString::number(f.CommandsPerSecond));
  FErrorPercent->setText(f.ErrorPercent);
  FTestTime->setText(QString::number(f.TestSeconds));
  FCommandTime->setText(QString::number(f.CommandMs));
}

// A ruler, ten numbered lines with this process's id and a cut, all under the
// port's lock; the failing print's code and text, or code 0.
TPrintFailure TfmPrintTest::LockedPrint(TDriver& d) {
  // The ruler's result decides whether the numbered lines print at all: if the ruler fails, the
  // loop is skipped.
  d.put_StringForPrinting(std::string(31, '-'));
  int result = d.PrintString();
  d.WaitForPrinting();
  const auto pid = QCoreApplication::applicationPid();
  // Stops at the first failed line; WaitForPrinting runs only after a print that succeeded.
  for (int i = 1; i <= kLinesPerLock && result == 0; ++i) {
    d.put_StringForPrinting(std::to_string(i) + ": " + Tr("Строка для печати") + "(ID:" + std::to_string(pid) + ")");
    result = d.PrintString();
    if (result == 0) d.WaitForPrinting();
  }
  // The description is read before the feed and cut, whose results are not kept.
  TPrintFailure failure{result, result != 0 ? d.get_ResultCodeDescription() : std::string()};
  d.put_CutType(true);
  d.FeedDocument();
  d.CutCheck();
  return failure;
}

void TfmPrintTest::LockLoop() {
  // Events run during the loop, so this guard stops a second start from running a loop inside the
  // first.
  if (FLooping) return;
  FLooping = true;
  EnableButtons(false);  // every button off before any event runs
  TDriver& d = Driver();
  int repetitions = 0, errors = 0;
  TPrintFailure last;  // the last failed print of the run
  QElapsedTimer clock;
  clock.start();
  // An elapsed time of 1 resets the labels to zero for a new run.
  ShowFigures(0, 0, 1);
  try {
    TPrintLoop loop(this, FStop, FStopFlag);
    while (!loop.Stopped()) {
      ++repetitions;
      bool locked = false;
      try {
        // A lock that returns nonzero or throws counts as a repetition but not as an error, and is
        // tried again after 100 ms.
        locked = d.LockPort() == 0;
      } catch (const std::exception&) {
        // a failed lock is tried again
      }
      bool failed = false;
      if (!locked) {
        loop.Wait(kLockRetryMs);
      } else {
        const TPrintFailure printed = LockedPrint(d);
        failed = printed.Code != 0;
        if (failed) last = printed;
        // The port is unlocked whether or not the print failed, and the loop waits before it locks
        // again.
        d.UnlockPort();
        loop.Wait(kAfterUnlockMs);
      }
      // The bool adds 1 for a failed print and 0 otherwise.
      errors += failed;
      ShowFigures(repetitions, errors, clock.elapsed());
      if (failed && FStopOnError->isChecked()) break;
    }
  } catch (...) {
    d.Disconnect();
    EnableButtons(true);
    FLooping = false;
    throw;
  }
  // A normal end, by stop or by stop-on-error, runs the same clean-up before the result line is
  // set.
  d.Disconnect();
  EnableButtons(true);
  FLooping = false;
  // The result line tells how the run went, not how its disconnect did.
  if (last.Code != 0)
    ShowLoopResult(last.Code, last.Text);
  else
    ShowLoopSuccess();
}

void TfmPrintTest::SpeedTest() {
  TDriver& d = Driver();
  FLinesPerSecond->clear();
  // Prints in font 1 on the receipt ribbon only.
  d.put_FontType(1);
  d.put_UseReceiptRibbon(true);
  d.put_UseJournalRibbon(false);
  QElapsedTimer clock;
  clock.start();
  TPrintLoop loop(this, FStop, FStopFlag);
  TShowEvery show;
  const int lines = FSpeedLines->value();
  // Shows lines per second to three decimals, e.g. 30 lines in 12000 ms gives 2.500. Nothing is
  // shown before any time has passed or any line has printed.
  const auto showSpeed = [&](int printed) {
    if (const qint64 ms = clock.elapsed(); ms > 0 && printed > 0)
      FLinesPerSecond->setText(QString::asprintf("%.3f", printed * 1000.0 / ms));
  };
  // The figure at the end, and on the way as often as it can be read.
  for (int i = 1; i <= lines; ++i) {
    // A stop shows the speed for the lines done and reports them, with the total, under result 0.
    if (loop.Stopped()) {
      showSpeed(i - 1);
      return d.RestoreResult(0, StoppedDoneText(i - 1, lines));
    }
    d.put_StringForPrinting(Tr("Строка ") + std::to_string(i));
    // A failed print ends the test and shows the speed of the lines printed before it.
    if (d.PrintString() != 0) return showSpeed(i - 1);
    if (i == lines || show.Due()) showSpeed(i);
  }
}

void TfmPrintTest::FontTest() {
  TDriver& d = Driver();
  d.put_UseReceiptRibbon(true);
  d.put_UseJournalRibbon(false);
  d.put_FontType(1);
  // The first metrics call, with font 1, gives the number of fonts; any failure ends the test.
  if (d.GetFontMetrics() != 0) return;
  const std::int64_t count = d.get_FontCount();
  // Fonts are numbered from 1 to the count, inclusive.
  for (std::int64_t font = 1; font <= count; ++font) {
    d.put_FontType(font);
    if (d.GetFontMetrics() != 0) return;
    const int width = FontTestWidth(d.get_PrintWidth(), d.get_CharWidth());
    d.put_StringForPrinting(Tr("Шрифт") + " " + std::to_string(font));
    if (d.PrintStringWithFont() != 0) return;
    // The digit line is cut to the width; a width above 110 takes all the digits.
    d.put_StringForPrinting(kDigits.substr(0, static_cast<std::size_t>(width)));
    if (d.PrintStringWithFont() != 0) return;
  }
}

}  // namespace zel::tb
