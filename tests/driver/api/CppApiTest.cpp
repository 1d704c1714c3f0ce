// zelvox::TZelvox, the header-only C++ class of libzelvox: its generated
// accessors and methods reach the library through the C interface.
#include <gtest/gtest.h>

#include <zelvox/Zelvox.hpp>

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
