// Memory dumps: the register sends a memory area in 32-byte blocks. The
// non-volatile memory is the register's saved state, the clock area the
// current date and time. Also the long-data echo.
#include <algorithm>
#include <ctime>

#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/StateFile.h"

namespace zel::emu {

namespace {
// Block size in bytes; the last block may be shorter.
constexpr std::size_t kDumpBlockSize = 32;
constexpr int kDumpClock = 3;
constexpr int kDumpNonVolatile = 4;

// Ceiling division: a 70-byte image gives 3 blocks (32, 32, 6), and an empty image gives 0.
int BlockCount(const Bytes& image) { return static_cast<int>((image.size() + kDumpBlockSize - 1) / kDumpBlockSize); }
}  // namespace

std::uint8_t TDeviceModel::DampRequest(const TFieldValues& in, TFieldValues& out) {
  // Any operator's password is accepted.
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  const int code = static_cast<int>(in.Int("DeviceCode", -1));
  Bytes image;
  if (code == kDumpNonVolatile) {
    // The non-volatile image is the state file's text of the current state.
    const std::string text = SaveStateText(s_);
    image.assign(text.begin(), text.end());
  } else if (code == kDumpClock) {
    // Day, month, year - 2000, hour, minute, second, as the clock chip keeps them.
    const std::time_t now = static_cast<std::time_t>(NowLocked());
    std::tm t{};
    gmtime_r(&now, &t);
    image = {static_cast<std::uint8_t>(t.tm_mday), static_cast<std::uint8_t>(t.tm_mon + 1),
             static_cast<std::uint8_t>(t.tm_year - 100), static_cast<std::uint8_t>(t.tm_hour),
             static_cast<std::uint8_t>(t.tm_min), static_cast<std::uint8_t>(t.tm_sec)};
  } else {
    // Another device code leaves any earlier dump as it was.
    return kBadParameter;
  }
  // Reading restarts at block 1.
  dump_ = {code, std::move(image), 1};
  out.Set("DataBlockNumber", BlockCount(dump_.image));
  return kOk;
}

std::uint8_t TDeviceModel::GetData(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  // A negative device code, or a block past the last, gives kFnNoData; reading never wraps around
  // to block 1.
  if (dump_.deviceCode < 0 || dump_.nextBlock > BlockCount(dump_.image)) return kFnNoData;
  // Block 2 of a 70-byte image covers bytes 32..63, and block 3 covers bytes 64..69.
  const std::size_t from = static_cast<std::size_t>(dump_.nextBlock - 1) * kDumpBlockSize;
  const std::size_t to = std::min(from + kDumpBlockSize, dump_.image.size());
  out.Set("DeviceCode", dump_.deviceCode);
  out.Set("DataBlockNumber", dump_.nextBlock);
  out.Set("DataBlock", Bytes(dump_.image.begin() + static_cast<std::ptrdiff_t>(from),
                             dump_.image.begin() + static_cast<std::ptrdiff_t>(to)));
  ++dump_.nextBlock;
  return kOk;
}

std::uint8_t TDeviceModel::InterruptDataStream(const TFieldValues& in, TFieldValues&) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  // Drops the dump being read.
  dump_ = {};
  return kOk;
}

std::uint8_t TDeviceModel::SendLongData(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  // The text is echoed back as given.
  out.Set("LongData", in.Str("LongData"));
  return kOk;
}

// This file's rows of the operation table.
void TDeviceModel::AddDumpOps(TOpRows& ops) {
  using M = TDeviceModel;
  ops.insert(ops.end(), {
      {"DampRequest", &M::DampRequest, false},
      {"GetData", &M::GetData, false},
      {"InterruptDataStream", &M::InterruptDataStream, false},
      {"SendLongData", &M::SendLongData, false},
  });
}

}  // namespace zel::emu
