#pragma once
// TDriverCore: what a driver instance holds and what a method's handler may
// use. The handlers live in the area files (driver/areas/), each a function of
// the core; TZelvox is the face programs see and hands every call to its core.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

#include "catalogue/Commands.h"
#include "driver/MethodTable.h"
#include "driver/PropertyTable.h"
#include "driver/TagTree.h"
#include "driver/Transport.h"

namespace zel {

class TZelvox;

// What an area keeps between calls (a walk through the receipt database, the
// archive read so far, a firmware transfer): a type of the area's own, derived
// from this, one object per instance.
struct TAreaState {
  virtual ~TAreaState() = default;
};

class TDriverCore {
 public:
  explicit TDriverCore(TZelvox& driver);
  ~TDriverCore();
  TDriverCore(const TDriverCore&) = delete;
  TDriverCore& operator=(const TDriverCore&) = delete;

  // Two locks. The call lock runs calls one at a time, each whole, and owns
  // the link. A call works on its own copy of the properties (Props), taken
  // when it starts and handed back, the values it assigned only, when it
  // ends; programs read and write the instance's properties under a lock of
  // their own that is only ever held for a moment (Shared), so they never
  // wait for a call on the link, nor see its half-written outputs.
  std::recursive_mutex& Lock() const { return FLock; }
  // Holds the call lock and works on the call's copy of the properties: on
  // entry it takes the instance's values, on leaving it hands back what it set.
  class TWork {
   public:
    explicit TWork(TDriverCore& core) : FCore(core), FGuard(core.FLock) { FCore.SyncProps(); }
    ~TWork() { FCore.SyncProps(); }
    TWork(const TWork&) = delete;
    TWork& operator=(const TWork&) = delete;

   private:
    TDriverCore& FCore;
    std::lock_guard<std::recursive_mutex> FGuard;
  };
  // The instance as programs see it (the driver's windows take it).
  TZelvox& Driver() { return FDriver; }
  // The current call's properties: only inside a TWork (a call's handler is).
  TPropertyStore& Props() { return FWork; }
  const TPropertyStore& Props() const { return FWork; }
  // Runs f on the instance's properties under their short lock; f must not
  // call into the driver.
  template <class F>
  decltype(auto) Shared(F&& f) {
    std::lock_guard lock(FPropsLock);
    return f(FShared);
  }
  template <class F>
  decltype(auto) Shared(F&& f) const {
    std::lock_guard lock(FPropsLock);
    return f(static_cast<const TPropertyStore&>(FShared));
  }
  // Structured tags being built (FNBeginSTLVTag, FNAddTag).
  TTagTree& Tags() { return FTags; }

  // A whole call: the method's handler or its catalogue command, then the
  // result code and text in ResultCode / ResultCodeDescription.
  int Invoke(TMethodId id);
  // Another method's work inside the current call, without a result of its own.
  int RunMethod(TMethodId id);
  void SetResult(int code, const std::string& text);
  // The result text of the current call in place of the code's own.
  void SetCallText(const std::string& text) { FCallText = text; }

  // One catalogue command: request fields from properties (or overrides),
  // answer fields into properties; returns the device's error byte (0 = done).
  int Run(const TCommandDef& cmd, const TFieldMap& overrides = {}, TFieldMap* answer = nullptr);
  int Run(const char* method, const TFieldMap& overrides = {}, TFieldMap* answer = nullptr);
  // One command whose answer does not go into the properties; an error byte
  // other than 0 is raised.
  TFieldMap Query(const char* method, const TFieldMap& overrides = {});

  // The link: opened on the first exchange, kept until closed.
  void OpenLink();
  void CloseLink();
  Bytes Exchange(const Bytes& command);
  ITransport* Transport() { return FTransport.get(); }  // nullptr before the first link
  bool InProcess() const { return static_cast<bool>(FInProcess); }
  void SetInProcessDevice(TCallbackTransport::TDevice device);

  // The state of an area, made on first use.
  template <class T>
  T& AreaState() {
    std::unique_ptr<TAreaState>& slot = FAreaStates[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
  }

 private:
  TFieldValue RequestValue(const TFieldDef& field) const;
  TFieldMap RequestFields(const TCommandDef& cmd, const TFieldMap& overrides) const;
  void ApplyAnswer(const TCommandDef& cmd, const TFieldMap& answer);
  // Hands the call's assignments since the last sync to the instance's
  // properties and takes them all back into the call's copy.
  void SyncProps();

  TZelvox& FDriver;
  mutable std::recursive_mutex FLock;
  mutable std::mutex FPropsLock;
  TPropertyStore FShared;       // under FPropsLock
  TPropertyStore FWork;         // under FLock
  std::uint64_t FWorkSince = 0;  // FWork's clock at the last sync
  TTagTree FTags;
  std::unique_ptr<ITransport> FTransport;
  TCallbackTransport::TDevice FInProcess;
  std::string FCallText;
  std::map<std::type_index, std::unique_ptr<TAreaState>> FAreaStates;
};

}  // namespace zel
