// The link: speed, timeout and TCP port of each of the register's interfaces.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

void AddLinkRows(TRows& c) {
  c.insert(c.end(), {
      {"SetExchangeParam", 0x14, {kPwd, U("PortNumber", 1), U("BaudRate", 1), U("Timeout", 2), U("TCPPort", 2)}, {},
       "Sets speed index, timeout (ms) and TCP port of interface PortNumber (0 RS-232, 1 USB, 2 TCP)"},
      {"GetExchangeParam", 0x15, {kPwd, U("PortNumber", 1)}, {U("BaudRate", 1), U("Timeout", 2), U("TCPPort", 2)},
       "Speed index, timeout (ms) and TCP port of interface PortNumber"},
  });
}

}  // namespace zel::rows
