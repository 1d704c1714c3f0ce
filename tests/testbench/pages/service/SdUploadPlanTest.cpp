// The SD card upload plan and its progress figure.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "testbench/pages/service/SdUploadPlan.h"

namespace zel::tb {
namespace {

// One upload to plan: file size in bytes, file type, whether the firmware is D.3, then the
// expected block count, the size of the last data block and whether a closing empty block follows.
struct TPlanCase {
  const char* what;
  std::size_t size;
  int type;
  bool d3;
  std::size_t blocks;
  std::size_t lastBlock;
  bool finalBlock;
};

// Worked from the rows: 0x7000 is 28672 bytes, 224 blocks of 128; one byte more gives 225 blocks
// with a last block of 1; 0x78000 plus 300 gives 3840 + 2 full blocks and a last block of 44.
TEST(SdUploadPlanTest, BlocksAndTheClosingEmptyBlock) {
  const TPlanCase cases[] = {
      {"a loader of exactly the minimum", 0x7000, kSdLoader, false, 224, 128, false},
      {"a larger loader", 0x7000 + 1, kSdLoader, false, 225, 1, true},
      {"a larger loader on D.3", 0x7000 + 200, kSdLoader, true, 226, 72, false},
      {"firmware of exactly the minimum", 0x78000, kSdFirmware, false, 3840, 128, false},
      {"larger firmware", 0x78000 + 300, kSdFirmware, false, 3843, 44, true},
      {"larger firmware on D.3", 0x78000 + 128, kSdFirmware, true, 3841, 128, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TSdPlan plan = PlanSdUpload(c.size, c.type, c.d3);
    ASSERT_EQ(plan.Blocks.size(), c.blocks);
    EXPECT_EQ(plan.Blocks.back().Size, c.lastBlock);
    EXPECT_EQ(plan.Blocks.back().Offset + plan.Blocks.back().Size, c.size);
    EXPECT_EQ(plan.FinalEmptyBlock, c.finalBlock);
    // Each block starts where the one before ends, so together with the end check above the blocks
    // cover the file with no gap or overlap.
    for (std::size_t i = 1; i < plan.Blocks.size(); ++i)
      ASSERT_EQ(plan.Blocks[i].Offset, plan.Blocks[i - 1].Offset + plan.Blocks[i - 1].Size);
  }
}

TEST(SdUploadPlanTest, AFileBelowItsMinimumIsRefused) {
  // The last pair shows that the loader's minimum is not enough for firmware; every refusal here
  // carries the same message.
  for (const auto& [size, type] : {std::pair{std::size_t{0x7000 - 1}, kSdLoader}, {std::size_t{0}, kSdLoader},
                                   {std::size_t{0x78000 - 1}, kSdFirmware}, {std::size_t{0x7000}, kSdFirmware}}) {
    try {
      PlanSdUpload(size, type, false);
      ADD_FAILURE() << size << " bytes of type " << type << " were taken";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Invalid file size");
    }
  }
  // A type of 2 is neither kind used above, and it is refused with a different exception than a
  // wrong size.
  EXPECT_THROW(PlanSdUpload(0x80000, 2, false), std::invalid_argument);
}

TEST(SdUploadPlanTest, ProgressAndTheD3Test) {
  EXPECT_EQ(SdProgress(0, 28672), 0);
  EXPECT_EQ(SdProgress(128, 28672), 0);     // 129 / 28672 is under one percent
  EXPECT_EQ(SdProgress(14335, 28672), 50);  // cut, not rounded
  EXPECT_EQ(SdProgress(28672, 28672), 100);
  EXPECT_TRUE(IsFirmwareD3("D.3.1"));
  EXPECT_FALSE(IsFirmwareD3("3.2"));
  EXPECT_FALSE(IsFirmwareD3("D.2"));
}

}  // namespace
}  // namespace zel::tb
