// The registers in the state file: cash n value / oper n value, for a
// register that is not zero.
#include "emulator/model/StateRecords.h"

namespace zel::emu {
namespace {

// Numbers outside 0 to 4095 stop the load with an exception. The vector grows with zeros to reach
// the number and never shrinks.
void LoadRegister(std::vector<std::int64_t>& registers, const TStateRecord& r) {
  r.Need(2);
  const std::int64_t i = r.Num(1);
  if (i < 0 || i > 4095) throw std::runtime_error("register number out of range");
  if (registers.size() <= static_cast<std::size_t>(i)) registers.resize(static_cast<std::size_t>(i) + 1, 0);
  registers[static_cast<std::size_t>(i)] = r.Num(2);
}

}  // namespace

const TStatePart& RegisterRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) {
        // Zero registers get no line, so a register absent from the file loads as zero only if it
        // was zero before.
        for (std::size_t i = 0; i < s.cashRegisters.size(); ++i)
          if (s.cashRegisters[i]) w.Line("cash", i, s.cashRegisters[i]);
        for (std::size_t i = 0; i < s.operationRegisters.size(); ++i)
          if (s.operationRegisters[i]) w.Line("oper", i, s.operationRegisters[i]);
      },
      nullptr,
      {
          {"cash", [](TDeviceState& s, const TStateRecord& r) { LoadRegister(s.cashRegisters, r); }},
          {"oper", [](TDeviceState& s, const TStateRecord& r) { LoadRegister(s.operationRegisters, r); }},
      },
  };
  return part;
}

}  // namespace zel::emu
