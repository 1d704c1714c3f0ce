/*
 * Shows the fiscal storage's non-resettable sums in a memo. ReadPlain asks for the four base sums.
 * ReadEx asks for one check type and prints either its sixteen sums with their total or, for type
 * 5, four correction lines. ReadAll runs ReadEx for types 1..4 with memo repainting paused. All
 * values are read through the kSumms table of getter pointers, where index i calls get_Summ(i+1).
 */
#include "testbench/pages/params/NonClearableSummPage.h"

#include <QComboBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmNonClearableSumm, Params, "Необнуляемые суммы", 8);

namespace {
// The three arrays are indexed by CheckType - 1. kKinds also fills the combo in this order, so the
// combo index + 1 is the CheckType.
const char* const kKinds[] = {"Приход", "Возврат прихода", "Расход", "Возврат расхода", "Коррекция"};
const char* const kGenitive[] = {"прихода", "возврата прихода", "расхода", "возврата расхода", "коррекции"};
const char* const kCorrectionLines[] = {"Коррекция прихода         ", "Коррекция возврата прихода",
                                        "Коррекция расхода         ", "Коррекция возврата расхода"};

using TGet = double (*)(const TDriver&);
// Each lambda captures nothing, so it converts to the plain function pointer TGet.
#define ZEL_GET(name) [](const TDriver& d) { return d.get_##name(); }
constexpr TGet kSumms[16] = {ZEL_GET(Summ1),  ZEL_GET(Summ2),  ZEL_GET(Summ3),  ZEL_GET(Summ4),
                             ZEL_GET(Summ5),  ZEL_GET(Summ6),  ZEL_GET(Summ7),  ZEL_GET(Summ8),
                             ZEL_GET(Summ9),  ZEL_GET(Summ10), ZEL_GET(Summ11), ZEL_GET(Summ12),
                             ZEL_GET(Summ13), ZEL_GET(Summ14), ZEL_GET(Summ15), ZEL_GET(Summ16)};
#undef ZEL_GET

}  // namespace

TfmNonClearableSumm::TfmNonClearableSumm() {
  TPageBuilder b(this);
  b.Row();
  QStringList kinds;
  for (const char* k : kKinds) kinds << QTr(k);
  FCheckType = b.Combo("cbCheckType", QTr("Тип чека:"), kinds);
  b.End();
  b.Row();
  b.Button("btnFNGetNonClearableSumm", QTr("Запрос необнуляемых сумм"), [this] { ReadPlain(); });
  b.Button("btnFNGetNonClearableSummEx", QTr("Запрос необнуляемых сумм (расш.)"), [this] { ReadSelected(); });
  b.Button("btnFNGetAllNonClearableSummEx", QTr("Запрос всех необн. сумм (расш.)"), [this] { ReadAll(); });
  b.End();
  FMemo = b.Memo("Memo");
}

void TfmNonClearableSumm::Line(const QString& name, double value) {
  FMemo->appendPlainText(name + ": " + QLocale().toString(value, 'f', 2));
}

void TfmNonClearableSumm::ReadPlain() {
  FMemo->clear();
  TDriver& d = Driver();
  Check(d.FNGetNonClearableSumm());
  // The plain request shows only Summ1..Summ4, under the first four kind names.
  for (int i = 0; i < 4; ++i) Line(QTr(kKinds[i]), kSumms[i](d));
}

void TfmNonClearableSumm::ReadEx(int type) {
  TDriver& d = Driver();
  d.put_CheckType(type);
  Check(d.FNGetNonClearableSummEx());
  FMemo->appendPlainText(QTr("Необн. суммы") + " " + QTr(kGenitive[type - 1]) + ":");
  // For type 5 only Summ1..Summ4 are printed, one per correction kind, with no total.
  if (type == 5) {
    for (int i = 0; i < 4; ++i) Line(QTr(kCorrectionLines[i]), kSumms[i](d));
    return;
  }
  double total = 0;
  for (int i = 0; i < 16; ++i) {
    const double v = kSumms[i](d);
    total += v;
    // Labels are padded to six characters, so "Summ1 ", "Summ16" and "Total " line up.
    Line(QString("Summ%1").arg(i + 1).leftJustified(6), v);
  }
  Line("Total ", total);
}

void TfmNonClearableSumm::ReadSelected() {
  FMemo->clear();
  ReadEx(FCheckType->currentIndex() + 1);
}

// Sale, sale return, purchase and purchase return; the corrections are not read.
void TfmNonClearableSumm::ReadAll() {
  FMemo->clear();
  FMemo->setUpdatesEnabled(false);
  // The guard's destructor turns updates back on and scrolls to the top even when ReadEx leaves by
  // an exception, so the memo does not stay frozen.
  struct TResume {
    QPlainTextEdit* Memo;
    ~TResume() {
      Memo->setUpdatesEnabled(true);
      Memo->moveCursor(QTextCursor::Start);
    }
  } resume{FMemo};
  for (int type = 1; type <= 4; ++type) ReadEx(type);
}

}  // namespace zel::tb
