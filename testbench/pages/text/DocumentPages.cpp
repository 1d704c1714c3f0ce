/*
 * Builds three text printing pages whose buttons copy widget values into driver properties and
 * then call one driver method. The page builder lays controls out in nested groups and rows, each
 * closed by End, and the handlers read the widgets back when a button is pressed. Results go
 * through Check, except in PrintAllAttributes, which ignores them.
 */
#include "testbench/pages/text/DocumentPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

// Each page goes to the catalogue with its class, the Text group, its caption and a number.
ZEL_TB_PAGE(TfmPrintHeader, Text, "Клише", 2);
ZEL_TB_PAGE(TfmPrintAttribute, Text, "Реквизиты", 3);
ZEL_TB_PAGE(TfmPrintOperations, Text, "Операции", 5);

namespace {
// The highest attribute number; it bounds both the spin box and the loop that prints every
// attribute.
constexpr int kMaxAttribute = 255;
}  // namespace

// ---- "Клише" ----------------------------------------------------------------

TfmPrintHeader::TfmPrintHeader() {
  TPageBuilder b(this);
  b.Group("grpTitle", QTr("Заголовок"));
  FNumber = b.Spin("seDocumentNumber", QTr("Номер документа:"), 0, 9999, 1);
  FTitle = b.Edit("edtDocumentName", QTr("Заголовок:"), nullptr, QTr("Заголовок документа"));
  FThroughNumber = b.Output("edtOpenDocumentNumber", QTr("Сквозной номер:"));
  // This row sits inside the title group: the first End closes the row and the second closes the
  // group.
  b.Row();
  b.Button("btnPrintDocumentTitle", QTr("Печать заголовка"), [this] { PrintTitle(); });
  b.Button("btnPrintDocumentTitle2", QTr("Печать заголовка 2"), [this] { PrintTitle2(); });
  b.End();
  b.End();
  b.Row();
  b.MethodButton("btnPrintCliche", QTr("Печать клише"), "PrintCliche");
  b.MethodButton("btnPrintTrailer", QTr("Печать рекламного текста"), "PrintTrailer");
  b.End();
  b.Row();
  FWithTrailer = b.CheckBox("chbWithTrailer", QTr("С рекламным текстом"));
  // The trailer is on by default, so FinishDocument sends mode 1 unless the box is cleared.
  FWithTrailer->setChecked(true);
  b.Button("btnFinishDocument", QTr("Конец документа"), [this] { FinishDocument(); });
  b.End();
  b.Stretch();
}

void TfmPrintHeader::PrintTitle() {
  TDriver& d = Driver();
  // Number and name must be put before PrintDocumentTitle, which prints with them.
  d.put_DocumentNumber(FNumber->value());
  d.put_DocumentName(FTitle->text().toStdString());
  Check(d.PrintDocumentTitle());
  // The through number is read from the driver after the title prints, so the field shows the
  // number the device gave the open document.
  FThroughNumber->setText(QString::number(d.get_OpenDocumentNumber()));
}

void TfmPrintHeader::PrintTitle2() {
  TDriver& d = Driver();
  // Uses fixed values rather than the page's fields, and waits for the print to finish before
  // returning.
  d.put_DocumentNumber(123);
  d.put_DocumentName("Doc");
  Check(d.PrintDocumentTitle());
  Check(d.WaitForPrinting());
}

void TfmPrintHeader::FinishDocument() {
  TDriver& d = Driver();
  // A checked box maps to 1 and a cleared box to 0.
  d.put_FinishDocumentMode(FWithTrailer->isChecked() ? 1 : 0);
  Check(d.FinishDocument());
}

// ---- "Реквизиты" ------------------------------------------------------------

TfmPrintAttribute::TfmPrintAttribute() {
  TPageBuilder b(this);
  FNumber = b.Spin("seAttributeNumber", QTr("Номер реквизита:"), 0, kMaxAttribute, 1);
  FValue = b.Memo("memAttributeValue", false);
  FValue->setPlainText(QTr("Значение реквизита"));
  b.Row();
  b.Button("btnPrintAttribute", QTr("Печать реквизита"), [this] { PrintAttribute(); });
  b.Button("btnPrintAttributes", QTr("Печать реквизитов"), [this] { PrintAllAttributes(); });
  b.End();
}

void TfmPrintAttribute::PrintAttribute() {
  TDriver& d = Driver();
  d.put_AttributeNumber(FNumber->value());
  d.put_AttributeValue(FValue->toPlainText().toStdString());
  Check(d.PrintAttribute());
}

// Every number with a blank value; the results are not checked.
void TfmPrintAttribute::PrintAllAttributes() {
  TDriver& d = Driver();
  // The loop is inclusive, so it makes 256 calls, for numbers 0 through 255.
  for (int n = 0; n <= kMaxAttribute; ++n) {
    d.put_AttributeNumber(n);
    // A single space is the value for every number.
    d.put_AttributeValue(" ");
    d.PrintAttribute();
  }
}

// ---- "Операции" -------------------------------------------------------------

TfmPrintOperations::TfmPrintOperations() {
  TPageBuilder b(this);
  b.Group("grpFeed", QTr("Продвижение"));
  b.Row();
  FReceipt = b.CheckBox("chbReceiptRibbon", QTr("Чековая лента"));
  FJournal = b.CheckBox("chbJournalRibbon", QTr("Контрольная лента"));
  FSlip = b.CheckBox("chbSlipDocument", QTr("Подкладной документ"));
  b.End();
  // Receipt and journal start checked and the slip unchecked, so a plain feed moves both ribbons.
  FReceipt->setChecked(true);
  FJournal->setChecked(true);
  // Allows 1 to 255 lines, with 15 by default.
  FLines = b.Spin("seStringQuantity", QTr("Количество строк:"), 1, 255, 15);
  b.Row();
  b.Button("btnFeedDocument", QTr("Продвинуть документ"), [this] { Feed(); });
  b.MethodButton("btnContinuePrint", QTr("Продолжить печать"), "ContinuePrint");
  b.End();
  b.End();
  b.Group("grpTestRun", QTr("Тестовый прогон"));
  FMinutes = b.Spin("seRunningPeriod", QTr("Период прогона, мин:"), 0, 99, 1, "RunningPeriod");
  b.Row();
  b.MethodButton("btnTest", QTr("Начать"), "Test");
  b.MethodButton("btnInterruptTest", QTr("Прервать"), "InterruptTest");
  b.End();
  b.End();
  b.Group("grpCut", QTr("Отрезка"));
  FCutType = b.Combo("cbCutType", QTr("Тип отрезки:"), {QTr("полная"), QTr("неполная")});
  b.Button("btnCutCheck", QTr("Отрезать чек"), [this] { Cut(); });
  b.End();
  b.Group("grpJournal", QTr("Контрольная лента"));
  FJournalOperation = b.Combo("cbOperationType", QTr("Операция:"), {QTr("Печать"), QTr("Очистка")}, "OperationType");
  b.MethodButton("btnJournalOperation", QTr("Операция с контрольной лентой"), "JournalOperation");
  b.End();
  b.Stretch();
}

void TfmPrintOperations::Feed() {
  TDriver& d = Driver();
  d.put_UseReceiptRibbon(FReceipt->isChecked());
  d.put_UseJournalRibbon(FJournal->isChecked());
  d.put_UseSlipDocument(FSlip->isChecked());
  // All four properties are put before FeedDocument, which uses them together.
  d.put_StringQuantity(FLines->value());
  Check(d.FeedDocument());
}

void TfmPrintOperations::Cut() {
  TDriver& d = Driver();
  // Index 1 is the partial cut in the combo's list and sends true; index 0, the full cut, sends
  // false.
  d.put_CutType(FCutType->currentIndex() == 1);
  Check(d.CutCheck());
}

}  // namespace zel::tb
