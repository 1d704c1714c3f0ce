#pragma once
// TZelvox: the fiscal register driver. Set input properties, call a method,
// read output properties. Every method returns a result code (0 = success)
// and leaves it in ResultCode / ResultCodeDescription, with the bytes of the
// last exchange in ECRInput / ECROutput (hex text). The link opens on the
// first call that needs the device and stays open until Disconnect (or
// Connected := false). One instance may be used from several threads: method
// calls run one at a time, each whole under the instance's call lock; property
// reads and writes never wait for a call, and see a call's outputs only once
// it is over. A call works with the inputs as they stood when it started.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "driver/MethodTable.h"
#include "driver/PropertyTable.h"
#include "driver/Transport.h"
#include "catalogue/Commands.h"  // the command rows and register facts programs use with the driver

namespace zel {

class TDriverCore;

class TZelvox {
 public:
  TZelvox();
  ~TZelvox();
  TZelvox(const TZelvox&) = delete;
  TZelvox& operator=(const TZelvox&) = delete;

  // Typed accessors, one pair per property: get_Name() / put_Name(value).
#define ZEL_ACCESSOR_Int(n) \
  std::int64_t get_##n() const { return GetI(TPropId::n); } \
  void put_##n(std::int64_t v) { PutI(TPropId::n, v); }
#define ZEL_ACCESSOR_Bool(n) \
  bool get_##n() const { return GetI(TPropId::n) != 0; } \
  void put_##n(bool v) { PutI(TPropId::n, v ? 1 : 0); }
#define ZEL_ACCESSOR_Real(n) \
  double get_##n() const { return GetR(TPropId::n); } \
  void put_##n(double v) { PutR(TPropId::n, v); }
#define ZEL_ACCESSOR_Currency(n) ZEL_ACCESSOR_Real(n)
#define ZEL_ACCESSOR_Double(n) ZEL_ACCESSOR_Real(n)
#define ZEL_ACCESSOR_DateTime(n) ZEL_ACCESSOR_Real(n)
#define ZEL_ACCESSOR_String(n) \
  std::string get_##n() const { return GetS(TPropId::n); } \
  void put_##n(const std::string& v) { PutS(TPropId::n, v); }
#define ZEL_ACCESSOR_Bytes(n) ZEL_ACCESSOR_String(n)
#define ZEL_ACCESSOR_Variant(n) \
  TPropValue get_##n() const { return GetV(TPropId::n); } \
  void put_##n(std::int64_t v) { PutI(TPropId::n, v); }
#define ZEL_PROPERTY(type, name, def) ZEL_ACCESSOR_##type(name)
#include "driver/Properties.def"
#undef ZEL_PROPERTY

  // The methods, one per name of Methods.def.
#define ZEL_METHOD(name, area) \
  int name() { return Invoke(TMethodId::name); }
#include "driver/Methods.def"
#undef ZEL_METHOD

  int Invoke(TMethodId id);
  int Call(const std::string& method);  // by name (any letter case); unknown gives -13
  // A method is real when it has code of its own or a catalogue command; the
  // others answer -7 "not supported".
  static bool IsReal(TMethodId id);

  // By-name access for the CLI and the GUI binding (any letter case).
  bool GetProperty(const std::string& name, TPropValue& value) const;
  bool GetPropertyText(const std::string& name, std::string& text) const;
  // False for an unknown or read-only property, or a value its type cannot take.
  bool SetPropertyText(const std::string& name, const std::string& text);
  // Takes the value's Kind: numbers convert between the numeric types, texts
  // are parsed as by SetPropertyText.
  bool SetProperty(const std::string& name, const TPropValue& value);

  // Routes the link to a device in this process instead of ConnectionType;
  // an empty function restores the normal transports. Closes an open link.
  void SetInProcessDevice(TCallbackTransport::TDevice device);

  // Holds the instance's call lock so that a caller's whole sequence of
  // property writes, calls and reads runs without another thread's calls in
  // between (another thread's property writes may still come in between).
  std::unique_lock<std::recursive_mutex> ScopedLock() const;

  // Puts back the result of an earlier call, for a program whose walk through
  // the receipt database failed and that ended the printout with another call since.
  void RestoreResult(int code, const std::string& text);

 private:
  // Locked property access behind the accessors.
  std::int64_t GetI(TPropId id) const;
  double GetR(TPropId id) const;
  std::string GetS(TPropId id) const;
  TPropValue GetV(TPropId id) const;
  void PutI(TPropId id, std::int64_t v);
  void PutR(TPropId id, double v);
  void PutS(TPropId id, const std::string& v);

  // Everything the instance holds; the methods' handlers work on it.
  std::unique_ptr<TDriverCore> FCore;
};

}  // namespace zel
