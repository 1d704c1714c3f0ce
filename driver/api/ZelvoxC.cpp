// The C interface: a thin layer over TZelvox that keeps exceptions and C++
// types on this side, and keeps each thread's last result on a handle apart
// from the other threads'.
#include "driver/api/zelvox/zelvox.h"

#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>

#include "catalogue/ErrorCodes.h"
#include "common/Translate.h"
#include "driver/Zelvox.h"

namespace {

struct TResult {
  int Code = 0;
  std::string Text;
};

}  // namespace

struct zelvox_driver {
  zel::TZelvox Driver;
  // The last result of each thread that called on this handle; its own lock,
  // so reading a result never waits for another thread's call.
  mutable std::mutex ResultsLock;
  mutable std::unordered_map<std::thread::id, TResult> Results;

  // Runs a call under the driver's lock and keeps its result for this thread.
  template <class F>
  TResult Record(F call) {
    TResult result;
    {
      auto lock = Driver.ScopedLock();
      call();
      result.Code = static_cast<int>(Driver.get_ResultCode());
      result.Text = Driver.get_ResultCodeDescription();
    }
    std::lock_guard lock(ResultsLock);
    Results[std::this_thread::get_id()] = result;
    return result;
  }

  // This thread's last result; the handle's when this thread made no call yet.
  TResult LastResult() const {
    {
      std::lock_guard lock(ResultsLock);
      if (const auto it = Results.find(std::this_thread::get_id()); it != Results.end()) return it->second;
    }
    auto lock = Driver.ScopedLock();
    return {static_cast<int>(Driver.get_ResultCode()), Driver.get_ResultCodeDescription()};
  }
};

namespace {

// Runs body and maps an escaping exception to a code.
template <class F>
int Guarded(F body) noexcept {
  try {
    return body();
  } catch (...) {
    return ZELVOX_E_INTERNAL;
  }
}

// At most size - 1 bytes of text and a NUL; a cut never splits a UTF-8
// character. Returns the full length, as snprintf does.
int CopyOut(const std::string& text, char* buffer, std::size_t size) {
  if (!buffer && size) return ZELVOX_E_ARGUMENT;
  if (size) {
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    if (n < text.size())
      while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<int>(text.size());
}

// ZELVOX_E_NAME for an unknown property, else the outcome of set. Setting
// Connected opens or closes the link, a call with a result of its own.
template <class F>
int SetChecked(zelvox_driver* driver, const char* name, F set) {
  if (!driver || !name) return ZELVOX_E_ARGUMENT;
  return Guarded([&] {
    zel::TPropId id;
    if (!zel::FindProperty(name, id)) return ZELVOX_E_NAME;
    if (id != zel::TPropId::Connected) return set() ? ZELVOX_OK : ZELVOX_E_VALUE;
    bool done = false;
    driver->Record([&] { done = set(); });
    return done ? ZELVOX_OK : ZELVOX_E_VALUE;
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

// Untranslated text of a code of this interface or of the driver.
const char* CodeText(int code) {
  switch (code) {
    case ZELVOX_E_NAME: return "Неизвестное свойство";
    case ZELVOX_E_VALUE: return "Значение не подходит свойству или свойство только для чтения";
    case ZELVOX_E_ARGUMENT: return "Пустой указатель в аргументах";
    case ZELVOX_E_INTERNAL: return "Внутренняя ошибка библиотеки";
    default: return zel::ErrorText(code);
  }
}

}  // namespace

extern "C" {

const char* zelvox_version(void) { return ZEL_VERSION; }

unsigned long zelvox_version_number(void) { return ZELVOX_VERSION_NUMBER; }

const char* zelvox_strerror(int code) {
  // Each distinct text is kept for the life of the process (a few hundred
  // codes in a language or two), so the pointer never goes stale.
  static std::mutex lock;
  static std::set<std::string> texts;
  try {
    std::string text = zel::LibTr(CodeText(code));
    std::lock_guard guard(lock);
    return texts.insert(std::move(text)).first->c_str();
  } catch (...) {
    return "";
  }
}

zelvox_driver* zelvox_new(void) {
  try {
    // Every text of the library, its helpers' too, comes from the library's
    // own catalogue: a program's catalogue (installed or not) has no say.
    static std::once_flag domain;
    std::call_once(domain, [] { zel::SetTextDomain(zel::kLibraryDomain); });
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
  return Guarded([&] { return driver->Record([&] { driver->Driver.Call(method); }).Code; });
}

int zelvox_call_result(zelvox_driver* driver, const char* method, char* buffer, size_t size) {
  if (!driver || !method || (!buffer && size)) return ZELVOX_E_ARGUMENT;
  return Guarded([&] {
    const TResult result = driver->Record([&] { driver->Driver.Call(method); });
    CopyOut(result.Text, buffer, size);
    return result.Code;
  });
}

int zelvox_result_code(const zelvox_driver* driver) {
  if (!driver) return ZELVOX_E_ARGUMENT;
  return Guarded([&] { return driver->LastResult().Code; });
}

int zelvox_result_text(const zelvox_driver* driver, char* buffer, size_t size) {
  if (!driver) return ZELVOX_E_ARGUMENT;
  return Guarded([&] { return CopyOut(driver->LastResult().Text, buffer, size); });
}

}  // extern "C"
