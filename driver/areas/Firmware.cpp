// The firmware update (docs/firmware-update.md): the image file is checked,
// then sent over the driver's link in blocks on a thread of its own while
// UpdateFirmwareStatus is 1 and UpdateFirmwareStatusMessage shows the
// progress; the register checks the image, takes its version and restarts.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "catalogue/FirmwareImage.h"
#include "common/Text.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"

namespace zel {

namespace {

constexpr std::size_t kFirmwareBlock = 128;
enum EUpdateStatus : std::int64_t { kIdle = 0, kRunning = 1, kDone = 2, kFailed = 3, kCancelled = 4 };
enum EUpdateMethod : std::int64_t { kDfu = 0, kXmodem = 1 };

// A USB interface in DFU mode (class 0xFE, subclass 1) is plugged in.
bool DfuDevicePresent() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/bus/usb/devices", ec)) {
    auto read = [&](const char* name) {
      std::ifstream f(entry.path() / name);
      std::string v;
      f >> v;
      return v;
    };
    if (read("bInterfaceClass") == "fe" && read("bInterfaceSubClass") == "01") return true;
  }
  return false;
}

// The transfer's thread and its cancel flag; a transfer still running when
// the instance goes is cancelled and waited for.
struct TFirmwareJob : TAreaState {
  ~TFirmwareJob() override {
    Cancel = true;
    if (Thread.joinable()) Thread.join();
  }
  std::thread Thread;
  std::atomic<bool> Cancel{false};
};

// The transfer thread: one block per turn of the instance's call lock, so that
// status reads and other calls go on between blocks.
void Transfer(TDriverCore& core, TFirmwareJob& job, Bytes image) {
  TPropertyStore& p = core.Props();
  auto finish = [&](EUpdateStatus status, const std::string& message) {
    const TDriverCore::TWork work(core);
    p.SetText(TPropId::UpdateFirmwareStatusMessage, message);
    p.SetInt(TPropId::UpdateFirmwareStatus, status);
  };
  const std::size_t blocks = (image.size() + kFirmwareBlock - 1) / kFirmwareBlock;
  try {
    for (std::size_t n = 0; n <= blocks; ++n) {
      if (job.Cancel) return finish(kCancelled, LibTr("Обновление прошивки прервано"));
      const TDriverCore::TWork work(core);
      int error;
      if (n < blocks) {
        const auto from = image.begin() + static_cast<std::ptrdiff_t>(n * kFirmwareBlock);
        const auto to = n + 1 < blocks ? from + kFirmwareBlock : image.end();
        error = core.Run("FirmwareBlock", {{"BlockNumber", static_cast<std::int64_t>(n)}, {"BlockData", Bytes(from, to)}});
        p.SetText(TPropId::UpdateFirmwareStatusMessage,
                  LibTr("Передача прошивки") + ": " + std::to_string((n + 1) * 100 / blocks) + "%");
      } else {
        error = core.Run("FirmwareEnd");
      }
      if (error) return finish(kFailed, LibTr(ErrorText(error)) + " (" + std::to_string(error) + ")");
    }
  } catch (const std::exception& e) {
    return finish(kFailed, e.what());
  }
  finish(kDone, LibTr("Прошивка обновлена"));
}

int DoUpdateFirmware(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  if (p.GetInt(TPropId::UpdateFirmwareStatus) == kRunning)
    RaiseCode(kOtherFailure, LibTr("Обновление прошивки уже выполняется"));
  TFirmwareJob& job = core.AreaState<TFirmwareJob>();
  if (job.Thread.joinable()) job.Thread.join();  // the last one, finished
  const std::string path = p.GetText(TPropId::FileName);
  std::ifstream file(path, std::ios::binary);
  if (!file) RaiseCode(kBadValue, LibTr("Файл прошивки не найден") + ": " + path);
  const Bytes image{std::istreambuf_iterator<char>(file), {}};
  std::string why;
  if (!ParseFirmwareImage(image, &why)) RaiseCode(kBadValue, LibTr("Неверный файл прошивки") + ": " + path + " (" + why + ")");
  switch (p.GetInt(TPropId::UpdateFirmwareMethod)) {
    case kDfu:
      // Only the transfer over the register's link is ours; a DFU device is the boot loader's.
      RaiseCode(kOtherFailure, LibTr(DfuDevicePresent() ? "Прошивка по DFU не поддерживается, выберите XMODEM"
                                                     : "Устройство DFU не найдено: подключите аппарат по USB или выберите XMODEM"));
    case kXmodem: break;
    default: RaiseCode(kBadValue, "UpdateFirmwareMethod");
  }
  if (const int error = core.Run("FirmwareBegin", {{"DataSize", static_cast<std::int64_t>(image.size())}})) return error;
  p.SetInt(TPropId::UpdateFirmwareStatus, kRunning);
  p.SetText(TPropId::UpdateFirmwareStatusMessage, LibTr("Передача прошивки") + ": 0%");
  job.Cancel = false;
  job.Thread = std::thread(Transfer, std::ref(core), std::ref(job), image);
  return 0;
}

int DoCancelFirmwareUpdate(TDriverCore& core) {
  core.AreaState<TFirmwareJob>().Cancel = true;
  return 0;
}

}  // namespace

void AddFirmwareHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::UpdateFirmware, DoUpdateFirmware},
      {TMethodId::CancelFirmwareUpdate, DoCancelFirmwareUpdate},
  });
}

}  // namespace zel
