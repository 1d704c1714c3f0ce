// A firmware image received in blocks.
#include "emulator/model/firmware/FirmwareModel.h"

namespace zel::emu {
namespace {
constexpr std::size_t kMaxBlock = 128;
}  // namespace

void TFirmwareModel::Begin(std::size_t size) {
  image_.clear();
  size_ = size;
  nextBlock_ = 0;
}

bool TFirmwareModel::TakeBlock(std::int64_t number, const std::string& block) {
  // A block is accepted only while a transfer runs, with exactly the next number, 1..128 bytes,
  // and not past the announced size; anything else drops the whole transfer, so later blocks fail
  // until Begin.
  if (nextBlock_ < 0 || number != nextBlock_ || block.empty() || block.size() > kMaxBlock ||
      image_.size() + block.size() > size_) {
    Restart();
    return false;
  }
  image_ += block;
  ++nextBlock_;
  return true;
}

std::optional<Bytes> TFirmwareModel::End() {
  Bytes file(image_.begin(), image_.end());
  // For example, size 300 is whole after blocks 0..2 of 128, 128 and 44 bytes.
  const bool whole = nextBlock_ >= 0 && file.size() == size_;
  Restart();
  if (!whole) return std::nullopt;
  return file;
}

void TFirmwareModel::Restart() {
  nextBlock_ = -1;
  image_.clear();
}

}  // namespace zel::emu
