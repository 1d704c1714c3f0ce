// The C interface: a thin layer over TZelvox that keeps exceptions and C++
// types on this side.
#include "driver/api/zelvox/zelvox.h"

#include <cstring>
#include <new>
#include <string>

#include "driver/Zelvox.h"

struct zelvox_driver {
  zel::TZelvox Driver;
};

namespace {

// Runs body and maps an escaping exception to a code.
template <class F>
int Guarded(F body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ZELVOX_E_INTERNAL;
  } catch (...) {
    return ZELVOX_E_INTERNAL;
  }
}

int CopyOut(const std::string& text, char* buffer, std::size_t size) {
  if (!buffer && size) return ZELVOX_E_ARGUMENT;
  if (size) {
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<int>(text.size());
}

// ZELVOX_E_NAME for an unknown property, else the outcome of set.
template <class F>
int SetChecked(zelvox_driver* driver, const char* name, F set) {
  if (!driver || !name) return ZELVOX_E_ARGUMENT;
  return Guarded([&] {
    zel::TPropId id;
    if (!zel::FindProperty(name, id)) return ZELVOX_E_NAME;
    return set() ? ZELVOX_OK : ZELVOX_E_VALUE;
  });
}

int GetValue(const zelvox_driver* driver, const char* name, zel::TPropValue& value) {
  if (!driver || !name) return ZELVOX_E_ARGUMENT;
  return driver->Driver.GetProperty(name, value) ? ZELVOX_OK : ZELVOX_E_NAME;
}

bool IsInteger(zel::TPropType kind) {
  return kind == zel::TPropType::Int || kind == zel::TPropType::Bool || kind == zel::TPropType::Variant;
}

bool IsText(zel::TPropType kind) { return kind == zel::TPropType::String || kind == zel::TPropType::Bytes; }

// A number property as T; a text property is refused.
template <typename T>
int GetNumber(const zelvox_driver* driver, const char* name, T* value) {
  if (!value) return ZELVOX_E_ARGUMENT;
  return Guarded([&] {
    zel::TPropValue v;
    if (const int rc = GetValue(driver, name, v); rc != ZELVOX_OK) return rc;
    if (IsText(v.Kind)) return ZELVOX_E_VALUE;
    *value = IsInteger(v.Kind) ? static_cast<T>(v.Int) : static_cast<T>(v.Real);
    return ZELVOX_OK;
  });
}

}  // namespace

extern "C" {

const char* zelvox_version(void) { return ZEL_VERSION; }

zelvox_driver* zelvox_new(void) {
  try {
    return new zelvox_driver;
  } catch (...) {
    return nullptr;
  }
}

void zelvox_free(zelvox_driver* driver) {
  if (!driver) return;
  try {
    driver->Driver.Disconnect();
  } catch (...) {
  }
  delete driver;
}

int zelvox_set(zelvox_driver* driver, const char* name, const char* value) {
  if (!value) return ZELVOX_E_ARGUMENT;
  return SetChecked(driver, name, [&] { return driver->Driver.SetPropertyText(name, value); });
}

int zelvox_set_int(zelvox_driver* driver, const char* name, int64_t value) {
  return SetChecked(driver, name, [&] {
    zel::TPropValue v;
    v.Kind = zel::TPropType::Int;
    v.Int = value;
    return driver->Driver.SetProperty(name, v);
  });
}

int zelvox_set_double(zelvox_driver* driver, const char* name, double value) {
  return SetChecked(driver, name, [&] {
    zel::TPropValue v;
    v.Kind = zel::TPropType::Double;
    v.Real = value;
    return driver->Driver.SetProperty(name, v);
  });
}

int zelvox_get(const zelvox_driver* driver, const char* name, char* buffer, size_t size) {
  if (!driver || !name) return ZELVOX_E_ARGUMENT;
  return Guarded([&] {
    std::string text;
    if (!driver->Driver.GetPropertyText(name, text)) return ZELVOX_E_NAME;
    return CopyOut(text, buffer, size);
  });
}

int zelvox_get_int(const zelvox_driver* driver, const char* name, int64_t* value) {
  return GetNumber(driver, name, value);
}

int zelvox_get_double(const zelvox_driver* driver, const char* name, double* value) {
  return GetNumber(driver, name, value);
}

int zelvox_call(zelvox_driver* driver, const char* method) {
  if (!driver || !method) return ZELVOX_E_ARGUMENT;
  return Guarded([&] { return driver->Driver.Call(method); });
}

int zelvox_result_code(const zelvox_driver* driver) {
  if (!driver) return ZELVOX_E_ARGUMENT;
  return static_cast<int>(driver->Driver.get_ResultCode());
}

int zelvox_result_text(const zelvox_driver* driver, char* buffer, size_t size) {
  return zelvox_get(driver, "ResultCodeDescription", buffer, size);
}

}  // extern "C"
