// The pages registered with ZEL_TB_PAGE.
#include <algorithm>
#include <string_view>

#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

namespace {
// A function-local static is built on first use, so it exists before any page's static initializer
// in another file calls RegisterPage, whatever order the files initialize in.
std::vector<TPageDef>& Registered() {
  static std::vector<TPageDef> pages;
  return pages;
}
}  // namespace

bool RegisterPage(const TPageDef& page) {
  Registered().push_back(page);
  return true;
}

const std::vector<TPageDef>& RegisteredPages() { return Registered(); }

std::vector<TPageDef> GroupPages(EPageGroup group) {
  std::vector<TPageDef> pages;
  for (const TPageDef& p : Registered())
    if (p.Group == group) pages.push_back(p);
  // The stable sort keeps registration order among equal Orders: pages A, B and C registered with
  // Orders 2, 1 and 2 come out as B, A, C.
  std::stable_sort(pages.begin(), pages.end(), [](const TPageDef& a, const TPageDef& b) { return a.Order < b.Order; });
  return pages;
}

TPageFactory FindPageFactory(std::string_view className) {
  for (const TPageDef& p : Registered())
    if (p.ClassName == className) return p.Factory;
  return nullptr;
}

bool ReplacePageFactory(std::string_view className, TPageFactory factory) {
  bool found = false;
  // Every entry with that class name gets the new factory, not just the first one.
  for (TPageDef& p : Registered())
    if (p.ClassName == className) {
      p.Factory = factory;
      found = true;
    }
  return found;
}

}  // namespace zel::tb
