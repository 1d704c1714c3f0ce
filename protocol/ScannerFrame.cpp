#include "protocol/ScannerFrame.h"

#include <algorithm>
#include <stdexcept>

namespace zel {

// For example, body {10} gives 01 01 10 11: the check starts from the length byte 01, and 01 XOR
// 10 is 11.
Bytes EncodeScannerFrame(const Bytes& body) {
  if (body.empty() || body.size() > 255) throw std::invalid_argument("scanner frame body of " + std::to_string(body.size()) + " bytes");
  Bytes frame(body.size() + 3);
  frame[0] = kScannerStart;
  frame[1] = static_cast<std::uint8_t>(body.size());
  std::uint8_t check = frame[1];
  // The body byte is stored into the frame first, and the stored value is then folded into the
  // running XOR.
  for (std::size_t i = 0; i < body.size(); ++i) check ^= frame[2 + i] = body[i];
  frame.back() = check;
  return frame;
}

EScannerTake TakeScannerFrame(Bytes& buffer, Bytes& body) {
  // With no SOH in the buffer, stx is end(), so every byte is dropped and the result is
  // Incomplete.
  const auto stx = std::find(buffer.begin(), buffer.end(), kScannerStart);
  buffer.erase(buffer.begin(), stx);
  if (buffer.size() < 2) return EScannerTake::Incomplete;
  const std::size_t length = buffer[1];
  // For example, 01 02 10 AA needs a fifth byte, the check, before it can be taken.
  if (buffer.size() < length + 3) return EScannerTake::Incomplete;
  std::uint8_t check = buffer[1];
  for (std::size_t i = 0; i < length; ++i) check ^= buffer[2 + i];
  // A zero-length frame 01 00 00 is consumed whole but reported as Bad. body is left untouched
  // unless the frame is good.
  const bool good = length > 0 && check == buffer[2 + length];
  if (good) body.assign(buffer.begin() + 2, buffer.begin() + 2 + static_cast<std::ptrdiff_t>(length));
  buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length + 3));
  return good ? EScannerTake::Frame : EScannerTake::Bad;
}

}  // namespace zel
