#pragma once
// Firmware's own state: an image being received in blocks, and a memory dump
// being read out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/Bytes.h"

namespace zel::emu {

class TFirmwareModel {
 public:
  // A transfer of an image of `size` bytes begins; its blocks follow from number 0.
  void Begin(std::size_t size);
  // False for a block out of order, empty, too large or past the size, and the
  // transfer is over (Begin starts another).
  bool TakeBlock(std::int64_t number, const std::string& block);
  // The image when every byte of it came; the transfer is over either way.
  std::optional<Bytes> End();
  // A restart drops a transfer.
  void Restart();

  // A memory dump: the area's image, read in blocks from 1.
  struct TDump {
    int deviceCode = -1;  // -1: no dump running
    Bytes image;
    int nextBlock = 1;
  } dump;

 private:
  std::string image_;
  std::size_t size_ = 0;
  int nextBlock_ = -1;  // -1: no transfer running
};

}  // namespace zel::emu
