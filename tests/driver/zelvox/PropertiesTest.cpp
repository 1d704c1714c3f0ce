/*
 * Checks the driver's property and method catalogues against its by-name access. Every declared
 * property must be readable by name and found at its own index whatever the letter case. Text
 * forms must round-trip per type and reject bad text, and values of one kind must convert into
 * properties of another kind. The typed accessors must share the by-name store, catalogue command
 * fields and bit fields must all name properties, and unknown or unsupported methods must answer
 * their own result codes. Each test builds its own TZelvox, so no state carries between tests.
 */
#include <gtest/gtest.h>

#include <set>

#include <cctype>
#include <cstring>

#include "driver/MethodTable.h"
#include "driver/Zelvox.h"
#include "catalogue/Commands.h"

namespace zel {
namespace {

TEST(Properties, EveryDeclaredNameIsReachableByNameAndTyped) {
  // These counts pin the catalogue sizes, so adding or removing any property or method definition
  // must update them.
  EXPECT_EQ(PropertyDefs().size(), 397u);
  EXPECT_EQ(MethodDefs().size(), 242u);
  TZelvox drv;
  TPropId id;
  for (std::size_t i = 0; i < PropertyDefs().size(); ++i) {
    const char* name = PropertyDefs()[i].Name;
    TPropValue v;
    EXPECT_TRUE(drv.GetProperty(name, v)) << name;
    std::string upper = name;
    // The cast to unsigned char before std::toupper keeps bytes above 127 from being passed as
    // negative values, which would be undefined.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Upper-casing each name checks case-insensitive lookup. Comparing with i requires TPropId
    // values to follow the order of PropertyDefs exactly.
    EXPECT_TRUE(FindProperty(upper, id) && id == static_cast<TPropId>(i)) << name;  // each name finds its own row
  }
  ASSERT_TRUE(FindProperty("ecrmode", id));  // automation names ignore letter case
  EXPECT_EQ(id, TPropId::ECRMode);
  EXPECT_FALSE(FindProperty("NoSuchProperty", id));
  // These exact strings, spelling included, must resolve, so renaming any of these method
  // definitions breaks this check.
  for (const char* name : {"FNAcceptMakringCode", "DampRequest", "OpenNonfiscalDocument", "CloseNonFiscalDocument"}) {
    TMethodId m;
    EXPECT_TRUE(FindMethod(name, m)) << name;
  }
}

TEST(Properties, TextFormsRoundTripPerType) {
  struct Case {
    const char* Name;
    const char* In;
    const char* Out;
  };
  // Out is the normalised text: a comma is taken as the decimal point, a bool reads back as 1, and
  // hex is regrouped in upper case. A date gains a zero time, a time gains the date 30.12.1899,
  // and 0.12345 rounds up to 0.1235.
  const Case cases[] = {
      {"ECRMode", "8", "8"},
      {"ReceiptRibbonIsPresent", "true", "1"},
      {"Summ1", "12,5", "12.5"},
      {"Summ1", "0.12345", "0.1235"},  // Currency keeps four decimals
      {"BatteryVoltage", "3.3", "3.3"},
      {"Date", "29.02.2024", "29.02.2024 00:00:00"},
      {"Time", "23:59:58", "30.12.1899 23:59:58"},
      {"StringForPrinting", "Чек №1", "Чек №1"},
      {"TLVData", "0102 ff", "01 02 FF"},
      {"ModelParamValue", "true", "1"},
  };
  TZelvox drv;
  for (const auto& c : cases) {
    // Summ1 appears twice, so the trace names the property on every failure.
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(drv.SetPropertyText(c.Name, c.In));
    std::string out;
    ASSERT_TRUE(drv.GetPropertyText(c.Name, out));
    EXPECT_EQ(out, c.Out);
  }
  // Each pair must be refused: trailing junk, a non-number, the nonexistent 31 February, a non-hex
  // digit, an unknown name and a read-only property.
  const std::pair<const char*, const char*> bad[] = {
      {"ECRMode", "8x"}, {"Summ1", "abc"}, {"Date", "31.02.2024"}, {"TLVData", "0g"}, {"NoSuch", "1"},
      {"DriverBuild", "1"},  // read-only
  };
  for (const auto& [name, text] : bad) EXPECT_FALSE(drv.SetPropertyText(name, text)) << name << "=" << text;
}

TEST(Properties, ValuesSetByNameConvertBetweenKinds) {
  TZelvox drv;
  TPropValue v;
  v.Kind = TPropType::Double;
  v.Real = 12.345;
  ASSERT_TRUE(drv.SetProperty("Summ2", v));
  EXPECT_DOUBLE_EQ(drv.get_Summ2(), 12.345);
  ASSERT_TRUE(drv.SetProperty("TableNumber", v));  // a number into an integer drops the fraction
  EXPECT_EQ(drv.get_TableNumber(), 12);
  v.Kind = TPropType::String;
  v.Text = "17";
  ASSERT_TRUE(drv.SetProperty("FieldNumber", v));
  EXPECT_EQ(drv.get_FieldNumber(), 17);
  v.Text = "seventeen";
  // Text that does not read as an integer is refused.
  EXPECT_FALSE(drv.SetProperty("FieldNumber", v));
  v.Kind = TPropType::Bool;
  v.Int = 1;
  ASSERT_TRUE(drv.SetProperty("ModelParamValue", v));
  // ModelParamValue keeps the Bool kind that was set instead of converting to a fixed type.
  EXPECT_EQ(drv.get_ModelParamValue().Kind, TPropType::Bool);
  ASSERT_TRUE(drv.SetProperty("UseJournalRibbon", v));
  EXPECT_TRUE(drv.get_UseJournalRibbon());
  // A bool cannot go into the hex TLVData property, and DriverVersion is read-only.
  EXPECT_FALSE(drv.SetProperty("TLVData", v));
  EXPECT_FALSE(drv.SetProperty("DriverVersion", v));
}

TEST(Properties, TypedAccessorsShareTheStoreAndVersionIsFixed) {
  TZelvox drv;
  drv.put_TableNumber(18);
  std::string text;
  // The text read by name shows the value stored by the typed setter, so both paths reach one
  // store.
  drv.GetPropertyText("TableNumber", text);
  EXPECT_EQ(text, "18");
  drv.put_Summ1(99.99);
  EXPECT_DOUBLE_EQ(drv.get_Summ1(), 99.99);
  drv.put_DriverMajorVersion(1);  // ignored: read-only
  // The four version parts are fixed and also make up the DriverVersion text 4.13.0.594.
  EXPECT_EQ(drv.get_DriverMajorVersion(), 4);
  EXPECT_EQ(drv.get_DriverMinorVersion(), 13);
  EXPECT_EQ(drv.get_DriverRelease(), 0);
  EXPECT_EQ(drv.get_DriverBuild(), 594);
  EXPECT_EQ(drv.get_DriverVersion(), "4.13.0.594");
  // A fresh driver starts with password 30.
  EXPECT_EQ(drv.get_Password(), 30);
}

// Every field a command carries must be a property (or one of the few raw
// fields the driver fills itself), and every command must back a declared
// method (or be one step of a method the driver runs in several commands).
TEST(Properties, CatalogueNamesMatchTheDriver) {
  // Fields the driver fills itself, which need not be properties.
  const char* raw[] = {"FieldValue", "PrintFlags", "DataSize", "DataCrc", "FontHash", "CodeAndTLV", "CodeLength",
                       "NotificationTime", "ItemCode", "ItemCodeData"};
  const std::set<std::string> steps = {"LoadFontBlock", "LoadFontEnd", "FirmwareBegin", "FirmwareBlock", "FirmwareEnd"};
  for (const auto& cmd : Commands()) {
    TMethodId m;
    EXPECT_TRUE(steps.count(cmd.Method) || FindMethod(cmd.Method, m)) << cmd.Method;
    for (const auto* list : {&cmd.Request, &cmd.Answer})
      for (const auto& f : *list) {
        TPropId p;
        // std::strcmp matches exact case here, while FindProperty ignores case.
        const bool isRaw = std::any_of(std::begin(raw), std::end(raw), [&](const char* r) { return !std::strcmp(r, f.Name); });
        EXPECT_TRUE(isRaw || FindProperty(f.Name, p)) << cmd.Method << "." << f.Name;
      }
  }
  // Each bit field must name an existing property as well.
  for (const auto& bit : BitFields()) {
    TPropId p;
    EXPECT_TRUE(FindProperty(bit.Property, p)) << bit.Property;
  }
}

TEST(Properties, UnknownAndUnsupportedMethodsAnswerOwnCodes) {
  TZelvox drv;
  // An unknown name gives -13 and also stores it in ResultCode.
  EXPECT_EQ(drv.Call("NoSuchMethod"), -13);
  EXPECT_EQ(drv.get_ResultCode(), -13);
  // When every declared method is real, nothing here is checked.
  for (std::size_t i = 0; i < MethodDefs().size(); ++i)  // the first method declared but not real yet, if any
    if (!TZelvox::IsReal(static_cast<TMethodId>(i))) {
      const std::string name = MethodDefs()[i].Name;
      EXPECT_EQ(drv.Call(name), -7);
      EXPECT_EQ(drv.get_ResultCodeDescription(), "Функция не поддерживается драйвером: " + name);
      break;
    }
  drv.put_ErrorCode(93);
  // ReadErrorDescription returns 0 and leaves ResultCodeDescription at the no-error text while
  // filling ErrorDescription for code 93.
  EXPECT_EQ(drv.ReadErrorDescription(), 0);
  EXPECT_EQ(drv.get_ErrorDescription(), "Таблица или поле не определены");
  EXPECT_EQ(drv.get_ResultCodeDescription(), "Ошибок нет");
}

}  // namespace
}  // namespace zel
