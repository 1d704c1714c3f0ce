// The driver reading a device server's answer lines: the JSON reader, the
// answer's id, error and result, and a SendData result's code and hex bytes.
// Every line must give a result or a driver error, never a crash; a result
// dumped and read again must read the same; the direct reading of the
// server's own SendData answers agrees with the JSON reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/DriverError.h"
#include "driver/Json.h"
#include "driver/ServerTransport.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  // The direct reading of a SendData answer, where it takes a line, must
  // agree with the JSON reader's.
  const std::optional<TSendDataResult> plain = ReadPlainSendDataAnswer(line, 7);
  try {
    const std::optional<TJson> result = ReadServerAnswer(line, 7, "SendData");
    if (!result) {
      if (plain) __builtin_trap();
      return 0;
    }
    const std::string dumped = result->Dump();
    if (TJson::Parse(dumped).Dump() != dumped) __builtin_trap();
    const TSendDataResult read = ReadSendDataResult(*result);
    if (plain && (plain->Code != read.Code || plain->Answer != read.Answer)) __builtin_trap();
  } catch (const EDriverError&) {
    if (plain) __builtin_trap();  // a clear result code for a bad line
  }
  return 0;
}
