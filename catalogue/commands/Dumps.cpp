// Memory dumps and the long-message echo.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// The rows are appended at the end of c, so where they land in the command list depends on which
// Add function ran before this one.
void AddDumpRows(TRows& c) {
  // SendLongData's request and its answer are each a single to-end text, so the echo carries
  // whatever follows the password.
  c.insert(c.end(), {
      {"DampRequest", 0x01, {kPwd, U("DeviceCode", 1)}, {U("DataBlockNumber", 2)},
       "Starts the dump of memory area DeviceCode (4 non-volatile memory, 3 clock); answers the number of "
       "32-byte blocks; 51 for an area the register cannot dump"},
      {"GetData", 0x02, {kPwd}, {U("DeviceCode", 1), U("DataBlockNumber", 2), Raw("DataBlock")},
       "Next block of the dump (numbered from 1; the last one may be shorter); 8 when no dump is running or "
       "every block was sent"},
      {"InterruptDataStream", 0x03, {kPwd}, {}, "Ends the running dump"},
      {"SendLongData", 0xFF70, {kPwd, TxtEnd("LongData")}, {TxtEnd("LongData")},
       "Echoes a long text back (a check of long messages; the frame limits it to 249 bytes)"},
  });
}

}  // namespace zel::rows
