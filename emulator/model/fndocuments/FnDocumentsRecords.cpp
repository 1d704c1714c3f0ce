// The OFD's tickets in the state file: docticket number time, when the ticket
// of document `number` came (device time).
#include "emulator/model/StateRecords.h"

namespace zel::emu {

const TStatePart& TicketRecords() {
  static const TStatePart part{
      nullptr,
      [](const TFnDocument& d, TStateWriter& w) {
        if (d.ticketTime) w.Line("docticket", d.number, d.ticketTime);
      },
      {{"docticket",
        [](TDeviceState& s, const TStateRecord& r) {
          r.Need(2);
          DocumentOf(s, r.Num(1), "ticket of an unknown document").ticketTime = r.Num(2);
        }}},
  };
  return part;
}

}  // namespace zel::emu
