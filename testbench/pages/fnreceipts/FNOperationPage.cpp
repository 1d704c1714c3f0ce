/*
 * Drives a receipt through the driver. OpenCheck or OpenCorrection sets the check type, and
 * AddPosition fills the position properties and calls FNOperation. SubTotal and Close write their
 * results to the memo, and CashInOut, CancelCheck and NonClearableSumms cover the other
 * operations. Payment sums 3 to 13 come from the page's own TfmExPayments dialog, which holds its
 * last confirmed values; all other values come from the page's edits. The "+ Агент*" variant
 * follows the position with tags from the Agent page, found through the owner. QuantityOf and the
 * rounding parse throw std::runtime_error on text they cannot read.
 */
#include "testbench/pages/fnreceipts/FNOperationPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <stdexcept>

#include "fiscal/Amount.h"
#include "fiscal/ReceiptCodes.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/fnreceipts/ExPaymentsDialog.h"
#include "testbench/pages/fnreceipts/FNAgentPage.h"
#include "testbench/pages/fnreceipts/ReceiptControls.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNOperation, FnReceipts, "Операции ФН", 1);

namespace {
// The list holds seventeen items, "0 отдел" to "16 отдел", so the combo index equals the
// department number sent.
QStringList Departments() {
  QStringList items;
  for (int i = 0; i <= 16; ++i) items << QString("%1 %2").arg(i).arg(QTr("отдел"));
  return items;
}

// The quantity in the system's number format; a text that is not a number fails.
double QuantityOf(const QLineEdit* edit) {
  bool ok = false;
  // The text is parsed in the default locale after trimming, so surrounding spaces are accepted.
  const double v = QLocale().toDouble(edit->text().trimmed(), &ok);
  if (!ok) throw std::runtime_error("\"" + edit->text().toStdString() + "\" " + Tr("не является числом"));
  return v;
}

std::string Num(std::int64_t v) { return std::to_string(v); }

}  // namespace

// The dialog is created without a parent before any builder row and lives as long as the page
// through the unique_ptr.
TfmFNOperation::TfmFNOperation() : FExPayments(std::make_unique<TfmExPayments>()) {
  TPageBuilder b(this);
  b.Row();
  b.Group("grpPosition", QTr("Позиция"));
  FCheckType = b.Combo("cbCheckType", QTr("Тип чека:"), {});
  FillCodes(FCheckType, kReceiptKinds);
  FPrice = b.Edit("edtPrice", QTr("Цена:"), nullptr, "100");
  FQuantity = b.Edit("edtQuantity", QTr("Количество:"), nullptr, "1");
  FDivisional = b.CheckBox("chkDivisionalQuantity", QTr("Дробное кол-во (ФФД 1.2):"));
  FNumerator = b.Edit("edtNumerator", QTr("Числитель:"), nullptr, "1");
  FDenominator = b.Edit("edtDenominator", QTr("Знаменатель:"), nullptr, "1");
  FName = b.Edit("edtName", QTr("Наименование:"), nullptr, QTr("Товар"));
  FTax1 = b.Combo("cbTax1", QTr("Налог:"), {});
  FillCodes(FTax1, kReceiptTaxRates);
  FTaxValueEnabled = b.CheckBox("chbTaxValue", QTr("Сумма налога:"));
  FTaxValue = b.Edit("edtTaxValue", QTr("Сумма налога позиции:"), nullptr, "0");
  FSumm1Enabled = b.CheckBox("chkSumm1EnabledPosition", QTr("Сумма позиции:"));
  FSumm1Position = b.Edit("edtSumm1Position", QTr("Сумма позиции, руб.:"), nullptr, "0");
  FPaymentTypeSign = b.Combo("cbPaymentTypeSign", QTr("Способ расчета:"), {});
  FillCodes(FPaymentTypeSign, kPaymentMethods);
  FPaymentItemSign = b.Combo("cbPaymentItemSign", QTr("Предмет расчета:"), {});
  FillCodes(FPaymentItemSign, kPaymentItems);
  FDepartment = b.Combo("cbDepartment", QTr("Отдел:"), Departments());
  FMeasureUnit = b.Combo("cbMeasureUnit", QTr("Мера количества:"), {});
  FillCodes(FMeasureUnit, kMeasureUnits);
  b.End();
  b.Group("grpClose", QTr("Закрытие чека"));
  FSumm1 = b.Edit("edtSumm1", QTr("Наличные:"), nullptr, "0");
  FSumm2 = b.Edit("edtSumm2", QTr("Безналичные:"), nullptr, "0");
  FSumm14 = b.Edit("edtSumm14", QTr("Аванс:"), nullptr, "0");
  FSumm15 = b.Edit("edtSumm15", QTr("Кредит:"), nullptr, "0");
  FSumm16 = b.Edit("edtSumm16", QTr("Встречное предоставление:"), nullptr, "0");
  // The twelve edits take their labels from the first twelve entries of kReceiptTaxRates;
  // FTaxValues[i] becomes TaxValue<i+1> in Close.
  for (int i = 0; i < 12; ++i) {
    const std::string name = "edtTaxValue" + std::to_string(i + 1);
    FTaxValues[i] = b.Edit(name.c_str(), QTr(kReceiptTaxRates[static_cast<std::size_t>(i)].Text) + ":", nullptr, "0");
  }
  FRounding = b.Edit("edtRoundingSumm", QTr("Округление до рубля, коп.:"), nullptr, "0");
  FTaxSystem = b.Combo("cbTaxSystem", QTr("СНО:"), {});
  FillCodes(FTaxSystem, kReceiptTaxSystems);
  FStringForPrint = b.Edit("edtStringForPrint", QTr("Строка:"), nullptr, QTr("Строка для печати"));
  b.End();
  b.End();
  b.Row();
  b.Button("btnOpenCheck", QTr("Открыть чек"), [this] { OpenCheck(); });
  b.Button("btnFNOpenCorrectionReceipt", QTr("Открыть чек коррекции"), [this] { OpenCorrection(); });
  b.Button("btnFNOperation", QTr("Добавить позицию v2"), [this] { AddPosition(false); });
  b.Button("btnFNOperationAgent", QTr("Добавить позицию v2 + Агент*"), [this] { AddPosition(true); });
  b.Button("btnSubtotal", QTr("Подытог чека"), [this] { SubTotal(); });
  b.End();
  b.Row();
  b.Button("btnFNCloseCheckEx", QTr("Закрытие чека расширенное v2"), [this] { Close(2); });
  b.Button("FNCloseCheckEx3", QTr("Закрытие чека расширенное v3"), [this] { Close(3); });
  b.Button("FNCloseCheckEx4", QTr("Закрытие чека расширенное v4"), [this] { Close(4); });
  // The dialog runs modally, and Close sees new sums only after OK has stored them.
  b.Button("btnSummEx", QTr("Расширен. типы оплат..."), [this] { dialogs::ExecDialog(*FExPayments); });
  b.End();
  b.Row();
  b.Button("btnCashIncome", QTr("Внесение"), [this] { CashInOut(true); });
  b.Button("btnCashOutcome", QTr("Выплата"), [this] { CashInOut(false); });
  b.Button("btnContinuePrint", QTr("Продолжить печать"), [] { Driver().ContinuePrint(); });
  b.Button("btnRepeatDocument", QTr("Печать копии последнего документа"), [] { Driver().RepeatDocument(); });
  b.Button("btnCancelCheck", QTr("Адм. отмена чека"), [this] { CancelCheck(); });
  b.Button("btnFNGetClearableSumm", QTr("Запрос необнуляемых сумм"), [this] { NonClearableSumms(); });
  b.End();
  FMemo = b.Memo("memResult");
  connect(FDivisional, &QCheckBox::toggled, this, [this] { UpdateQuantityInputs(); });
  // This sets the enabled states for the box's starting value, since toggled fires only on later
  // changes.
  UpdateQuantityInputs();
}

// The destructor is defined here, where TfmExPayments is a complete type, because the unique_ptr
// needs it to delete the dialog.
TfmFNOperation::~TfmFNOperation() = default;

void TfmFNOperation::UpdateQuantityInputs() {
  const bool divisional = FDivisional->isChecked();
  // AddPosition uses this enabled state to decide whether a quantity is sent.
  FQuantity->setEnabled(!divisional);
  FNumerator->setEnabled(divisional);
  FDenominator->setEnabled(divisional);
}

void TfmFNOperation::Line(const std::string& text) { FMemo->appendPlainText(QString::fromStdString(text)); }

void TfmFNOperation::OpenCheck() {
  FMemo->clear();
  TDriver& d = Driver();
  // An ordinary receipt maps the combo index through GetCheckType, while AddPosition maps the same
  // combo through PositionCheckType.
  d.put_CheckType(GetCheckType(FCheckType->currentIndex()));
  d.OpenCheck();
}

void TfmFNOperation::OpenCorrection() {
  FMemo->clear();
  TDriver& d = Driver();
  d.put_CheckType(GetCheckType(FCheckType->currentIndex()));
  d.FNOpenCheckCorrection();
}

void TfmFNOperation::AddPosition(bool withAgent) {
  FMemo->clear();
  TDriver& d = Driver();
  d.put_TaxValueEnabled(FTaxValueEnabled->isChecked());
  d.put_Summ1Enabled(FSumm1Enabled->isChecked());
  d.put_CheckType(PositionCheckType(FCheckType->currentIndex()));
  CheckIntStr(FQuantity->text().toStdString(), Tr("Количество"));
  d.put_TaxValue(SummOf(FTaxValue, "TaxValue"));
  // The tax and payment method are sent as combo index + 1, so the first item is 1; the payment
  // item and measure unit send the selected code instead.
  d.put_Tax1(FTax1->currentIndex() + 1);
  d.put_Summ1(SummOf(FSumm1Position, "Summ1"));
  d.put_PaymentTypeSign(FPaymentTypeSign->currentIndex() + 1);
  d.put_PaymentItemSign(SelectedCode(FPaymentItemSign));
  d.put_Department(FDepartment->currentIndex());
  d.put_Price(SummOf(FPrice, "Price"));
  // The quantity is sent only when not divisional, while the numerator and denominator are always
  // sent as their text.
  if (FQuantity->isEnabled()) d.put_Quantity(QuantityOf(FQuantity));
  d.put_StringForPrinting(FName->text().toStdString());
  d.put_MeasureUnit(SelectedCode(FMeasureUnit));
  d.put_DivisionalQuantity(FDivisional->isChecked());
  d.put_Numerator(FNumerator->text().toStdString());
  d.put_Denominator(FDenominator->text().toStdString());
  // The plain variant calls FNOperation without Check; the agent variant passes it through Check
  // before any agent tag is sent.
  if (!withAgent) {
    d.FNOperation();
    return;
  }
  Check(d.FNOperation());
  // A missing owner or a missing Agent page throws, and no tags are sent.
  TfmFNAgent* agent = Owner() ? Owner()->PageByClass<TfmFNAgent>() : nullptr;
  if (!agent) throw std::runtime_error("Cannot find Agent page");
  agent->SendPositionTags();
}

void TfmFNOperation::SubTotal() {
  FMemo->clear();
  TDriver& d = Driver();
  Check(d.CheckSubTotal());
  // The subtotal is read back from Summ1 after the call.
  Line(Tr("Подытог чека: ") + d.AmountToStr(d.get_Summ1()));
}

void TfmFNOperation::Close(int version) {
  FMemo->clear();
  TDriver& d = Driver();
  d.put_Summ1(SummOf(FSumm1, "Summ1"));
  d.put_Summ2(SummOf(FSumm2, "Summ2"));
  // Summ3..Summ13 come from the dialog's stored sums, not its edits: the values from the last OK
  // or from startup.
  for (int n = TfmExPayments::kFirst; n <= TfmExPayments::kLast; ++n) PutSumm(d, n, FExPayments->Summ(n));
  d.put_Summ14(SummOf(FSumm14, "Summ14"));
  d.put_Summ15(SummOf(FSumm15, "Summ15"));
  d.put_Summ16(SummOf(FSumm16, "Summ16"));
  // v2 sends TaxValue1..6, v3 sends 1..10, and any other version sends all 12.
  const int taxes = version == 2 ? 6 : version == 3 ? 10 : 12;
  for (int i = 0; i < taxes; ++i) {
    const std::string field = "TaxValue" + std::to_string(i + 1);
    PutTaxValue(d, i + 1, SummOf(FTaxValues[i], field));
  }
  bool ok = false;
  // Rounding must be a whole number of kopecks, so text such as "12.5" throws before any close
  // call.
  const int rounding = FRounding->text().trimmed().toInt(&ok);
  if (!ok) throw std::runtime_error("\"" + FRounding->text().toStdString() + "\" " + Tr("не является целым числом"));
  d.put_RoundingSumm(rounding);
  d.put_TaxType(SelectedCode(FTaxSystem));
  d.put_StringForPrinting(FStringForPrint->text().toStdString());
  // Any version other than 2 or 3 closes with FNCloseCheckEx4.
  const int result = version == 2 ? d.FNCloseCheckEx() : version == 3 ? d.FNCloseCheckEx3() : d.FNCloseCheckEx4();
  // On a non-zero result the memo stays empty, because it was cleared on entry.
  if (result != 0) return;
  Line(Tr("Сдача: ") + d.AmountToStr(d.get_Change()));
  Line(Tr("№ ФД : ") + Num(d.get_DocumentNumber()));
  Line(Tr("ФП   : ") + Num(d.get_FiscalSign()));
}

void TfmFNOperation::CashInOut(bool income) {
  TDriver& d = Driver();
  // The cash amount is the same Summ1 edit ("Наличные") that Close uses for cash payment, and the
  // memo is not cleared here.
  CheckIntStr(FSumm1->text().toStdString(), Tr("Сумма 1"));
  d.put_Summ1(SummOf(FSumm1, "Summ1"));
  if (income)
    d.CashIncome();
  else
    d.CashOutcome();
}

void TfmFNOperation::CancelCheck() {
  FMemo->clear();
  TDriver& d = Driver();
  d.SysAdminCancelCheck();
  // OperationBlockFirstString is reset to 0 only after the cancel call.
  d.put_OperationBlockFirstString(0);
}

// Nothing is shown when the request fails: the sums in the driver are then not this register's.
void TfmFNOperation::NonClearableSumms() {
  FMemo->clear();
  TDriver& d = Driver();
  if (d.FNGetNonClearableSumm() != 0) return;
  // Only Summ1..Summ4 are read and shown, each with two decimals in the default locale.
  const double sums[] = {d.get_Summ1(), d.get_Summ2(), d.get_Summ3(), d.get_Summ4()};
  for (int i = 0; i < 4; ++i)
    Line(Tr(("Сумма " + std::to_string(i + 1) + ": ").c_str()) + QLocale().toString(sums[i], 'f', 2).toStdString());
}

}  // namespace zel::tb
