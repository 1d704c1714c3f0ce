/*
 * Builds, once on first use, the list of every area's handlers and a table from method id to
 * handler.
 */
#include "driver/core/Handlers.h"

#include <array>
#include <stdexcept>
#include <string>

namespace zel {

void THandlerList::Add(std::initializer_list<TEntry> entries, const char* file) {
  for (const TEntry& e : entries) FRows.push_back({e.Method, e.Handler, FArea, file});
}

const THandlerList& Handlers() {
  static const THandlerList kList = [] {
    THandlerList list(EArea::Status);
// SetArea runs before each area's Add…Handlers, so every row records the area that listed it.
#define ZEL_AREA(id, folder, summary) \
  list.SetArea(EArea::id);            \
  Add##id##Handlers(list);
#include "catalogue/Areas.def"
#undef ZEL_AREA
    return list;
  }();
  return kList;
}

THandler HandlerOf(TMethodId id) {
  static const auto kById = [] {
    std::array<THandler, static_cast<std::size_t>(TMethodId::Count)> byId{};
    for (const THandlerRow& r : Handlers().Rows()) {
      THandler& slot = byId[static_cast<std::size_t>(r.Method)];
      // A duplicate throws from the static's initializer, which C++ retries on the next call, so
      // every later call throws again.
      if (slot) throw std::logic_error(std::string("two handlers for ") + MethodDef(r.Method).Name);
      slot = r.Handler;
    }
    return byId;
  }();
  return kById[static_cast<std::size_t>(id)];
}

}  // namespace zel
