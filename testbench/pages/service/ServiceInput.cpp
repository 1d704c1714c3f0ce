/*
 * Helpers shared by the service pages: digit-only line edits, a digit field read as a number, two
 * confirmation prompts and conversion between the driver's double date values and QDate. Both
 * prompts return true without asking when the device has no tax password lock, and a cancel or a
 * "No" gives false.
 */
#include "testbench/pages/service/ServiceInput.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <string>

#include "driver/DateTimeConv.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/Fields.h"

namespace zel::tb {

void DigitsOnly(QLineEdit* edit, int maxLength, bool point) {
  // The validator is parented to the edit. With point set, dots may appear anywhere and repeat, so
  // "1..2" passes.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(point ? "[0-9.]*" : "[0-9]*"), edit));
  edit->setMaxLength(maxLength);
}

std::int64_t DigitsNumber(const QWidget* page, const char* name, int maxDigits) {
  return std::stoll(DigitsField(page, name, 1, maxDigits));
}

bool ConfirmNI(QWidget* parent, TDriver& d) {
  // No prompt is shown when there is no lock or the entered tax password already equals Password.
  if (!d.CapTaxPasswordLock() || d.get_EnteredTaxPassword() == d.get_Password()) return true;
  const QString text = QTr("Будет введен пароль налогового инспектора (%1)\r\nВ случае ошибки принтер будет "
                           "заблокирован до ввода правильного пароля.\r\nПродолжить?")
                           .arg(d.get_Password());
  return dialogs::Message(parent, QTr("Внимание!"), text, dialogs::TIcon::Warning, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No) == QMessageBox::Yes;
}

bool ConfirmFiscalization(QWidget* parent, TDriver& d) {
  // The fiscalization warning is shown only on devices with the tax password lock.
  if (!d.CapTaxPasswordLock()) return true;
  return dialogs::Message(parent, QTr("Внимание!"),
                          QTr("Фискализацию аппарата нельзя отменить.\r\nВы хотите продолжить?"),
                          dialogs::TIcon::Warning, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No) == QMessageBox::Yes;
}

double PickerDate(const QDateEdit* edit) {
  const QDate date = edit->date();
  return EncodeDateTime({date.day(), date.month(), date.year()});
}

void SetPickerDate(QDateEdit* edit, double dateTime) {
  const TDate d = DateOf(dateTime);
  edit->setDate(QDate(d.Year, d.Month, d.Day));
}

QString DateText(double dateTime) {
  const TDate d = DateOf(dateTime);
  return QDate(d.Year, d.Month, d.Day).toString("dd.MM.yyyy");
}

}  // namespace zel::tb
