/*
 * Builds and runs the parts shared by the tax-inspector pages: the range and registration groups,
 * the moving of their values between the fields and the driver in both directions, and the guards
 * around actions. TaxButton wraps an action in ConfirmNI. Fiscalize runs the warning, then the
 * password question, then the field checks, then the driver call, in that order. LongRun turns the
 * other pages off around an action and records the interrupt button, which EnableButtons keeps on.
 * AddRange must run before PutSessionRange, PutDateRange or ShowRange, and AddRegistration before
 * Fiscalize or ReadParameters, because those methods use the fields the Add methods create.
 */
#include "testbench/pages/service/TaxPage.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/pages/service/ServiceInput.h"

namespace zel::tb {

namespace {
// Field lengths in digits: tax password 8, INN 12, shift numbers 5, registration number 3.
constexpr int kPasswordDigits = 8, kInnDigits = 12, kShiftDigits = 5, kRegistrationDigits = 3;
}  // namespace

QPushButton* TTaxPage::TaxButton(TPageBuilder& b, const char* name, const QString& caption,
                                 std::function<void()> action) {
  // The action is moved into the button's lambda, so the button owns it. ConfirmNI runs on every
  // click, and a false answer drops the click without a message.
  return b.Button(name, caption, [this, action = std::move(action)] {
    if (ConfirmNI(this, Driver())) action();
  });
}

void TTaxPage::AddRange(TPageBuilder& b) {
  b.Group("grpRange", QTr("Диапазон"));
  FFirstNumber = b.Edit("edtFirstSessionNumber", QTr("Первая смена:"), nullptr, "1");
  FLastNumber = b.Edit("edtLastSessionNumber", QTr("Последняя смена:"), nullptr, "1");
  DigitsOnly(FFirstNumber, kShiftDigits);
  DigitsOnly(FLastNumber, kShiftDigits);
  FFirstDate = b.Date("dtpFirstSessionDate", QTr("Первая дата:"));
  FLastDate = b.Date("dtpLastSessionDate", QTr("Последняя дата:"));
  b.End();
}

void TTaxPage::PutSessionRange(TDriver& d) {
  // Both fields are checked before either put. A bad last number therefore leaves the driver's
  // first number unchanged as well.
  const std::int64_t first = DigitsNumber(FFirstNumber, "Первая смена:", kShiftDigits);
  const std::int64_t last = DigitsNumber(FLastNumber, "Последняя смена:", kShiftDigits);
  d.put_FirstSessionNumber(first);
  d.put_LastSessionNumber(last);
}

// No digit check is needed here because a date picker always holds a date.
void TTaxPage::PutDateRange(TDriver& d) {
  d.put_FirstSessionDate(PickerDate(FFirstDate));
  d.put_LastSessionDate(PickerDate(FLastDate));
}

void TTaxPage::ShowRange(const TDriver& d) {
  FFirstNumber->setText(QString::number(d.get_FirstSessionNumber()));
  FLastNumber->setText(QString::number(d.get_LastSessionNumber()));
  SetPickerDate(FFirstDate, d.get_FirstSessionDate());
  SetPickerDate(FLastDate, d.get_LastSessionDate());
}

void TTaxPage::AddRegistration(TPageBuilder& b, int rnmDigits) {
  // Kept so that Fiscalize checks the RNM against the same limit the edit was given.
  FRnmDigits = rnmDigits;
  b.Group("grpRegistration", QTr("Фискализация"));
  FNewPassword = b.Edit("edtNewPasswordTI", QTr("Новый пароль НИ:"), nullptr, "0");
  FRNM = b.Edit("edtRNM", QTr("РНМ:"), nullptr, "0");
  FINN = b.Edit("edtINN", QTr("ИНН:"), nullptr, "0");
  DigitsOnly(FNewPassword, kPasswordDigits);
  DigitsOnly(FRNM, rnmDigits);
  DigitsOnly(FINN, kInnDigits);
  FRegistrationNumber = b.Edit("edtRegistrationNumber", QTr("Номер регистрации:"), nullptr, "1");
  DigitsOnly(FRegistrationNumber, kRegistrationDigits);
  FFreeRegistration = b.Output("edtFreeRegistration", QTr("Осталось регистраций:"));
  FSessionNumber = b.Output("edtSessionNumber", QTr("Номер смены:"));
  FDate = b.Output("edtDate", QTr("Дата:"));
  b.End();
}

void TTaxPage::Fiscalize(const std::function<int(TDriver&)>& fiscalize) {
  TDriver& d = Driver();
  // The irreversible-step warning comes first, then the password question. Declining either one
  // returns before any field is checked.
  if (!ConfirmFiscalization(this, d) || !ConfirmNI(this, d)) return;
  // All three fields are checked before any put, so a refused field leaves every driver property
  // untouched.
  const std::int64_t password = DigitsNumber(FNewPassword, "Новый пароль НИ", kPasswordDigits);
  const std::string rnm = DigitsText(FRNM, "РНМ:", FRnmDigits);
  const std::string inn = DigitsText(FINN, "ИНН:", kInnDigits);
  d.put_NewPasswordTI(password);
  d.put_RNM(rnm);
  d.put_INN(inn);
  const int rc = fiscalize(d);
  // On failure the outputs are emptied before Check throws, so the page never shows values left
  // over from an earlier fiscalization.
  if (rc != 0) {
    FFreeRegistration->clear();
    FSessionNumber->clear();
    FDate->clear();
    Check(rc);
  }
  // On success the register's answer fills every output, including the registration number it
  // reports.
  FRegistrationNumber->setText(QString::number(d.get_RegistrationNumber()));
  FFreeRegistration->setText(QString::number(d.get_FreeRegistration()));
  FSessionNumber->setText(QString::number(d.get_SessionNumber()));
  FDate->setText(DateText(d.get_Date()));
}

void TTaxPage::ReadParameters() {
  TDriver& d = Driver();
  // The typed number selects which registration is read. The remaining-registrations field is not
  // written here.
  d.put_RegistrationNumber(DigitsNumber(FRegistrationNumber, "Номер регистрации:", kRegistrationDigits));
  Check(d.GetFiscalizationParameters());
  FNewPassword->setText(QString::number(d.get_NewPasswordTI()));
  FRNM->setText(QString::fromStdString(d.get_RNM()));
  FINN->setText(QString::fromStdString(d.get_INN()));
  FSessionNumber->setText(QString::number(d.get_SessionNumber()));
  FDate->setText(DateText(d.get_Date()));
}

void TTaxPage::LongRun(QPushButton* interrupt, const std::function<void()>& action) {
  // Stored first so that EnableButtons, if it is called while the action runs, turns this button
  // back on.
  FInterrupt = interrupt;
  if (FInterrupt) FInterrupt->setEnabled(true);
  FOtherPages.Disable(this);
  try {
    action();
  } catch (...) {
    FOtherPages.Restore();
    FInterrupt = nullptr;
    throw;
  }
  FOtherPages.Restore();
  FInterrupt = nullptr;
}

void TTaxPage::EnableButtons(bool value) {
  TPage::EnableButtons(value);
  // The base class switches every button. When everything goes off, the running action's interrupt
  // button is switched back on, so it is the only one still clickable.
  if (!value && FInterrupt) FInterrupt->setEnabled(true);
}

}  // namespace zel::tb
