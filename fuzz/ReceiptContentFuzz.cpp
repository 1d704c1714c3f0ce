// The virtual register reading a receipt kept in its state file. Whatever the
// text, it is refused with std::runtime_error or read into a receipt whose
// text form reads back to the same receipt.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "emulator/model/receipts/ReceiptData.h"

using namespace zel::emu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TReceiptContent receipt;
  try {
    receipt = ParseReceiptContent(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (!(ParseReceiptContent(ReceiptContentText(receipt)) == receipt)) __builtin_trap();
  return 0;
}
