// Firmware: an image the register checks, takes the version of and restarts
// with; memory dumps in 32-byte blocks (the non-volatile memory is the
// register's saved state, the clock area the current date and time); the
// long-data echo and the loader version.
#include <algorithm>
#include <ctime>

#include "catalogue/FirmwareImage.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/StateFile.h"

namespace zel::emu {
namespace {

using enum EPassword;

constexpr std::size_t kDumpBlockSize = 32;
constexpr int kDumpClock = 3;
constexpr int kDumpNonVolatile = 4;

// Blocks rounded up: the 6-byte clock image is 1 block, a 70-byte image 3.
int BlockCount(const Bytes& image) { return static_cast<int>((image.size() + kDumpBlockSize - 1) / kDumpBlockSize); }

std::uint8_t FirmwareBegin(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  // The image must be longer than its header and no longer than the header plus the largest
  // program.
  const std::int64_t size = in.Int("DataSize", 0);
  if (size <= static_cast<std::int64_t>(kFirmwareHeaderSize) ||
      size > static_cast<std::int64_t>(kFirmwareHeaderSize + kMaxFirmwareProgram))
    return kBadParameter;
  // No transfer begins while a receipt, a non-fiscal document or a test print is running.
  if (c.state.receipt.open || c.printing.nonfiscalOpen || c.printing.TestRunning(c.HostMs())) return kNotInThisMode;
  c.firmware.Begin(static_cast<std::size_t>(size));
  return kOk;
}

std::uint8_t FirmwareBlock(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const Bytes raw = in.Bin("BlockData");
  // A missing BlockNumber reads as -1, never the next number, so the block fails and drops the
  // transfer.
  return c.firmware.TakeBlock(in.Int("BlockNumber", -1), std::string(raw.begin(), raw.end())) ? kOk : kBadParameter;
}

std::uint8_t FirmwareEnd(TOpContext& c, const TFieldValues&, TFieldValues&) {
  const std::optional<Bytes> file = c.firmware.End();
  if (!file) return kBadParameter;
  // The received bytes must also parse as a firmware image before the identity takes its version,
  // build and date.
  const std::optional<TFirmwareImage> image = ParseFirmwareImage(*file);
  if (!image) return kBadParameter;
  c.state.identity.firmwareVersion = image->Version;
  c.state.identity.firmwareBuild = image->Build;
  c.state.identity.firmwareDate = image->Date;
  // The restart comes last, after the identity holds the new version.
  c.Restart();
  return kOk;
}

std::uint8_t DampRequest(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const int code = static_cast<int>(in.Int("DeviceCode", -1));
  Bytes image;
  // The whole image is built now, so GetData reads the state as it was at the time of the request.
  if (code == kDumpNonVolatile) {
    const std::string text = SaveStateText(c.state);
    image.assign(text.begin(), text.end());
  } else if (code == kDumpClock) {
    // Day, month, year - 2000, hour, minute, second, as the clock chip keeps them.
    const std::time_t now = static_cast<std::time_t>(c.Now());
    std::tm t{};
    // gmtime_r gives UTC fields; tm_mon counts from 0 and tm_year from 1900, hence the +1 and the
    // -100.
    gmtime_r(&now, &t);
    image = {static_cast<std::uint8_t>(t.tm_mday), static_cast<std::uint8_t>(t.tm_mon + 1),
             static_cast<std::uint8_t>(t.tm_year - 100), static_cast<std::uint8_t>(t.tm_hour),
             static_cast<std::uint8_t>(t.tm_min), static_cast<std::uint8_t>(t.tm_sec)};
  } else {
    return kBadParameter;
  }
  auto& dump = c.firmware.dump;
  // A new request replaces any earlier dump and reads from block 1 again.
  dump = {code, std::move(image), 1};
  out.Set("DataBlockNumber", BlockCount(dump.image));
  return kOk;
}

std::uint8_t GetData(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  auto& dump = c.firmware.dump;
  // No dump running, or every block already read.
  if (dump.deviceCode < 0 || dump.nextBlock > BlockCount(dump.image)) return kFnNoData;
  // Block n covers bytes (n - 1) * 32 up to n * 32, the last one shorter: block 3 of a 70-byte
  // image is bytes 64..69.
  const std::size_t from = static_cast<std::size_t>(dump.nextBlock - 1) * kDumpBlockSize;
  const std::size_t to = std::min(from + kDumpBlockSize, dump.image.size());
  out.Set("DeviceCode", dump.deviceCode);
  out.Set("DataBlockNumber", dump.nextBlock);
  out.Set("DataBlock", Bytes(dump.image.begin() + static_cast<std::ptrdiff_t>(from),
                             dump.image.begin() + static_cast<std::ptrdiff_t>(to)));
  ++dump.nextBlock;
  return kOk;
}

std::uint8_t InterruptDataStream(TOpContext& c, const TFieldValues&, TFieldValues&) {
  // Resets deviceCode to -1, so GetData answers kFnNoData until another request.
  c.firmware.dump = {};
  return kOk;
}

// The text comes back as it was sent.
std::uint8_t SendLongData(TOpContext&, const TFieldValues& in, TFieldValues& out) {
  out.Set("LongData", in.Str("LongData"));
  return kOk;
}

std::uint8_t ReadLoaderVersion(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  out.Set("LoaderVersion", c.state.loaderVersion);
  return kOk;
}

}  // namespace

// Appends this area's operations to the table with the password each needs; the three firmware
// transfer steps are marked kBusyExempt.
void AddFirmwareOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"FirmwareBegin", FirmwareBegin, Admin, kBusyExempt},
      {"FirmwareBlock", FirmwareBlock, Admin, kBusyExempt},
      {"FirmwareEnd", FirmwareEnd, Admin, kBusyExempt},
      {"DampRequest", DampRequest, Operator},
      {"GetData", GetData, Operator},
      {"InterruptDataStream", InterruptDataStream, Operator},
      {"SendLongData", SendLongData, Operator},
      {"ReadLoaderVersion", ReadLoaderVersion, Operator},
  });
}

}  // namespace zel::emu
