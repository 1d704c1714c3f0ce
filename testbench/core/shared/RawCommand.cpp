/*
 * Sends raw command bytes through the driver as hex text with binary conversion on, collects the
 * result code and the answer bytes, and builds FE service commands with a little-endian parameter.
 */
#include "testbench/core/shared/RawCommand.h"

#include "common/Hex.h"
#include "driver/Zelvox.h"

namespace zel::tb {

Bytes TRawAnswer::Payload() const {
  // An answer of two bytes or fewer has no payload.
  if (Answer.size() <= 2) return {};
  return Bytes(Answer.begin() + 2, Answer.end());
}

TRawAnswer SendRawCommand(TZelvox& driver, const Bytes& command) {
  driver.put_BinaryConversion(1);
  driver.put_TransferBytes(BytesToHex(command));
  TRawAnswer out;
  out.ResultCode = driver.ExchangeBytes();
  // An answer that fails to decode as hex leaves Answer empty.
  out.Answer = TryHexToBytes(driver.get_TransferBytes()).value_or(Bytes{});
  return out;
}

Bytes ServiceCommand(std::uint8_t subCode, std::uint32_t parameter) {
  // The parameter goes least significant byte first: 0x47D93B6E gives 6E 3B D9 47.
  return {0xFE, subCode, static_cast<std::uint8_t>(parameter), static_cast<std::uint8_t>(parameter >> 8),
          static_cast<std::uint8_t>(parameter >> 16), static_cast<std::uint8_t>(parameter >> 24)};
}

}  // namespace zel::tb
