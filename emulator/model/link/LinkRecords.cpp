// Interface settings in the state file: exchange port baudIndex timeout
// (0 RS-232, 1 USB, 2 TCP).
#include "emulator/model/StateRecords.h"

namespace zel::emu {

const TStatePart& ExchangeRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) {
        for (std::size_t p = 0; p < s.exchange.size(); ++p)
          w.Line("exchange", p, s.exchange[p].baudRate, s.exchange[p].timeout);
      },
      nullptr,
      {{"exchange",
        [](TDeviceState& s, const TStateRecord& r) {
          r.Need(3);
          const std::int64_t port = r.Num(1);
          if (port < 0 || port > 2) throw std::runtime_error("interface out of range");
          s.exchange[static_cast<std::size_t>(port)] = {static_cast<int>(r.Num(2)), static_cast<int>(r.Num(3))};
        }}},
  };
  return part;
}

}  // namespace zel::emu
