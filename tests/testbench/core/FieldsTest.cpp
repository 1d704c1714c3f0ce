// The field readers of the pages: values read by object name, and refusals
// in one form that names the field by its label.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <functional>
#include <stdexcept>

#include "common/Translate.h"
#include "testbench/core/Fields.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/Pages.h"

namespace zel::tb {
namespace {

// Each field gets its name in refusals from a different source: a label before it, a label with an
// & mark, a label inside a row, an accessible name, a driver property, or nothing.
class TFieldsPage : public TPage {
 public:
  TFieldsPage() {
    TPageBuilder b(this);
    b.Edit("edtNumber", "Номер ФД:");
    // The cases show the refusal naming this field "Цена", without the & or the colon.
    b.Edit("edtPrice", "&Цена:");
    b.Row();
    b.Edit("edtINN", "ИНН:");  // labelled inside a row
    b.End();
    b.Memo("memData", false)->setAccessibleName("Данные TLV:");
    // With no label, the third argument becomes the name in refusals, as the "Timeout" case shows.
    b.Edit("edtTimeout", {}, "Timeout");  // no label: its driver property
    b.Edit("edtBare", {});                 // neither: its object name
  }
};

// A value as text, or the message of the refusal.
using TRead = std::function<QString(const TPage&)>;

// Each helper only captures its arguments and returns a reader, so the read happens later inside
// the loop's try block, where a refusal becomes the result text.
TRead Int(const char* name, std::int64_t min = kIntMin, std::int64_t max = kIntMax) {
  return [=](const TPage& p) { return QString::number(p.IntField(name, min, max)); };
}
TRead Amount(const char* name) {
  // Two decimals, so "1 234,567" comes out as "1234.57".
  return [=](const TPage& p) { return QString::number(p.AmountField(name), 'f', 2); };
}
TRead Digits(const char* name, int min, int max) {
  return [=](const TPage& p) { return QString::fromStdString(p.DigitsField(name, min, max)); };
}
TRead Number(const char* name, ENumberFormat format = ENumberFormat::Point, double min = kNoLimitBelow,
             double max = kNoLimitAbove) {
  return [=](const TPage& p) { return QString::number(p.NumberField(name, format, min, max)); };
}
TRead Hex(const char* name) {
  return [=](const TPage& p) {
    QString out;
    // Each byte becomes two uppercase hex digits: "01 02\nff" gives "0102FF".
    for (std::uint8_t byte : p.HexField(name)) out += QString::asprintf("%02X", byte);
    return out;
  };
}

TEST(FieldReaders, ReadGoodValuesAndRefuseBadOnesNamingTheField) {
  SetLanguage("ru");
  // With the C locale as default, System format reads the same way on any machine; the second test
  // switches to Russian to show the difference.
  QLocale::setDefault(QLocale::c());
  TFieldsPage page;
  const struct {
    const char* field;
    const char* text;
    TRead read;
    QString result;  // the value, or the message of the refusal
  } cases[] = {
      {"edtNumber", " 42 ", Int("edtNumber", 0, kUInt32Max), "42"},
      {"edtNumber", "+7", Int("edtNumber"), "7"},
      {"edtNumber", "-5", Int("edtNumber"), "-5"},
      {"edtNumber", "4294967295", Int("edtNumber", 0, kUInt32Max), "4294967295"},
      {"edtNumber", "", Int("edtNumber"), "Поле «Номер ФД»: не заполнено"},
      {"edtNumber", "1.5", Int("edtNumber"), "Поле «Номер ФД»: нужно целое число"},
      {"edtNumber", "99999999999999999999", Int("edtNumber"), "Поле «Номер ФД»: нужно целое число"},
      {"edtNumber", "-1", Int("edtNumber", 0, kUInt32Max), "Поле «Номер ФД»: нужно значение от 0 до 4294967295"},
      {"edtNumber", "4294967296", Int("edtNumber", 0, kUInt32Max),
       "Поле «Номер ФД»: нужно значение от 0 до 4294967295"},

      {"edtPrice", "1 234,567", Amount("edtPrice"), "1234.57"},
      {"edtPrice", "10995116277", Amount("edtPrice"), "10995116277.00"},
      {"edtPrice", "-500", Amount("edtPrice"), "Поле «Цена»: нужно значение от 0 до 10995116277"},
      {"edtPrice", "10995116277.01", Amount("edtPrice"), "Поле «Цена»: нужно значение от 0 до 10995116277"},
      {"edtPrice", "12р", Amount("edtPrice"), "Поле «Цена»: нужно число"},
      {"edtPrice", " ", Amount("edtPrice"), "Поле «Цена»: не заполнено"},
      {"edtPrice", "2.5", Number("edtPrice"), "2.5"},
      {"edtPrice", "2,5", Number("edtPrice"), "Поле «Цена»: нужно число"},
      {"edtPrice", "inf", Number("edtPrice"), "Поле «Цена»: нужно число"},
      {"edtPrice", "-1", Number("edtPrice", ENumberFormat::System, 0, 10995116277.0),
       "Поле «Цена»: нужно значение от 0 до 10995116277"},

      {"edtINN", "771234567890", Digits("edtINN", 12, 12), "771234567890"},
      {"edtINN", "7712345678", Digits("edtINN", 12, 12), "Поле «ИНН»: нужно ровно 12 цифр"},
      {"edtINN", "77123456789.", Digits("edtINN", 12, 12), "Поле «ИНН»: нужны только цифры"},
      {"edtINN", "١٢", Digits("edtINN", 1, 16), "Поле «ИНН»: нужны только цифры"},  // digits, but not ASCII
      {"edtINN", "12345678901234567", Digits("edtINN", 1, 16), "Поле «ИНН»: нужно от 1 до 16 цифр"},
      {"edtINN", "", Digits("edtINN", 1, 16), "Поле «ИНН»: не заполнено"},

      {"memData", "01 02\nff", Hex("memData"), "0102FF"},
      {"memData", "", Hex("memData"), ""},
      {"memData", "0g", Hex("memData"), "Поле «Данные TLV»: нужны байты в шестнадцатеричном виде"},

      {"edtTimeout", "x", Int("edtTimeout"), "Поле «Timeout»: нужно целое число"},
      {"edtBare", "x", Int("edtBare"), "Поле «edtBare»: нужно целое число"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
    // A field is either a line edit or a plain text edit, so the text is set through whichever
    // cast succeeds.
    QWidget* control = FieldControl(&page, c.field);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(QString::fromUtf8(c.text));
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) memo->setPlainText(QString::fromUtf8(c.text));
    QString result;
    try {
      result = c.read(page);
    } catch (const std::runtime_error& e) {
      result = QString::fromStdString(e.what());
    }
    EXPECT_EQ(result.toStdString(), c.result.toStdString());
  }
  EXPECT_THROW(page.IntField("edtMissing"), std::logic_error) << "a misspelt name is a programming error";
}

TEST(FieldReaders, SystemFormatAndTheEnglishCatalogue) {
  TFieldsPage page;
  // A Russian locale makes the comma the decimal mark, so System format accepts "2,5", which Point
  // format refuses in the first test.
  QLocale::setDefault(QLocale(QLocale::Russian));
  FieldControl(&page, "edtPrice")->setProperty("text", "2,5");
  EXPECT_DOUBLE_EQ(page.NumberField("edtPrice", ENumberFormat::System), 2.5);

  // In English the message is translated but the label keeps its Russian text and gets typographic
  // quotes.
  SetTextDomain("ZelvoxTst");
  SetLanguage("en");
  FieldControl(&page, "edtPrice")->setProperty("text", "-1");
  try {
    page.AmountField("edtPrice");
    ADD_FAILURE() << "a negative amount was read";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Field “Цена”: a value from 0 to 10995116277 is needed");
  }
  // The globals the first test relies on are set back for any test that runs later in the same
  // process.
  SetLanguage("ru");
  QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace zel::tb
