// The driver's table access and busy policy against the in-process virtual
// register: which tables are looked up through model parameters, what a
// missing cell gives, and how long a busy answer is retried.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "driver/BusyRetry.h"
#include "driver/TableAccess.h"
#include "driver/Zelvox.h"
#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"

namespace zel {
namespace {

constexpr std::uint8_t kReadModelParamValue = 0xF8;

struct EFailed : std::runtime_error {
  explicit EFailed(int code) : std::runtime_error("failed"), Code(code) {}
  int Code;
};

class TableAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drv.SetInProcessDevice([this](const Bytes& command) {
      if (!command.empty()) commands.push_back(command[0]);
      return handler.Handle(command);
    });
    drv.put_Password(30);
  }
  int Count(std::uint8_t code) const { return static_cast<int>(std::count(commands.begin(), commands.end(), code)); }

  emu::TDeviceModel model;
  emu::TCommandHandler handler{model};
  std::vector<std::uint8_t> commands;
  TZelvox drv;
  TTableAccess tables{drv, [](int rc) { throw EFailed(rc); }};
};

TEST_F(TableAccessTest, OnlyLogicalTablesAreLookedUp) {
  for (int table : {1, 10, 13, 16, 17, 21}) EXPECT_EQ(tables.MapTable(table), table);
  EXPECT_EQ(Count(kReadModelParamValue), 0);
  // This model keeps them where they are, but each is asked for.
  EXPECT_EQ(tables.MapTable(table::kFiscal), table::kFiscal);
  EXPECT_EQ(tables.MapTable(table::kOfd), table::kOfd);
  EXPECT_EQ(tables.MapTable(table::kVending), table::kVending);
  EXPECT_EQ(Count(kReadModelParamValue), 3);
  EXPECT_EQ(ModelParamOfTable(table::kFiscal), ModelParam::FSTableNumber);
  EXPECT_EQ(ModelParamOfTable(table::kOfd), ModelParam::OFDTableNumber);
  EXPECT_EQ(ModelParamOfTable(table::kVending), ModelParam::VendingTableNumber);
}

TEST_F(TableAccessTest, CellsReadAndWrittenOrZeroWhenMissing) {
  tables.WriteInt(cell::kOfdTimeout, 2500);
  EXPECT_EQ(tables.ReadInt(cell::kOfdTimeout), 2500);
  tables.WriteInt(cell::kInn, 1234567894);  // a text field gets the decimal text
  EXPECT_EQ(tables.ReadStr(cell::kInn), "1234567894");
  tables.WriteStr(cell::kUser, "ООО Ромашка");
  EXPECT_EQ(tables.ReadStrOrEmpty(cell::kUser), "ООО Ромашка");

  EXPECT_EQ(tables.ReadIntOrZero(250, 1, 1), 0);
  EXPECT_EQ(tables.ReadStrOrEmpty(table::kOfd, 1, 99), "");
  // Anything but 93 still fails, and so do the plain reads and writes of a missing cell.
  try {
    tables.ReadInt(250, 1, 1);
    ADD_FAILURE() << "a missing table must fail";
  } catch (const EFailed& e) {
    EXPECT_EQ(e.Code, result::kNoSuchTable);
  }
  EXPECT_THROW(tables.WriteInt(250, 1, 1, 5), EFailed);
  drv.put_Password(12345);  // no such operator
  EXPECT_THROW(tables.WriteStr(cell::kUser, "x"), EFailed);
}

TEST(BusyRetry, RetriesBusyAnswersWithinTheBound) {
  const struct {
    std::vector<int> answers;
    int result, calls;
  } cases[] = {
      {{0}, 0, 1},
      {{80, 75, 0}, 0, 3},
      {{80, 80, 80, 80, 80, 80}, 80, 5},  // five attempts at most
      {{75, 12}, 12, 2},                  // another error is final at once
  };
  for (const auto& c : cases) {
    int calls = 0, pauses = 0;
    TBusyRetry retry;
    retry.Sleep = [&](std::chrono::milliseconds pause) {
      EXPECT_EQ(pause, std::chrono::milliseconds(50));
      ++pauses;
    };
    const int result = CallWhileBusy([&] { return c.answers[static_cast<std::size_t>(calls++)]; }, retry);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(pauses, c.calls - 1);
  }
  int calls = 0;
  EXPECT_EQ(CallWhileBusy([&] { return ++calls, 80; }, TBusyRetry{2, std::chrono::milliseconds(1)}), 80);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace zel
