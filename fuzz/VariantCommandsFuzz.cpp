// libFuzzer entry for the register's models: the first byte chooses the
// model (today's, the older one with fiscal memory and EKLZ, Belarus,
// Tajikistan), the rest is a sequence of commands as in command_decoder (a
// length byte and that many bytes). Every command gets an answer; nothing
// crashes, whatever the fiscal memory, the lock or the SD card hold by then.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "emulator/model/CommandHandler.h"
#include "emulator/model/variants/Variant.h"

namespace {
struct TRegister {
  explicit TRegister(int variant) : model(Identity(variant)), handler(model) {}
  static zel::emu::TIdentity Identity(int variant) {
    zel::emu::TIdentity id;
    id.variant = variant;
    id.serial = "0012345678";
    return id;
  }
  zel::emu::TDeviceModel model;
  zel::emu::TCommandHandler handler;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<TRegister> registers[4];
  if (size == 0) return 0;
  const int variant = data[0] % 4;
  if (!registers[variant]) registers[variant] = std::make_unique<TRegister>(variant);
  TRegister& r = *registers[variant];
  std::size_t pos = 1;
  while (pos < size) {
    std::size_t length = data[pos++];
    if (length > size - pos) length = size - pos;
    const zel::Bytes command(data + pos, data + pos + length);
    const zel::Bytes answer = r.handler.Handle(command);
    if (!command.empty() && answer.size() < 2) __builtin_trap();  // every command is answered
    pos += length;
  }
  return 0;
}
