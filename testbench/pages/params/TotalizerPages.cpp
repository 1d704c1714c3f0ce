/*
 * Three register pages. The single-register page puts a number into the driver, calls a driver
 * method by name and shows the register's name and content. The two list pages walk a range of
 * register numbers with TRegisterListPage::Walk, writing one line per register into the memo. Walk
 * keeps the GUI responsive and honours a stop button. The operation list also joins register pairs
 * into a 32-bit total, remembering the first register's content until the second one is shown.
 */
#include "testbench/pages/params/TotalizerPages.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <cmath>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/GuiLoop.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"
#include "testbench/pages/params/RegisterText.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmTotalizers, Params, "Регистры", 2);
ZEL_TB_PAGE(TfmCashTotalizer, Params, "Денежные регистры", 3);
ZEL_TB_PAGE(TfmWorkTotalizer, Params, "Операционные регистры", 4);

namespace {
constexpr int kCashNameWidth = 56;
constexpr int kOperationNameWidth = 50;
// Extended cash registers are walked from 4096 to 4522 inclusive, 427 numbers.
constexpr int kExtendedFirst = 4096, kExtendedLast = 4522;

QString S(const std::string& s) { return QString::fromStdString(s); }
// An integer register as money: the same whole value, so 5 shows as 5.00.
QString IntAsMoney(std::int64_t value) { return S(Driver().AmountToStr(static_cast<double>(value))); }
}  // namespace

// ---- "Регистры"

TfmTotalizers::TfmTotalizers() {
  TPageBuilder b(this);
  b.Group("grpRegister", QTr("Регистр"));
  // Register numbers start at 0 here, unlike the spin boxes on the table page.
  FNumber = b.Spin("seRegisterNumber", QTr("Номер регистра:"), 0, 65535, 0);
  FName = b.Output("edtRegisterName", QTr("Название:"));
  FContent = b.Output("edtRegisterContent", QTr("Содержимое:"));
  b.Row();
  b.Button("btnGetOperationReg", QTr("Операционный регистр"), [this] {
    Read("GetOperationReg", [this] {
      FName->setText(S(Driver().get_NameOperationReg()));
      FContent->setText(IntAsMoney(Driver().get_ContentsOfOperationRegister()));
    });
  });
  b.Button("btnGetCashReg", QTr("Денежный регистр"), [this] {
    Read("GetCashReg", [this] {
      FName->setText(S(Driver().get_NameCashReg()));
      FContent->setText(S(Driver().AmountToStr(Driver().get_ContentsOfCashRegister())));
    });
  });
  b.Button("btnGetCashRegEx", QTr("Денежный регистр (K)"), [this] {
    Read("GetCashRegEx", [this] {
      FName->setText(S(Driver().get_NameCashRegEx()));
      FContent->setText(S(Driver().AmountToStr(Driver().get_ContentsOfCashRegister())));
    });
  });
  b.Stretch();
  b.End();
  b.End();
  b.Stretch();
}

void TfmTotalizers::Read(const char* method, const std::function<void()>& show) {
  TDriver& d = Driver();
  d.put_RegisterNumber(FNumber->value());
  // The method is called by its name string, so the three buttons share this routine. On failure
  // the name and content are cleared, so old values are not shown against the new number.
  const int rc = d.Call(method);
  if (rc != 0) {
    FName->clear();
    FContent->clear();
    Check(rc);
  }
  show();
}

// ---- the list pages

void TRegisterListPage::AddCaption(const char* caption) {
  for (const QString& line : RegisterCaption(" " + QTr(caption))) FMemo->appendPlainText(line);
}

void TRegisterListPage::AddLine(const QString& line) { FMemo->appendPlainText(line); }

void TRegisterListPage::Walk(int first, int last, const std::function<int(int)>& read,
                             const std::function<void(int)>& show, int quietEnd) {
  // The flag is reset for each walk, so a stop pressed during an earlier walk does not end this
  // one at once.
  FStopFlag = false;
  // The loop helper is given the stop button. ProcessEvents after each line lets the stop click
  // and repaints through during the walk.
  TGuiLoop loop(this, FStop);
  TDriver& d = Driver();
  for (int n = first; n <= last; ++n) {
    if (FStopFlag) {
      AddLine(QTr("<Прервано пользователем>"));
      // the result line says so too, not the last read's success
      d.RestoreResult(0, StoppedText(n - first, last - first + 1));
      return;
    }
    const int rc = read(n);
    // When the read returns quietEnd, the walk ends with the result cleared. The operation list
    // passes result::kBadParameter.
    if (rc == quietEnd) {
      d.ClearResult();  // the number past the last register is the list's normal end
      return;
    }
    // Any other non-zero result ends the walk with the driver's code and description written into
    // the memo, not through Check.
    if (rc != 0) {
      AddLine(QTr("<Прервано в результате ошибки: %1 %2>")
                  .arg(d.get_ResultCode())
                  .arg(S(d.get_ResultCodeDescription())));
      return;
    }
    show(n);
    loop.ProcessEvents();
  }
}

// ---- "Денежные регистры"

TfmCashTotalizer::TfmCashTotalizer() {
  TPageBuilder b(this);
  b.Row();
  b.Button("btnReadCashRegisters", QTr("Прочитать денежные регистры"), [this] { ReadCashRegisters(); });
  b.Button("btnReadCashRegistersEx", QTr("Прочитать расширенные регистры (К)"),
           [this] { ReadExtendedRegisters(); });
  b.MethodButton("btnFNCountersSync", QTr("Синхронизировать регистры с счетчиками ФН"), "FNCountersSync");
  FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStopFlag = true; });
  b.Stretch();
  b.End();
  FMemo = b.Memo("Memo");
}

void TfmCashTotalizer::ReadCashRegisters() {
  AddCaption("ДЕНЕЖНЫЕ РЕГИСТРЫ:");
  TDriver& d = Driver();
  Walk(
      0, 255,
      [&d](int n) {
        d.put_RegisterNumber(n);
        return d.GetCashReg();
      },
      [this, &d](int n) {
        AddLine(RegisterLine(n, S(d.get_NameCashReg()), kCashNameWidth, S(d.AmountToStr(d.get_ContentsOfCashRegister()))));
      });
}

void TfmCashTotalizer::ReadExtendedRegisters() {
  AddCaption("ДЕНЕЖНЫЕ РЕГИСТРЫ (К):");
  TDriver& d = Driver();
  Walk(
      kExtendedFirst, kExtendedLast,
      [&d](int n) {
        d.put_RegisterNumber(n);
        return d.GetCashRegEx();
      },
      [this, &d](int n) {
        const double value = d.get_ContentsOfCashRegister();
        // Quantity registers are rounded to whole numbers, e.g. 3.0 shows as "3"; the others go
        // through AmountToStr.
        const QString text =
            IsQuantityRegister(n) ? QString::number(std::llround(value)) : S(d.AmountToStr(value));
        AddLine(RegisterLine(n, S(d.get_NameCashRegEx()), kCashNameWidth, text));
      });
}

// ---- "Операционные регистры"

TfmWorkTotalizer::TfmWorkTotalizer() {
  TPageBuilder b(this);
  b.Row();
  b.Button("btnReadAll", QTr("Прочитать все"), [this] { ReadAll(); });
  FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStopFlag = true; });
  b.Stretch();
  b.End();
  FMemo = b.Memo("Memo");
}

void TfmWorkTotalizer::ReadAll() {
  TDriver& d = Driver();
  // The FN capability is read once before the walk because it selects which pair table IsPairFirst
  // and IsPairSecond use.
  const bool capFN = d.CapFN();
  AddCaption("ОПЕРАЦИОННЫЕ РЕГИСТРЫ:");
  // Holds the content of the current pair's first register. Lines come in ascending order and each
  // pair's first number is below its second, so the first is stored before the second needs it.
  std::int64_t first = 0;
  Walk(
      0, 255,
      [&d](int n) {
        d.put_RegisterNumber(n);
        return d.GetOperationReg();
      },
      [&](int n) {
        const std::int64_t content = d.get_ContentsOfOperationRegister();
        QString line = RegisterLine(n, S(d.get_NameOperationReg()), kOperationNameWidth, QString::number(content));
        if (IsPairFirst(n, capFN)) first = content;
        if (IsPairSecond(n, capFN)) line += QString(" (Total: %1)").arg(PairTotal(first, content));
        AddLine(line);
      },
      result::kBadParameter);
  // Scrolls back to the top of the memo after the walk.
  FMemo->moveCursor(QTextCursor::Start);
}

}  // namespace zel::tb
