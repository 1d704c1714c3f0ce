#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "catalogue/Areas.h"
#include "catalogue/Commands.h"
#include "driver/MethodTable.h"
#include "driver/core/Handlers.h"
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel {
namespace {

// The area a file belongs to by its name: <Area><Part><suffix>, the longest
// area name that starts it; empty when none does.
std::string AreaOfFile(const std::string& path, const std::string& suffix) {
  std::string stem = std::filesystem::path(path).stem().string();
  if (!stem.ends_with(suffix)) return "";
  stem.resize(stem.size() - suffix.size());
  std::string best;
  for (const auto& a : kAreas)
    if (stem.starts_with(a.Name) && std::string(a.Name).size() > best.size()) best = a.Name;
  return best;
}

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
    EXPECT_TRUE(exists(src / "driver/areas" / (std::string(a.Name) + ".cpp")));
    EXPECT_TRUE(exists(src / "tests/driver/zelvox/methods" / (std::string(a.Name) + "Steps.cpp")));
  }
}

// A handler is listed by its method's area, in that area's file
// driver/areas/<Area>.cpp or one of its parts, driver/areas/<Area><Part>.cpp.
TEST(Areas, EveryHandlerSitsInItsMethodsAreaFile) {
  ASSERT_NO_THROW(HandlerOf(TMethodId::Connect));  // no method has two handlers
  ASSERT_FALSE(Handlers().Rows().empty());
  for (const THandlerRow& row : Handlers().Rows()) {
    const TMethodDef& method = MethodDef(row.Method);
    SCOPED_TRACE(std::string(method.Name) + " in " + row.File);
    EXPECT_STREQ(AreaDef(row.Area).Name, AreaDef(method.Area).Name);
    EXPECT_EQ(std::filesystem::path(row.File).parent_path().filename(), "areas");
    EXPECT_EQ(AreaOfFile(row.File, ""), AreaDef(method.Area).Name);
    EXPECT_EQ(HandlerOf(row.Method), row.Handler);
  }
}

// The method test's tables of an area are written in its <Area>Steps.cpp, and
// every method with steps has steps in its own area's file (a scenario may
// call other areas' methods on its way).
TEST(Areas, EveryMethodHasStepsInItsAreasStepsFile) {
  const std::map<EArea, const std::vector<const steps::TSteps*>*> tables = {
#define ZEL_AREA(id, folder, summary) {EArea::id, &steps::k##id##Tables},
#include "catalogue/Areas.def"
#undef ZEL_AREA
  };
  std::map<std::string, std::set<std::string>> areasWithSteps;  // method: the areas of the files with its steps
  for (const auto& [area, list] : tables)
    for (const steps::TSteps* table : *list)
      for (const steps::Step& step : *table) {
        SCOPED_TRACE(std::string(step.Method) + " in " + step.Where.file_name());
        EXPECT_EQ(AreaOfFile(step.Where.file_name(), "Steps"), AreaDef(area).Name);
        areasWithSteps[step.Method].insert(AreaOfFile(step.Where.file_name(), "Steps"));
      }
  for (const auto& [name, files] : areasWithSteps) {
    TMethodId id;
    ASSERT_TRUE(FindMethod(name, id)) << name;
    EXPECT_EQ(files.count(AreaDef(MethodDef(id).Area).Name), 1u)
        << name << " has steps only outside " << AreaDef(MethodDef(id).Area).Name << "Steps.cpp";
  }
}

}  // namespace
}  // namespace zel
