// Transfers in blocks: a user font file that becomes font 9, and a firmware
// image the register checks, takes the version of, and restarts with.
#include "catalogue/FirmwareImage.h"
#include "common/Crc.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/DeviceResult.h"

namespace zel::emu {
namespace {

constexpr std::size_t kMaxBlock = 128;
constexpr std::size_t kMaxFontFile = 8 + 256 * kMaxFontHeight * ((kMaxFontWidth + 7) / 8);

std::uint32_t Crc32Of(const std::string& s) {
  return Crc32(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Appends block `number` when it is the next one; block 0 starts anew.
bool TakeBlock(std::string& data, int& next, std::int64_t number, const std::string& block, std::size_t limit) {
  if (block.empty() || block.size() > kMaxBlock) return false;
  if (number == 0) {
    data.clear();
    next = 0;
  }
  if (next < 0 || number != next || data.size() + block.size() > limit) return false;
  data += block;
  ++next;
  return true;
}

}  // namespace

std::uint8_t TDeviceModel::LoadFontBlock(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const Bytes raw = in.Bin("BlockData");
  if (!TakeBlock(fontLoad_, fontNextBlock_, in.Int("BlockNumber", -1), std::string(raw.begin(), raw.end()), kMaxFontFile)) {
    fontNextBlock_ = -1;
    fontLoad_.clear();
    return kBadParameter;
  }
  return kOk;
}

std::uint8_t TDeviceModel::LoadFontEnd(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const std::string file = std::move(fontLoad_);
  const bool running = fontNextBlock_ >= 0;
  fontLoad_.clear();
  fontNextBlock_ = -1;
  if (!running || static_cast<std::int64_t>(file.size()) != in.Int("DataSize", -1) ||
      Crc32Of(file) != static_cast<std::uint32_t>(in.Int("DataCrc", -1)))
    return kBadParameter;
  std::optional<TTapeFont> font = ParseFontFile(file);
  if (!font) return kBadParameter;
  userFont_ = std::move(font);
  return kOk;
}

std::uint8_t TDeviceModel::ReadFontHash(const TFieldValues& in, TFieldValues& out) {
  if (OperatorOf(in.Int("Password", -1)) == 0) return kWrongPassword;
  out.Set("FontHash", static_cast<std::int64_t>(Crc32Of(FontFileBytes(*FontLocked(9)))));
  return kOk;
}

std::uint8_t TDeviceModel::ResetFont(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  userFont_.reset();
  return kOk;
}

std::uint8_t TDeviceModel::FirmwareBegin(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const std::int64_t size = in.Int("DataSize", 0);
  if (size <= static_cast<std::int64_t>(kFirmwareHeaderSize) ||
      size > static_cast<std::int64_t>(kFirmwareHeaderSize + kMaxFirmwareProgram))
    return kBadParameter;
  if (s_.receipt.open || nonfiscalOpen_ || TestRunningLocked()) return kNotInThisMode;
  firmware_.clear();
  firmwareSize_ = static_cast<std::size_t>(size);
  firmwareNextBlock_ = 0;
  return kOk;
}

std::uint8_t TDeviceModel::FirmwareBlock(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const Bytes raw = in.Bin("BlockData");
  const std::string block(raw.begin(), raw.end());
  if (firmwareNextBlock_ < 0 || in.Int("BlockNumber", -1) != firmwareNextBlock_ || block.empty() ||
      block.size() > kMaxBlock || firmware_.size() + block.size() > firmwareSize_) {
    firmwareNextBlock_ = -1;  // the transfer is over; FirmwareBegin starts another
    firmware_.clear();
    return kBadParameter;
  }
  firmware_ += block;
  ++firmwareNextBlock_;
  return kOk;
}

std::uint8_t TDeviceModel::FirmwareEnd(const TFieldValues& in, TFieldValues&) {
  if (!IsAdmin(in.Int("Password", -1))) return kWrongPassword;
  const Bytes file(firmware_.begin(), firmware_.end());
  const bool whole = firmwareNextBlock_ >= 0 && file.size() == firmwareSize_;
  firmwareNextBlock_ = -1;
  firmware_.clear();
  if (!whole) return kBadParameter;
  const std::optional<TFirmwareImage> image = ParseFirmwareImage(file);
  if (!image) return kBadParameter;
  s_.identity.firmwareVersion = image->Version;
  s_.identity.firmwareBuild = image->Build;
  s_.identity.firmwareDate = image->Date;
  RestartLocked();
  return kOk;
}

}  // namespace zel::emu
