// The firmware update against the in-process virtual register: the image goes
// over in blocks on the driver's own thread while the status follows it; the
// register takes the version and restarts. Bad files, a second update and a
// cancel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "catalogue/FirmwareImage.h"
#include "driver/Zelvox.h"
#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "tests/support/Wait.h"

namespace zel {
namespace {

// Each test gets its own model and handler, with drv talking to the handler. The update method and
// the temp image path are set up front, and the destructor deletes the image.
class FirmwareTest : public ::testing::Test {
 protected:
  FirmwareTest() {
    drv.SetInProcessDevice([this](const Bytes& command) { return handler.Handle(command); });
    // Method 1 transfers over the link. Method 0 is refused with -8 and a text naming DFU, as the
    // bad files test shows.
    drv.put_UpdateFirmwareMethod(1);
    drv.put_FileName(path);
  }
  ~FirmwareTest() override { std::remove(path.c_str()); }

  void WriteImage(std::size_t programSize, const std::string& version = "4.1") {
    // Program bytes are i*7 cut to eight bits, so the image is not all zeros: i=40 gives 280,
    // stored as 24.
    TFirmwareImage image{version, 31000, "2031-05-06", Bytes(programSize)};
    for (std::size_t i = 0; i < programSize; ++i) image.Program[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes bytes = FirmwareImageBytes(image);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Status 1 means a transfer is running. These tests expect 2 after success and 4 after a cancel.
  bool Finished() { return drv.get_UpdateFirmwareStatus() != 1; }

  std::string path = ::testing::TempDir() + "/firmware-" + std::to_string(::getpid()) + ".bin";
  emu::TDeviceModel model;
  emu::TCommandHandler handler{model};
  TZelvox drv;
};

TEST_F(FirmwareTest, TheImageGoesOverAndTheRegisterRestartsWithItsVersion) {
  WriteImage(5000);
  const int restarts = model.Restarts();
  std::vector<std::string> messages;
  ASSERT_EQ(drv.UpdateFirmware(), 0) << drv.get_ResultCodeDescription();
  // Each poll records the current status message until the status leaves 1. The first message
  // recorded must show progress with "%".
  ASSERT_TRUE(test::WaitFor([&] {
    messages.push_back(drv.get_UpdateFirmwareStatusMessage());
    return Finished();
  }, 30000));
  EXPECT_EQ(drv.get_UpdateFirmwareStatus(), 2) << drv.get_UpdateFirmwareStatusMessage();
  EXPECT_EQ(drv.get_UpdateFirmwareStatusMessage(), "Прошивка обновлена");
  EXPECT_NE(messages.front().find("%"), std::string::npos);
  EXPECT_EQ(model.Restarts(), restarts + 1);
  ASSERT_EQ(drv.GetECRStatus(), 0);
  EXPECT_EQ(drv.get_ECRSoftVersion(), "4.1");
  EXPECT_EQ(drv.get_ECRBuild(), 31000);
}

TEST_F(FirmwareTest, BadFilesAndTheDfuMethodFailBeforeAnythingIsSent) {
  drv.put_FileName(path + ".missing");
  // A missing file, a file that is not firmware and the version "4.x" all give -6 before anything
  // is sent, so the model never restarts.
  EXPECT_EQ(drv.UpdateFirmware(), -6);
  EXPECT_NE(drv.get_ResultCodeDescription().find(path + ".missing"), std::string::npos);
  drv.put_FileName(path);
  std::ofstream(path) << "not firmware";
  EXPECT_EQ(drv.UpdateFirmware(), -6);
  WriteImage(100, "4.x");
  EXPECT_EQ(drv.UpdateFirmware(), -6);
  WriteImage(100);
  drv.put_UpdateFirmwareMethod(0);
  EXPECT_EQ(drv.UpdateFirmware(), -8);
  EXPECT_NE(drv.get_ResultCodeDescription().find("DFU"), std::string::npos);
  EXPECT_EQ(drv.get_UpdateFirmwareStatus(), 0);
  EXPECT_EQ(model.Restarts(), 0);
}

TEST_F(FirmwareTest, ASecondUpdateIsRefusedAndACancelStopsTheTransfer) {
  WriteImage(100000);
  {
    // Under the driver's lock the transfer cannot send its first block yet.
    auto lock = drv.ScopedLock();
    // While the lock is held, UpdateFirmware only starts the transfer and returns 0. A second
    // request during it gets -8, and the cancel is accepted at once.
    ASSERT_EQ(drv.UpdateFirmware(), 0);
    EXPECT_EQ(drv.get_UpdateFirmwareStatus(), 1);
    EXPECT_EQ(drv.UpdateFirmware(), -8);
    EXPECT_EQ(drv.CancelFirmwareUpdate(), 0);
  }
  ASSERT_TRUE(test::WaitFor([&] { return Finished(); }, 30000));
  // After the cancel the status is 4, the register did not restart and still reports version
  // "3.2".
  EXPECT_EQ(drv.get_UpdateFirmwareStatus(), 4);
  EXPECT_EQ(model.Restarts(), 0);
  ASSERT_EQ(drv.GetECRStatus(), 0);
  EXPECT_EQ(drv.get_ECRSoftVersion(), "3.2");
  // The next update starts afresh.
  WriteImage(300);
  // After a cancel, a new update is accepted and runs to status 2.
  ASSERT_EQ(drv.UpdateFirmware(), 0);
  ASSERT_TRUE(test::WaitFor([&] { return Finished(); }, 30000));
  EXPECT_EQ(drv.get_UpdateFirmwareStatus(), 2);
}

}  // namespace
}  // namespace zel
