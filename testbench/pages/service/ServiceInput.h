#pragma once
// What the service pages share: number fields that take digits only and are
// refused, with the field named, before any driver call when they are empty
// or too long; the tax inspector's questions; dates between the pickers and
// the driver.
#include <QString>
#include <cstdint>
#include <string>

class QDate;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace zel::tb {

class TDriver;

// Lets the edit take digits only (and "." where the page allows it), at most maxLength.
void DigitsOnly(QLineEdit* edit, int maxLength, bool point = false);
// The field's digits; std::runtime_error naming the field (its label's
// message id) when it is empty, longer than maxDigits or not all digits.
std::string DigitsText(const QLineEdit* edit, const char* label, int maxDigits);
std::int64_t DigitsNumber(const QLineEdit* edit, const char* label, int maxDigits);

// The tax inspector's password question: asked only when the register has
// the lock (CapTaxPasswordLock) and the password about to be entered is not
// the one the driver already entered; true when the action may go on.
bool ConfirmNI(QWidget* parent, TDriver& d);
// Fiscalization cannot be undone: asked (No the default) on registers with
// the lock; true when the action may go on.
bool ConfirmFiscalization(QWidget* parent, TDriver& d);

double PickerDate(const QDateEdit* edit);
void SetPickerDate(QDateEdit* edit, double dateTime);
QString DateText(double dateTime);

}  // namespace zel::tb
