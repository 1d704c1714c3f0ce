/*
 * Routes property access and method calls through the driver core. Property reads and writes run a
 * lambda on the property store through the core's Shared. Writes to read-only properties are
 * dropped without an error. Connected is never stored: writing it becomes a Connect or Disconnect
 * call. The by-name functions resolve names with FindProperty and FindMethod, then go through the
 * same typed paths.
 */
#include "driver/Zelvox.h"

#include "common/Translate.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"
#include "catalogue/ErrorCodes.h"

namespace zel {

// The core receives this instance, so its handlers can reach the driver they belong to.
TZelvox::TZelvox() : FCore(std::make_unique<TDriverCore>(*this)) {}

// Defined here, where TDriverCore is complete, because unique_ptr needs a complete type to destroy
// it.
TZelvox::~TZelvox() = default;

// ---- properties -------------------------------------------------------------

std::int64_t TZelvox::GetI(TPropId id) const {
  return FCore->Shared([&](const TPropertyStore& p) { return p.GetInt(id); });
}

double TZelvox::GetR(TPropId id) const {
  return FCore->Shared([&](const TPropertyStore& p) { return p.GetReal(id); });
}

std::string TZelvox::GetS(TPropId id) const {
  return FCore->Shared([&](const TPropertyStore& p) { return p.GetText(id); });
}

TPropValue TZelvox::GetV(TPropId id) const {
  return FCore->Shared([&](const TPropertyStore& p) { return p.Get(id); });
}

void TZelvox::PutI(TPropId id, std::int64_t v) {
  if (IsReadOnly(id)) return;
  if (id == TPropId::Connected) {
    // Connecting or disconnecting is a call of its own, with its result.
    Invoke(v ? TMethodId::Connect : TMethodId::Disconnect);
    return;
  }
  FCore->Shared([&](TPropertyStore& p) { p.SetInt(id, v); });
}

void TZelvox::PutR(TPropId id, double v) {
  // Any nonzero real counts as true; 0.5, for example, leads to Connect.
  if (id == TPropId::Connected) return PutI(id, v != 0);
  if (!IsReadOnly(id)) FCore->Shared([&](TPropertyStore& p) { p.SetReal(id, v); });
}

void TZelvox::PutS(TPropId id, const std::string& v) {
  if (!IsReadOnly(id)) FCore->Shared([&](TPropertyStore& p) { p.SetText(id, v); });
}

bool TZelvox::GetProperty(const std::string& name, TPropValue& value) const {
  TPropId id;
  if (!FindProperty(name, id)) return false;
  value = GetV(id);
  return true;
}

bool TZelvox::GetPropertyText(const std::string& name, std::string& text) const {
  TPropId id;
  if (!FindProperty(name, id)) return false;
  text = FCore->Shared([&](const TPropertyStore& p) { return p.ToText(id); });
  return true;
}

bool TZelvox::SetPropertyText(const std::string& name, const std::string& text) {
  TPropId id;
  if (!FindProperty(name, id) || IsReadOnly(id)) return false;
  if (id == TPropId::Connected) {
    // Parses the text in a throwaway store, so it is checked as the property's type without being
    // kept. Text that does not parse returns false and makes no call.
    TPropertyStore probe;
    if (!probe.FromText(id, text)) return false;
    PutI(id, probe.GetInt(id));
    return true;
  }
  return FCore->Shared([&](TPropertyStore& p) { return p.FromText(id, text); });
}

bool TZelvox::SetProperty(const std::string& name, const TPropValue& value) {
  TPropId id;
  if (!FindProperty(name, id) || IsReadOnly(id)) return false;
  // Chooses the path by the incoming value's Kind. A numeric value is refused for a Bytes
  // property.
  const TPropType target = PropertyDef(id).Type;
  switch (value.Kind) {
    case TPropType::Int:
    case TPropType::Bool:
    case TPropType::Variant:
      if (target == TPropType::Bytes) return false;
      // Connected goes through PutI so that it opens or closes the link instead of storing a flag.
      if (value.Kind == TPropType::Bool && id != TPropId::Connected)
        FCore->Shared([&](TPropertyStore& p) { p.SetBool(id, value.Int != 0); });  // a Variant keeps it as a boolean
      else
        PutI(id, value.Int);
      return true;
    case TPropType::Currency:
    case TPropType::Double:
    case TPropType::DateTime:
      if (target == TPropType::Bytes) return false;
      PutR(id, value.Real);
      return true;
    case TPropType::String:
    case TPropType::Bytes:
      // Text is stored directly in a string or bytes property. For any other type it is parsed, so
      // "12" becomes an Int.
      if (target == TPropType::String || target == TPropType::Bytes) {
        FCore->Shared([&](TPropertyStore& p) { p.SetText(id, value.Text); });
        return true;
      }
      return SetPropertyText(name, value.Text);
  }
  return false;
}

// ---- calls ------------------------------------------------------------------

int TZelvox::Call(const std::string& method) {
  TMethodId id;
  if (!FindMethod(method, id)) {
    // An unknown name still records -13 as the core's result, so ResultCode reports it like any
    // failed call.
    const TDriverCore::TWork work(*FCore);
    FCore->SetResult(kNoSuchMethod, LibTr(ErrorText(kNoSuchMethod)) + ": " + method);
    return kNoSuchMethod;
  }
  return Invoke(id);
}

int TZelvox::Invoke(TMethodId id) { return FCore->Invoke(id); }

// Also true for a method without its own handler, as long as the catalogue has a command under the
// method's name.
bool TZelvox::IsReal(TMethodId id) { return HandlerOf(id) || FindCommand(MethodDef(id).Name); }

void TZelvox::SetInProcessDevice(TCallbackTransport::TDevice device) { FCore->SetInProcessDevice(std::move(device)); }

// The mutex is recursive, so the thread holding this lock can still make calls that lock it again.
std::unique_lock<std::recursive_mutex> TZelvox::ScopedLock() const { return std::unique_lock(FCore->Lock()); }

void TZelvox::RestoreResult(int code, const std::string& text) {
  const TDriverCore::TWork work(*FCore);
  // Sets the result under a TWork scope, just as an unknown method name does in Call.
  FCore->SetResult(code, text);
}

}  // namespace zel
