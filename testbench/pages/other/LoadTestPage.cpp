#include "testbench/pages/other/LoadTestPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <random>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmTest, Other, "Тест", 11);

namespace {
constexpr int kStringsPerRepetition = 10;
constexpr int kFirstRegister = 193;
constexpr int kLastRegister = 208;

// 0 to 39 characters of the register's code page 192 to 211, the letters
// "А" to "У" (the same numbers as Unicode would be Latin letters the register
// has not got, printed as "?").
std::string RandomLine() {
  constexpr int kFirstCode = 192, kLastCode = 211;
  constexpr char16_t kCyrillicA = u'А';
  thread_local std::mt19937 random{std::random_device{}()};
  const int length = std::uniform_int_distribution<int>(0, 39)(random);
  QString line;
  for (int i = 0; i < length; ++i)
    line += QChar(kCyrillicA + std::uniform_int_distribution<int>(kFirstCode, kLastCode)(random) - kFirstCode);
  return line.toStdString();
}
}  // namespace

TfmTest::TfmTest() {
  TPageBuilder b(this);
  b.Group("grpTest", QTr("Тест"));
  FCount = b.Edit("edtCount", QTr("Количество повторов:"), nullptr, "10");
  FStopOnErrorBox = b.CheckBox("chbStopOnError", QTr("Останавливать при ошибке"));
  b.Row();
  FStartButton = LoopButton(b, "btnStart", QTr("Начать"), [this] { RunGuarded(this, [this] { Start(); }); });
  FStopButton = LoopButton(b, "btnStop", QTr("Прервать"), [this] { Abort(); });
  FStopButton->setEnabled(false);
  b.End();
  FReps = b.Output("edtRepCount", QTr("Выполнено повторов:"));
  FErrors = b.Output("edtErrCount", QTr("Количество ошибок:"));
  b.End();
  FErrorLabel = new QLabel;
  FErrorLabel->setObjectName("lblError");
  FErrorLabel->setWordWrap(true);
  layout()->addWidget(FErrorLabel);
  b.Stretch();
}

TfmTest::~TfmTest() { StopAndWait(); }

void TfmTest::ShowLoopState(bool running) {
  FStartButton->setEnabled(!running);
  FStopButton->setEnabled(running);
}

void TfmTest::Start() {
  if (LoopRunning()) return;
  FWanted = static_cast<int>(IntField("edtCount", kInt32Min, kInt32Max));
  FErrorLabel->clear();
  {
    std::lock_guard lock(FErrorLock);
    FLastError.clear();
    FLastFailure = 0;
  }
  FStopOnError = FStopOnErrorBox->isChecked();
  ShowLoopState(true);
  StartLoop([this](TDriver& d) {
    while (!FStopFlag) {
      Repetition(d);
      // Compared for equality only: a wanted count of 0 runs until stopped.
      if (++FRepCount == FWanted) break;
    }
  });
}

bool TfmTest::Call(TDriver& d, const std::function<int()>& call, bool evenWhenStopped) {
  if (FStopFlag && !evenWhenStopped) return false;
  int result = 0;
  {
    const TDriver::TLock lock = d.Lock();
    result = call();
    if (result != 0) {
      std::lock_guard errorLock(FErrorLock);
      FLastError = d.get_ResultCodeDescription();
      FLastFailure = result;
    }
  }
  FLastResult = result;
  if (result == 0) return true;
  ++FErrCount;
  if (FStopOnError) FStopFlag = true;
  return !FStopFlag;
}

void TfmTest::Repetition(TDriver& d) {
  for (int i = 0; i < kStringsPerRepetition; ++i) {
    const std::string line = RandomLine();
    if (!Call(d, [&] {
          d.put_StringForPrinting(line);
          return d.PrintString();
        }))
      return;
    if (!Call(d, [&] { return d.WaitForPrinting(); })) return;
  }
  if (!Call(d, [&] {
        d.put_CutType(true);
        return d.CutCheck();
      }))
    return;
  if (!Call(d, [&] { return d.WaitForPrinting(); })) return;
  for (int n = kFirstRegister; n <= kLastRegister; ++n)
    if (!Call(d, [&] {
          d.put_RegisterNumber(n);
          return d.GetCashReg();
        }))
      return;
  int opened = -1;
  if (!Call(d, [&] {
        d.put_CheckType(0);
        return opened = d.OpenCheck();
      }) &&
      opened != 0)
    return;
  // The receipt it opened is cancelled even when a stop came meanwhile: a
  // stopped test leaves no receipt open in the register.
  Call(d, [&] { return d.CancelCheck(); }, true);
}

void TfmTest::ShowCounters() {
  FReps->setText(QString::number(FRepCount));
  FErrors->setText(QString::number(FErrCount));
}

void TfmTest::LoopEnded() {
  ShowLoopState(false);
  std::lock_guard lock(FErrorLock);
  if (FLastResult != 0 && FStopOnError)
    FErrorLabel->setText(QTr("Ошибка: ") + QString::number(FLastResult) + ", " +
                         QString::fromStdString(FLastError));
  // The result line tells how the run went, not how its disconnect did: the
  // last failing call when any failed, else how far a stopped run got, else
  // that all went well.
  if (FErrCount > 0)
    ShowLoopResult(FLastFailure, FLastError);
  else if (FWanted > 0 && FRepCount < FWanted)
    ShowLoopResult(0, StoppedDoneText(FRepCount, FWanted));
  else
    ShowLoopSuccess();
}

}  // namespace zel::tb
