/*
 * Reads and checks a page's input fields by object name. Each Field function finds the control,
 * takes its trimmed text and throws std::runtime_error when the text is empty, malformed or out of
 * range, with a message that names the field by its caption. FieldCaption tries a label whose
 * buddy is the control, then the accessible name, then the tool tip, then the object name.
 */
#include "testbench/core/Fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <cmath>
#include <stdexcept>

#include "common/Hex.h"
#include "common/Text.h"
#include "qtkit/QtText.h"
#include "testbench/core/Controls.h"
#include "testbench/fn/Amount.h"

namespace zel::tb {

namespace {
// "&Цена:" gives "Цена".
QString CleanCaption(QString text) {
  // An escaped "&&" is parked as a NUL so that removing mnemonic ampersands keeps it; "A&&B:"
  // becomes "A&B".
  text.replace("&&", QString(QChar(0)));
  text.remove('&');
  text.replace(QChar(0), "&");
  text = text.trimmed();
  while (text.endsWith(':')) text.chop(1);
  return text.trimmed();
}

[[noreturn]] void Refuse(const QString& message) { throw std::runtime_error(message.toStdString()); }

QString TextOf(const QWidget* control) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return memo->toPlainText();
  // Other controls give their ControlValue as text; a combo box gives its index, such as "2".
  return ControlValue(control).toString();
}
}  // namespace

QString FieldCaption(const QWidget* control) {
  // Searches the whole window, and the first buddy label with a non-empty cleaned caption wins.
  for (const QLabel* label : control->window()->findChildren<QLabel*>())
    if (label->buddy() == control) {
      if (const QString caption = CleanCaption(label->text()); !caption.isEmpty()) return caption;
    }
  if (const QString caption = CleanCaption(control->accessibleName()); !caption.isEmpty()) return caption;
  // The tool tip is used as it stands, without cleaning.
  return control->toolTip().isEmpty() ? control->objectName() : control->toolTip();
}

QString FieldMessage(const QWidget* control, const char* msgid) { return QTr(msgid).arg(FieldCaption(control)); }

namespace {
QString RangeMessage(const QWidget* control, const QString& min, const QString& max) {
  return QTr("Поле «%1»: нужно значение от %2 до %3").arg(FieldCaption(control), min, max);
}
}  // namespace

QString FieldRangeMessage(const QWidget* control, std::int64_t min, std::int64_t max) {
  return RangeMessage(control, QString::number(min), QString::number(max));
}

QString FieldRangeMessage(const QWidget* control, double min, double max) {
  // Seventeen significant digits keep a limit such as kMaxSumm from being shown rounded.
  return RangeMessage(control, QString::number(min, 'g', 17), QString::number(max, 'g', 17));
}

QString FieldLengthMessage(const QWidget* control, int maxLength) {
  return QTr("Поле «%1»: нужно не больше %2 символов").arg(FieldCaption(control)).arg(maxLength);
}

void RefuseField(const QWidget* control, const char* msgid) { Refuse(FieldMessage(control, msgid)); }

QWidget* FieldControl(const QWidget* root, const char* name) {
  auto* control = root->findChild<QWidget*>(QString::fromUtf8(name));
  // A missing control raises std::logic_error rather than the runtime_error the refusals use.
  if (!control) throw std::logic_error(std::string("no control ") + name + " on " + root->objectName().toStdString());
  return control;
}

std::int64_t IntField(const QWidget* root, const char* name, std::int64_t min, std::int64_t max) {
  const QWidget* control = FieldControl(root, name);
  const QString text = TextOf(control).trimmed();
  if (text.isEmpty()) RefuseField(control, kFieldEmpty);
  const std::optional<std::int64_t> value = ParseInt(text.toStdString());
  if (!value) RefuseField(control, kFieldNotInteger);
  if (*value < min || *value > max) Refuse(FieldRangeMessage(control, min, max));
  return *value;
}

double AmountField(const QWidget* root, const char* name) {
  const QWidget* control = FieldControl(root, name);
  const QString text = TextOf(control).trimmed();
  if (text.isEmpty()) RefuseField(control, kFieldEmpty);
  double value = 0;
  switch (ReadAmount(text.toStdString(), value)) {
    case EAmountText::Ok: return value;
    // RefuseField always throws, so a non-number never reaches the range message below.
    case EAmountText::NotNumber: RefuseField(control, kFieldNotNumber);
    case EAmountText::OutOfRange: break;
  }
  // Reached only for OutOfRange; the message shows the range 0 to kMaxSumm.
  Refuse(FieldRangeMessage(control, 0.0, kMaxSumm));
}

std::string DigitsField(const QWidget* root, const char* name, int minDigits, int maxDigits) {
  const QWidget* control = FieldControl(root, name);
  const QString text = TextOf(control).trimmed();
  if (text.isEmpty()) RefuseField(control, kFieldEmpty);
  // Only ASCII 0 to 9 pass; signs and inner spaces are refused.
  for (QChar c : text)
    if (c.unicode() < u'0' || c.unicode() > u'9') RefuseField(control, kFieldDigitsOnly);
  // With minDigits 2 and maxDigits 4, "12345" is refused with the "from 2 to 4" message. When the
  // two limits are equal, the "exactly" wording is used.
  if (text.size() < minDigits || text.size() > maxDigits) {
    const QString caption = FieldCaption(control);
    Refuse(minDigits == maxDigits ? QTr("Поле «%1»: нужно ровно %2 цифр").arg(caption).arg(maxDigits)
                                  : QTr("Поле «%1»: нужно от %2 до %3 цифр").arg(caption).arg(minDigits).arg(maxDigits));
  }
  return text.toStdString();
}

double NumberField(const QWidget* root, const char* name, ENumberFormat format, double min, double max) {
  const QWidget* control = FieldControl(root, name);
  const QString text = TextOf(control).trimmed();
  if (text.isEmpty()) RefuseField(control, kFieldEmpty);
  bool ok = false;
  const double value = format == ENumberFormat::System ? QLocale().toDouble(text, &ok) : text.toDouble(&ok);
  // The finiteness test also refuses text that parses to an infinity or NaN.
  if (!ok || !std::isfinite(value)) RefuseField(control, kFieldNotNumber);
  if (value < min || value > max) Refuse(FieldRangeMessage(control, min, max));
  return value;
}

Bytes HexField(const QWidget* root, const char* name, int byteCount) {
  const QWidget* control = FieldControl(root, name);
  const std::optional<Bytes> bytes = TryHexToBytes(TextOf(control).toStdString());
  if (!bytes) RefuseField(control, kFieldNotHex);
  // kAnyByteCount skips the length check; any other count must match exactly.
  if (byteCount != kAnyByteCount && bytes->size() != static_cast<std::size_t>(byteCount))
    Refuse(QTr("Поле «%1»: нужно ровно %2 байт в шестнадцатеричном виде").arg(FieldCaption(control)).arg(byteCount));
  return *bytes;
}

}  // namespace zel::tb
