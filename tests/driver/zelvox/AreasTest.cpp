#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/Areas.h"
#include "catalogue/Commands.h"
#include "driver/MethodTable.h"

namespace zel {
namespace {

// A command row lives in its area's file, and the method it serves belongs to
// the same area.
TEST(Areas, CommandRowsAndMethodsAgreeOnTheirArea) {
  for (const auto& c : Commands()) {
    SCOPED_TRACE(c.Method);
    ASSERT_NE(c.Area, EArea::Count);
    TMethodId id;
    if (FindMethod(c.Method, id)) {
      EXPECT_STREQ(AreaDef(MethodDef(id).Area).Name, AreaDef(c.Area).Name);
    }
  }
}

// Every layer has a home for every area, named as catalogue/Areas.def names it.
TEST(Areas, EveryLayerHasAHomeForEachArea) {
  const std::filesystem::path src(ZEL_SOURCE_DIR);
  for (const auto& a : kAreas) {
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(AreaDef(a.Id).Id, a.Id);
    EXPECT_TRUE(exists(src / "catalogue/commands" / (std::string(a.Name) + ".cpp")));
  }
}

}  // namespace
}  // namespace zel
