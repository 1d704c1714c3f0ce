// zelvox::TZelvox, the header-only C++ class of libzelvox: its generated
// accessors and methods reach the library through the C interface.
#include <gtest/gtest.h>

#include <zelvox/Zelvox.hpp>

// Values put through typed setters read back as text by name, and text set by name reads back
// through the typed getter, including the lowercase "baudrate". Unknown names make both text calls
// return false instead of throwing.
TEST(CppApi, TypedAccessorsAndNamesMeetTheSameProperties) {
  zelvox::TZelvox driver;
  driver.put_ComNumber(9);
  driver.put_IPAddress("192.0.2.7");
  driver.put_Price(3.25);
  driver.put_CutType(true);
  std::string text;
  ASSERT_TRUE(driver.GetPropertyText("ComNumber", text));
  EXPECT_EQ(text, "9");
  EXPECT_EQ(driver.get_IPAddress(), "192.0.2.7");
  EXPECT_DOUBLE_EQ(driver.get_Price(), 3.25);
  EXPECT_TRUE(driver.get_CutType());
  ASSERT_TRUE(driver.SetPropertyText("baudrate", "4"));
  EXPECT_EQ(driver.get_BaudRate(), 4);
  EXPECT_FALSE(driver.SetPropertyText("NoSuchProperty", "1"));
  EXPECT_FALSE(driver.GetPropertyText("NoSuchProperty", text));
  EXPECT_FALSE(driver.get_DriverVersion().empty());
}

TEST(CppApi, MethodsReturnTheResultCode) {
  zelvox::TZelvox driver;
  // An unknown method returns -13 and stays as the result code; no exception is thrown.
  EXPECT_EQ(driver.Call("NoSuchMethod"), -13);
  EXPECT_EQ(driver.get_ResultCode(), -13);
  driver.put_ConnectionType(6);
  driver.put_IPAddress("127.0.0.1");
  driver.put_TCPPort(1);  // nothing listens there
  const int code = driver.GetECRStatus();
  EXPECT_LT(code, 0);
  EXPECT_EQ(driver.get_ResultCode(), code);
  EXPECT_FALSE(driver.get_ResultCodeDescription().empty());
}

TEST(CppApi, FailedAccessThrowsWithCodeAndText) {
  zelvox::TZelvox driver;
  // codeOf runs one access and returns the code of the TError it threw, or 0 when it threw
  // nothing, so 0 means the setter took the value.
  const auto codeOf = [](auto&& access) {
    try {
      access();
    } catch (const zelvox::TError& e) {
      EXPECT_STRNE(e.what(), "");
      return e.Code();
    }
    return 0;
  };
  EXPECT_EQ(codeOf([&] { driver.put_DriverVersion("1.0"); }), ZELVOX_E_VALUE);  // read-only
  EXPECT_EQ(codeOf([&] { driver.put_Quantity(1.5); }), 0);
  // A failed call is a result, not an exception, until the program asks for one.
  const int code = driver.Call("NoSuchMethod");
  EXPECT_EQ(code, -13);
  try {
    // Check turns a failing code into a TError with that code and a text that names the failed
    // method; Check(0) does not throw.
    driver.Check(code);
    ADD_FAILURE() << "Check(-13) did not throw";
  } catch (const zelvox::TError& e) {
    EXPECT_EQ(e.Code(), -13);
    EXPECT_NE(std::string(e.what()).find("NoSuchMethod"), std::string::npos);
  }
  EXPECT_NO_THROW(driver.Check(0));
}

TEST(CppApi, MovesKeepTheDriverAndEmptyTheSource) {
  zelvox::TZelvox first;
  first.put_ComNumber(4);
  zelvox::TZelvox second(std::move(first));
  EXPECT_EQ(second.get_ComNumber(), 4);
  zelvox::TZelvox third;
  third = std::move(second);
  EXPECT_EQ(third.get_ComNumber(), 4);
  // After a move the source holds no driver: typed getters throw, Call returns ZELVOX_E_ARGUMENT
  // and GetPropertyText returns false.
  EXPECT_THROW(second.get_ComNumber(), zelvox::TError);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(second.Call("GetECRStatus"), ZELVOX_E_ARGUMENT);
  std::string text;
  EXPECT_FALSE(second.GetPropertyText("ComNumber", text));
}
