#pragma once
// The areas every layer is split by, declared in catalogue/Areas.def.

namespace zel {

enum class EArea : int {
#define ZEL_AREA(id, folder, summary) id,
#include "catalogue/Areas.def"
#undef ZEL_AREA
  Count
};

struct TAreaDef {
  EArea Id;
  const char* Name;     // the id as written: catalogue/commands/<Name>.cpp, <Name>Steps.cpp
  const char* Folder;   // lower case: the virtual register's emulator/model/<Folder>/
  const char* Summary;  // what it covers, for the references
};

inline constexpr TAreaDef kAreas[] = {
#define ZEL_AREA(id, folder, summary) {EArea::id, #id, folder, summary},
#include "catalogue/Areas.def"
#undef ZEL_AREA
};

constexpr const TAreaDef& AreaDef(EArea area) { return kAreas[static_cast<int>(area)]; }

}  // namespace zel
