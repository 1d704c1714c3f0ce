#pragma once
// Typed values of a page's input controls, found by object name. A value a
// reader refuses raises std::runtime_error with a message that names the field
// by its label, always in one form: "Поле «Цена»: нужно значение от 0 до
// 10995116277". Handlers read their fields before their first driver call, so
// a refused value never reaches the register. TPage has the same readers as
// members; dialogs call these with themselves as the root.
#include <QString>
#include <cstdint>
#include <limits>
#include <string>

#include "common/Bytes.h"

class QWidget;

namespace zel::tb {

inline constexpr std::int64_t kIntMin = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t kIntMax = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int64_t kUInt8Max = 255, kUInt16Max = 65535, kUInt32Max = 4294967295;
inline constexpr double kNoLimitBelow = -std::numeric_limits<double>::infinity();
inline constexpr double kNoLimitAbove = std::numeric_limits<double>::infinity();

// Number texts: "." as the decimal point, or the system's own format.
enum class ENumberFormat { Point, System };

// The message ids that take the field's name alone.
inline constexpr char kFieldEmpty[] = "Поле «%1»: не заполнено";
inline constexpr char kFieldNotInteger[] = "Поле «%1»: нужно целое число";
inline constexpr char kFieldNotNumber[] = "Поле «%1»: нужно число";
inline constexpr char kFieldDigitsOnly[] = "Поле «%1»: нужны только цифры";
inline constexpr char kFieldNotHex[] = "Поле «%1»: нужны байты в шестнадцатеричном виде";
inline constexpr char kFieldInvalid[] = "Поле «%1»: некорректное значение";

// The field's name as the user sees it: its label (the one whose buddy it
// is) without the colon; a control without one goes by its accessible name,
// its driver property (tool tip), then its object name.
QString FieldCaption(const QWidget* control);
// One of the messages above for this field, translated.
QString FieldMessage(const QWidget* control, const char* msgid);
// "Поле «%1»: нужно значение от %2 до %3".
QString FieldRangeMessage(const QWidget* control, std::int64_t min, std::int64_t max);
QString FieldRangeMessage(const QWidget* control, double min, double max);
// "Поле «%1»: нужно не больше %2 символов".
QString FieldLengthMessage(const QWidget* control, int maxLength);
// Raises std::runtime_error with FieldMessage(control, msgid).
[[noreturn]] void RefuseField(const QWidget* control, const char* msgid);

// The control named `name` under root; a missing one is a programming error
// (std::logic_error).
QWidget* FieldControl(const QWidget* root, const char* name);

// A whole number in min..max (blanks around it ignored).
std::int64_t IntField(const QWidget* root, const char* name, std::int64_t min = kIntMin, std::int64_t max = kIntMax);
// An amount in 0..kMaxSumm as Amount.h reads it ("," or "." as the point,
// blanks ignored), rounded to kopecks.
double AmountField(const QWidget* root, const char* name);
// minDigits..maxDigits ASCII digits (blanks around them ignored).
std::string DigitsField(const QWidget* root, const char* name, int minDigits, int maxDigits);
// A finite number in the given format in min..max (blanks around it ignored).
double NumberField(const QWidget* root, const char* name, ENumberFormat format = ENumberFormat::Point,
                   double min = kNoLimitBelow, double max = kNoLimitAbove);
// Hex bytes as TryHexToBytes reads them ("01 2 ff", "0102ff"); blanks and
// line breaks separate them. With a byte count, exactly that many.
inline constexpr int kAnyByteCount = -1;
Bytes HexField(const QWidget* root, const char* name, int byteCount = kAnyByteCount);

}  // namespace zel::tb
