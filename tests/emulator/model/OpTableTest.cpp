// The register's operations are collected from its areas: a row sits with
// the area of the catalogue row that serves the same method, every area keeps
// its operations in its own folder, and the table checks the password an
// operation takes before the operation runs.
#include <filesystem>
#include <string>

#include "catalogue/Areas.h"
#include "catalogue/Commands.h"
#include "emulator/model/OpTable.h"
#include "tests/emulator/model/DeviceFixture.h"

namespace zel::emu::test {
namespace {

TEST(OpTable, RowsSitInTheAreaOfTheirCommand) {
  for (const TOpRow& r : OpRows()) {
    SCOPED_TRACE(r.name);
    ASSERT_NE(r.area, EArea::Count);
    if (const zel::TCommandDef* cmd = zel::FindCommand(r.name)) {
      EXPECT_STREQ(AreaDef(r.area).Name, AreaDef(cmd->Area).Name);
    }
  }
}

TEST(OpTable, EveryAreaHasItsFolderAndRows) {
  const std::filesystem::path model = std::filesystem::path(ZEL_SOURCE_DIR) / "emulator/model";
  for (const TAreaDef& a : kAreas) {
    SCOPED_TRACE(a.Name);
    EXPECT_TRUE(exists(model / a.Folder / (std::string(a.Name) + "Ops.cpp")));
    std::size_t rows = 0;
    for (const TOpRow& r : OpRows()) rows += r.area == a.Id;
    EXPECT_GT(rows, 0u);
  }
}

// A wrong password is refused before the operation looks at its fields,
// except where the register checks something else first.
TEST_F(DeviceTest, PasswordIsCheckedWhereTheRegisterChecksIt) {
  constexpr std::int64_t kNobody = 99;
  const struct {
    const char* method;
    zel::TFieldMap fields;
    int error;
  } cases[] = {
      {"OpenCheck", {{"Password", kNobody}, {"CheckType", std::int64_t{9}}}, 79},
      {"SetSerialNumber", {{"Password", kCashier}, {"SerialNumber", std::string("12")}}, 79},
      {"PrintString", {{"Password", kCashier}, {"StringForPrinting", std::string("x")}}, 0},
      {"PrintGraphics512", {{"Password", kNobody}, {"GraphBufferType", std::int64_t{5}}}, 51},
      {"PrintBarcodeGraph", {{"Password", kNobody}, {"FirstLineNumber", std::int64_t{5000}}}, 51},
      {"WriteTable", {{"Password", kNobody}, {"TableNumber", std::int64_t{250}}}, 93},
      {"InitFM", {{"Password", kNobody}}, 55},
  };
  for (const auto& c : cases) EXPECT_EQ(Call(c.method, c.fields).error, c.error) << c.method;
}

}  // namespace
}  // namespace zel::emu::test
