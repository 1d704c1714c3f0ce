#pragma once
// The methods that need logic. Each area of catalogue/Areas.def has its file
// driver/areas/<Area>.cpp with Add<Area>Handlers, which lists the area's
// handlers (file-local functions of the core); the list below is built once
// from every area in turn. A method without a handler runs its catalogue row.
#include <initializer_list>
#include <vector>

#include "catalogue/Areas.h"
#include "driver/MethodTable.h"

namespace zel {

class TDriverCore;

using THandler = int (*)(TDriverCore& core);
// Called after every call that succeeded.
using TAfterCall = void (*)(TDriverCore& core, TMethodId id);

struct THandlerRow {
  TMethodId Method;
  THandler Handler;
  EArea Area;        // the area whose Add…Handlers listed it
  const char* File;  // the file that listed it
};

class THandlerList {
 public:
  struct TEntry {
    TMethodId Method;
    THandler Handler;
  };
  explicit THandlerList(EArea area) : FArea(area) {}
  // file defaults to the caller's file (a builtin both compilers in use know).
  void Add(std::initializer_list<TEntry> entries, const char* file = __builtin_FILE());
  void AddAfterCall(TAfterCall hook) { FAfterCall.push_back(hook); }

  const std::vector<THandlerRow>& Rows() const { return FRows; }
  const std::vector<TAfterCall>& AfterCall() const { return FAfterCall; }
  // The area whose file is adding now.
  void SetArea(EArea area) { FArea = area; }

 private:
  EArea FArea;
  std::vector<THandlerRow> FRows;
  std::vector<TAfterCall> FAfterCall;
};

// One per area, in driver/areas/<Area>.cpp.
#define ZEL_AREA(id, folder, summary) void Add##id##Handlers(THandlerList& list);
#include "catalogue/Areas.def"
#undef ZEL_AREA

// Every area's handlers; a method listed twice stops the first call with std::logic_error.
const THandlerList& Handlers();
THandler HandlerOf(TMethodId id);  // nullptr: a catalogue row, or not real

}  // namespace zel
