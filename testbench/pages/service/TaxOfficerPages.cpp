// "НИ" and "НИ 2": the tax inspector's registration, parameters and fiscal
// reports of registers with fiscal memory; every button first asks ConfirmNI.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/Pages.h"
#include "testbench/pages/service/ServiceInput.h"
#include "testbench/pages/service/TaxPage.h"

namespace zel::tb {
namespace {

// RNM is up to 14 digits on these pages, against 20 on the Tajik page. The registration number is
// up to 3 digits.
constexpr int kRnmDigits = 14, kRegistrationDigits = 3;

class TfmTaxOfficer : public TTaxPage {
 public:
  TfmTaxOfficer() {
    TPageBuilder b(this);
    // AddRegistration stores 14 as the RNM limit that Fiscalize later checks against.
    AddRegistration(b, kRnmDigits);
    b.Row();
    // A plain button rather than TaxButton, because Fiscalize asks its own questions: the warning
    // first, then ConfirmNI. A TaxButton here would ask the password question twice.
    b.Button("btnFiscalization", QTr("Фискализация"), [this] { Fiscalize([](TDriver& d) { return d.Fiscalization(); }); });
    TaxButton(b, "btnGetFiscalizationParameters", QTr("Параметры фискализации"), [this] { ReadParameters(); });
    b.End();
    AddRange(b);
    // Index 0 is "короткий" and 1 is "полный". Report sends currentIndex() != 0, so the full
    // report is sent as true.
    FReportType = b.Combo("cbReportType", QTr("Вид отчёта:"), {QTr("короткий"), QTr("полный")});
    b.Row();
    TaxButton(b, "btnGetRangeDatesAndSessions", QTr("Получить диапазон дат и смен"), [this] {
      TDriver& d = Driver();
      Check(d.GetRangeDatesAndSessions());
      // ShowRange writes the range the register reports back into the four fields, replacing what
      // was typed.
      ShowRange(d);
    });
    TaxButton(b, "btnFiscalReportForDatesRange", QTr("Отчёт по диапазону дат"), [this] {
      // The lambda reads FInterruptButton only when clicked, so it sees the button assigned
      // further down.
      LongRun(FInterruptButton, [this] { Report(false); });
    });
    TaxButton(b, "btnFiscalReportForSessionRange", QTr("Отчёт по диапазону смен"), [this] {
      LongRun(FInterruptButton, [this] { Report(true); });
    });
    b.End();
    b.Row();
    FInterruptButton = TaxButton(b, "btnInterruptFullReport", QTr("Прервать полный отчёт"),
                           [] { Check(Driver().InterruptFullReport()); });
    TaxButton(b, "btnPrintOperationalTaxReport", QTr("Оперативный отчет НИ"),
              [] { Check(Driver().PrintOperationalTaxReport()); });
    b.End();
    b.Stretch();
  }

 private:
  void Report(bool bySessions) {
    TDriver& d = Driver();
    d.put_ReportType(FReportType->currentIndex() != 0);
    if (bySessions) {
      // A bad shift number throws here, before any report call.
      PutSessionRange(d);
      Check(d.FiscalReportForSessionRange());
    } else {
      PutDateRange(d);
      Check(d.FiscalReportForDatesRange());
    }
    // After either report the range fields show what the driver returns, so a date report also
    // fills in the shift numbers.
    ShowRange(d);
  }

  QComboBox* FReportType;
  QPushButton* FInterruptButton;
};

class TfmTaxOfficer2 : public TTaxPage {
 public:
  TfmTaxOfficer2() {
    TPageBuilder b(this);
    // "НИ 2" has the range but no registration group, so FRnmDigits keeps its default of 14.
    AddRange(b);
    b.Group("grpSums", QTr("Суммы"));
    for (int i = 0; i < 4; ++i) {
      const QString name = QString("edtSumm%1").arg(i + 1);
      // The names run from edtSumm1 to edtSumm4. They are ASCII, so toLatin1 keeps them intact.
      FSums[i] = b.Output(name.toLatin1().constData(), QString("Summ%1:").arg(i + 1));
    }
    b.End();
    b.Row();
    TaxButton(b, "btnGetShortReportInSessionRange", QTr("Запрос короткого отчета по диапазону смен"), [this] {
      LongRun(FInterruptButton, [this] { ShortReport(true); });
    });
    TaxButton(b, "btnGetShortReportInDatesRange", QTr("Запрос короткого отчета по диапазону дат"), [this] {
      LongRun(FInterruptButton, [this] { ShortReport(false); });
    });
    b.End();
    b.Group("grpEKLZ", QTr("Активизация ЭКЛЗ"));
    FRegistration = b.Edit("edtRegistrationNumber", QTr("Номер регистрации:"), nullptr, "1");
    DigitsOnly(FRegistration, kRegistrationDigits);
    FEklzDate = b.Output("edtEKLZDate", QTr("Дата:"));
    FEklzSession = b.Output("edtEKLZSessionNumber", QTr("Номер смены:"));
    FEklzNumber = b.Output("edtEKLZNumber", QTr("Номер ЭКЛЗ:"));
    TaxButton(b, "btnReadEKLZActivizationParams", QTr("Чтение параметров активизации ЭКЛЗ"), [this] {
      TDriver& d = Driver();
      // The typed number selects which activation's parameters are read. A field that fails the
      // digit check throws before the driver call.
      d.put_RegistrationNumber(DigitsNumber(FRegistration, "Номер регистрации:", kRegistrationDigits));
      Check(d.ReadEKLZActivizationParams());
      FEklzDate->setText(DateText(d.get_Date()));
      FEklzSession->setText(QString::number(d.get_SessionNumber()));
      FEklzNumber->setText(QString::number(d.get_EKLZNumber()));
    });
    b.End();
    // Assigned after the lambdas that use it, but before any click can run them.
    FInterruptButton = TaxButton(b, "btnInterruptFullReport", QTr("Прервать полный отчёт"),
                           [] { Check(Driver().InterruptFullReport()); });
    b.Stretch();
  }

 private:
  void ShortReport(bool bySessions) {
    TDriver& d = Driver();
    if (bySessions) {
      PutSessionRange(d);
      Check(d.GetShortReportInSessionRange());
    } else {
      PutDateRange(d);
      Check(d.GetShortReportInDatesRange());
    }
    ShowRange(d);
    // Gathered into an array so one loop formats all four sums with the driver's AmountToStr.
    const double sums[] = {d.get_Summ1(), d.get_Summ2(), d.get_Summ3(), d.get_Summ4()};
    for (int i = 0; i < 4; ++i) FSums[i]->setText(QString::fromStdString(d.AmountToStr(sums[i])));
  }

  QLineEdit* FSums[4];
  QLineEdit* FRegistration;
  QLineEdit* FEklzDate;
  QLineEdit* FEklzSession;
  QLineEdit* FEklzNumber;
  QPushButton* FInterruptButton;
};

ZEL_TB_PAGE(TfmTaxOfficer, Service, "НИ", 8);
ZEL_TB_PAGE(TfmTaxOfficer2, Service, "НИ 2", 9);

}  // namespace
}  // namespace zel::tb
