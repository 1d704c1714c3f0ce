#pragma once
// The fiscal register driver for C++ (C++17 or later): zelvox::TZelvox with
// one accessor pair per property (get_Name / put_Name) and one function per
// method, over the C interface of zelvox.h, so programs keep working across
// library updates.
//
// A method returns its result code (0 success, above 0 the register's error,
// below 0 the driver's), as a register's refusal is an answer, not a fault of
// the program. A property accessor that fails (a value the property cannot
// take, a read-only property, a moved-from driver) throws zelvox::TError with
// the code and its text. The class is movable, not copyable.
//
//   zelvox::TZelvox driver;
//   driver.put_ConnectionType(6);
//   driver.put_IPAddress("127.0.0.1");
//   driver.put_TCPPort(7000);
//   if (driver.GetECRStatus() == 0) std::cout << driver.get_ECRModeDescription() << "\n";
#if !defined(__cplusplus) || __cplusplus < 201703L
#error "zelvox/Zelvox.hpp needs C++17 or later"
#endif
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "zelvox/zelvox.h"

namespace zelvox {

// A failed property access or call: the code (a ZELVOX_E_ code or a result
// code) and its text.
class TError : public std::runtime_error {
 public:
  TError(int code, const std::string& text) : std::runtime_error(text), FCode(code) {}
  int Code() const noexcept { return FCode; }

 private:
  int FCode;
};

class TZelvox {
 public:
  TZelvox() : FDriver(zelvox_new()) {
    if (!FDriver) throw std::bad_alloc();
  }
  ~TZelvox() { zelvox_free(FDriver); }
  TZelvox(const TZelvox&) = delete;
  TZelvox& operator=(const TZelvox&) = delete;
  // A moved-from driver holds none: its accessors throw, its calls return ZELVOX_E_ARGUMENT.
  TZelvox(TZelvox&& other) noexcept : FDriver(other.FDriver) { other.FDriver = nullptr; }
  TZelvox& operator=(TZelvox&& other) noexcept {
    if (this != &other) {
      zelvox_free(FDriver);
      FDriver = other.FDriver;
      other.FDriver = nullptr;
    }
    return *this;
  }

  // The calling thread's last call on this driver (see zelvox.h on threads).
  int LastResultCode() const { return zelvox_result_code(FDriver); }
  std::string LastResultText() const {
    std::string text;
    const int size = zelvox_result_text(FDriver, nullptr, 0);
    if (size > 0) {
      text.resize(static_cast<std::size_t>(size) + 1);
      zelvox_result_text(FDriver, text.data(), text.size());
      text.resize(static_cast<std::size_t>(size));
    }
    return text;
  }
  // Raises TError for a result code other than 0, with the call's text:
  // driver.Check(driver.GetECRStatus()).
  void Check(int code) const {
    if (code != 0) throw TError(code, LastResultCode() == code ? LastResultText() : zelvox_strerror(code));
  }

  // By name (any letter case), as in zelvox.h; these report failure by their result.
  int Call(const std::string& method) { return zelvox_call(FDriver, method.c_str()); }
  bool SetPropertyText(const std::string& name, const std::string& value) {
    return zelvox_set(FDriver, name.c_str(), value.c_str()) == ZELVOX_OK;
  }
  bool GetPropertyText(const std::string& name, std::string& value) const {
    const int size = zelvox_get(FDriver, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size) + 1);
    zelvox_get(FDriver, name.c_str(), value.data(), value.size());
    value.resize(static_cast<std::size_t>(size));
    return true;
  }

  // Typed accessors, one pair per property; a failure throws TError.
#define ZELVOX_ACCESSOR_Int(n) \
  std::int64_t get_##n() const { return GetInt(#n); } \
  void put_##n(std::int64_t v) { Raise(zelvox_set_int(FDriver, #n, v)); }
#define ZELVOX_ACCESSOR_Variant(n) ZELVOX_ACCESSOR_Int(n)
#define ZELVOX_ACCESSOR_Bool(n) \
  bool get_##n() const { return GetInt(#n) != 0; } \
  void put_##n(bool v) { Raise(zelvox_set_int(FDriver, #n, v ? 1 : 0)); }
#define ZELVOX_ACCESSOR_Double(n) \
  double get_##n() const { return GetDouble(#n); } \
  void put_##n(double v) { Raise(zelvox_set_double(FDriver, #n, v)); }
#define ZELVOX_ACCESSOR_Currency(n) ZELVOX_ACCESSOR_Double(n)
#define ZELVOX_ACCESSOR_DateTime(n) ZELVOX_ACCESSOR_Double(n)
#define ZELVOX_ACCESSOR_String(n) \
  std::string get_##n() const { return GetText(#n); } \
  void put_##n(const std::string& v) { Raise(zelvox_set(FDriver, #n, v.c_str())); }
#define ZELVOX_ACCESSOR_Bytes(n) ZELVOX_ACCESSOR_String(n)
#define ZEL_PROPERTY(type, name, def) ZELVOX_ACCESSOR_##type(name)
#include "zelvox/Properties.def"
#undef ZEL_PROPERTY
#undef ZELVOX_ACCESSOR_Int
#undef ZELVOX_ACCESSOR_Variant
#undef ZELVOX_ACCESSOR_Bool
#undef ZELVOX_ACCESSOR_Double
#undef ZELVOX_ACCESSOR_Currency
#undef ZELVOX_ACCESSOR_DateTime
#undef ZELVOX_ACCESSOR_String
#undef ZELVOX_ACCESSOR_Bytes

  // The methods; each returns the result code (0 = success).
#define ZEL_METHOD(name, area) \
  int name() { return Call(#name); }
#include "zelvox/Methods.def"
#undef ZEL_METHOD

 private:
  static void Raise(int rc) {
    if (rc < 0) throw TError(rc, zelvox_strerror(rc));
  }
  std::int64_t GetInt(const char* name) const {
    std::int64_t v = 0;
    Raise(zelvox_get_int(FDriver, name, &v));
    return v;
  }
  double GetDouble(const char* name) const {
    double v = 0;
    Raise(zelvox_get_double(FDriver, name, &v));
    return v;
  }
  std::string GetText(const char* name) const {
    std::string v;
    if (!GetPropertyText(name, v)) Raise(zelvox_get(FDriver, name, nullptr, 0));
    return v;
  }

  zelvox_driver* FDriver;
};

}  // namespace zelvox
