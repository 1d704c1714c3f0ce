/*
 * Builds a correction receipt from up to sixteen sums plus the correction type, calculation sign
 * and tax system, using one of four driver calls. Each button handler opens a report scope on
 * FOut, puts values into the driver, passes the driver call through Check, and then ShowResult
 * writes the receipt number, document number and fiscal sign to the memo. FillSums is shared by
 * the v2, v3 and basis variants, while BuildV1 sets only Summ1 and the check type. BuildWithBasis
 * opens the correction receipt itself and sends tags 1179 and 1178 before the sums. UpdatePage
 * ties the document-number edit to the correction type.
 */
#include "testbench/pages/fnreceipts/CorrectionPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/fnreceipts/ReceiptControls.h"
#include "testbench/pages/fnreceipts/ReceiptTags.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNOperation2, FnReceipts, "Чек коррекции (ФФД 1.05)", 4);

namespace {
// Entry i labels the edit edtSumm<i+1>, which FillSums sends as driver sum Summ<i+1>; the order
// must match the driver's Summ1..Summ16.
const char* const kSummLabels[16] = {
    "Сумма расчета:", "Сумма по чеку нал:", "Сумма по чеку безналичн.:", "Сумма по чеку предопл:",
    "Сумма по чеку постопл.:", "Сумма по чеку встречн. предост.:", "Сумма НДС 20%:", "Сумма НДС 10%:",
    "Сумма расч. по ставке 0%:", "Сумма расч. по чеку без НДС:", "Сумма расч. по расч. ст.20/120:",
    "Сумма расч. по расч. ст.10/110:", "Сумма НДС 5%:", "Сумма НДС 7%:", "Сумма расч. по расч. ст.5/105:",
    "Сумма расч. по расч. ст.7/107:"};

}  // namespace

// FOut starts with no memo because the memo widget exists only after the builder has made it; it
// is replaced once the builder has created the memo.
TfmFNOperation2::TfmFNOperation2() : FOut(nullptr, kFNReportWidths) {
  TPageBuilder b(this);
  b.Row();
  b.Group("grpSumms", QTr("Суммы"));
  // Each of the sixteen edits is named edtSumm1..edtSumm16 and starts at "0".
  for (int i = 0; i < 16; ++i) {
    const std::string name = "edtSumm" + std::to_string(i + 1);
    FSumms[i] = b.Edit(name.c_str(), QTr(kSummLabels[i]), nullptr, "0");
  }
  b.End();
  b.Group("grpCorrection", QTr("Коррекция"));
  FCorrectionType = b.Combo("cbCorrectionType", QTr("Тип коррекции:"), CorrectionTypeItems());
  FCalculationSign = b.Combo("cbCalculationSign", QTr("Признак расчета:"),
                             {QTr("1. Коррекция прихода"), QTr("3. Коррекция расхода")});
  FTaxSystem = b.Combo("cbTaxSystem", QTr("СНО:"),
                       {QTr("Общая"), QTr("УСН доход"), QTr("УСН доход - расход"), QTr("ЕНВД"), QTr("ЕСН"), QTr("ПСН")});
  FDocNumber = b.Edit("edtDocNumber", QTr("Номер документа основания:"), nullptr, "0");
  FDate = b.Date("dtpDate", QTr("Дата документа основания:"));
  b.End();
  b.End();
  b.Row();
  b.Button("btnBegin", QTr("Начать форм. чека коррекции (ФФД 1.05)"), [this] { Begin(); });
  b.Button("btnBuildV1", QTr("Сформировать чек коррекции v1 (устаревш.)"), [this] { BuildV1(); });
  b.Button("btnBuildV2", QTr("Сформировать чек коррекции v2 (ФФД 1.05)"), [this] { BuildV2(); });
  b.End();
  b.Row();
  b.Button("btnBuildV3", QTr("Сформировать чек коррекции v3"), [this] { BuildV3(); });
  b.Button("btnBuildWithBasis", QTr("Сформировать чек коррекции с основанием (ФФД 1.05)"), [this] { BuildWithBasis(); });
  b.End();
  // This must come after every builder row, since the memo is the last widget added; FOut is
  // rebuilt around it.
  FOut = TReportMemo(b.Memo("Memo"), kFNReportWidths);
  connect(FCorrectionType, &QComboBox::currentIndexChanged, this, [this] { UpdatePage(); });
  // The initial call sets the document-number state for the combo's starting index, because the
  // signal fires only on later changes.
  UpdatePage();
}

// The document number is editable only for correction type index 1; with index 0 it is disabled,
// yet BuildWithBasis still reads its text.
void TfmFNOperation2::UpdatePage() { FDocNumber->setEnabled(FCorrectionType->currentIndex() == 1); }

void TfmFNOperation2::Begin() {
  TReportMemo::TScope scope(FOut);
  Check(Driver().FNBeginCorrectionReceipt());
}

// The count is 12 for v2 and the basis variant and 16 for v3; Summ<i+1> is read from FSumms[i]
// together with its field name.
void TfmFNOperation2::FillSums(int count) {
  TDriver& d = Driver();
  for (int i = 0; i < count; ++i) {
    const std::string field = "Summ" + std::to_string(i + 1);
    PutSumm(d, i + 1, SummOf(FSumms[i], field));
  }
  d.put_CorrectionType(FCorrectionType->currentIndex());
  // The combo offers only two signs, so index 0 maps to 1 and index 1 maps to 3, which matches the
  // numbers in the item texts.
  d.put_CalculationSign(FCalculationSign->currentIndex() == 0 ? 1 : 3);
  // The tax system goes out as a single bit: for example, "УСН доход" (index 1) gives 2 and "ПСН"
  // (index 5) gives 32.
  d.put_TaxType(1 << FTaxSystem->currentIndex());
}

void TfmFNOperation2::ShowResult() {
  TDriver& d = Driver();
  TReportBuilder& r = FOut.Report();
  r.AddLine(Tr("Номер чека"), d.get_ReceiptNumber());
  r.AddLine(Tr("Номер ФД"), d.get_DocumentNumber());
  r.AddLine(Tr("Фискальный признак"), d.get_FiscalSign());
}

// The v1 build uses only the first sum, and the calculation sign goes into CheckType; the
// correction type and tax system are not sent.
void TfmFNOperation2::BuildV1() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  d.put_Summ1(SummOf(FSumms[0], "Summ1"));
  d.put_CheckType(FCalculationSign->currentIndex() == 0 ? 1 : 3);
  Check(d.FNBuildCorrectionReceipt());
  ShowResult();
}

void TfmFNOperation2::BuildV2() {
  TReportMemo::TScope scope(FOut);
  FillSums(12);
  Check(Driver().FNBuildCorrectionReceipt2());
  ShowResult();
}

void TfmFNOperation2::BuildV3() {
  TReportMemo::TScope scope(FOut);
  FillSums(16);
  Check(Driver().FNBuildCorrectionReceipt3());
  ShowResult();
}

// The receipt is opened first, then the basis document number (1179, as text) and date (1178) are
// sent with the false flag, and only then are twelve sums filled and the receipt built with the v2
// call.
void TfmFNOperation2::BuildWithBasis() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNBeginCorrectionReceipt());
  SendTagString(1179, FDocNumber->text().toStdString(), false);
  SendTagDate(1178, FDate->date(), false);
  FillSums(12);
  Check(d.FNBuildCorrectionReceipt2());
  ShowResult();
}

}  // namespace zel::tb
