/*
 * Builds the operation table once, on first use, by calling each area's Add<Id>Ops in Areas.def
 * order and stamping the area on the rows it added; FindOp searches it by name.
 */
#include "emulator/model/OpTable.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace zel::emu {

const TOpRows& OpRows() {
  static const TOpRows rows = [] {
    static constexpr std::pair<EArea, void (*)(TOpRows&)> kAreaOps[] = {
#define ZEL_AREA(id, folder, summary) {EArea::id, Add##id##Ops},
#include "catalogue/Areas.def"
#undef ZEL_AREA
    };
    TOpRows all;
    for (const auto& [area, add] : kAreaOps) {
      const std::size_t first = all.size();
      add(all);
      for (std::size_t i = first; i < all.size(); ++i) all[i].area = area;
    }
    // Each name is compared with all earlier ones, so a duplicate throws logic_error at first use.
    for (auto r = all.begin(); r != all.end(); ++r)
      if (std::any_of(all.begin(), r, [&](const TOpRow& o) { return std::string_view(o.name) == r->name; }))
        throw std::logic_error(std::string("two operations named ") + r->name);
    return all;
  }();
  return rows;
}

const TOpRow* FindOp(const std::string& name) {
  for (const TOpRow& r : OpRows())
    if (name == r.name) return &r;
  return nullptr;
}

}  // namespace zel::emu
