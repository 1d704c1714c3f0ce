/*
 * Expands Methods.def into a name-and-area table in the same order as the TMethodId enum, so a
 * method's index is its id. FindMethod scans that table by name, ignoring letter case.
 */
#include "driver/MethodTable.h"

#include <strings.h>

namespace zel {

const std::vector<TMethodDef>& MethodDefs() {
  static const std::vector<TMethodDef> kDefs = {
#define ZEL_METHOD(name, area) {#name, EArea::area},
#include "driver/Methods.def"
#undef ZEL_METHOD
  };
  return kDefs;
}

const TMethodDef& MethodDef(TMethodId id) { return MethodDefs()[static_cast<int>(id)]; }

// Returns the first case-insensitive match; id is left untouched when none is found.
bool FindMethod(const std::string& name, TMethodId& id) {
  const auto& defs = MethodDefs();
  for (std::size_t i = 0; i < defs.size(); ++i)
    if (strcasecmp(defs[i].Name, name.c_str()) == 0) {
      id = static_cast<TMethodId>(i);
      return true;
    }
  return false;
}

}  // namespace zel
