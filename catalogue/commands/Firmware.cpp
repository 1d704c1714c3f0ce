// Firmware: the update transfer, the loader's version, memory dumps and the
// long-message echo.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Every row's request starts with the 4-byte password, and the three transfer rows answer only the
// operator number.
void AddFirmwareRows(TRows& c) {
  // A 2-byte block number is enough: at 128 bytes a block, a 4 MiB program plus its 36-byte header
  // takes 32768 + 1 = 32769 blocks, numbered 0 to 32768, which is well under 65535.
  c.insert(c.end(), {
      {"FirmwareBegin", 0xF0, {kPwd, U("DataSize", 4)}, {kOp},
       "Starts a firmware transfer of n bytes (1..4 MiB and the header); 115 while a document or test run is open"},
      {"FirmwareBlock", 0xF1, {kPwd, U("BlockNumber", 2), Raw("BlockData")}, {kOp},
       "Block n of the firmware image (up to 128 bytes, numbered from 0); 51 out of order or past the size"},
      {"FirmwareEnd", 0xF2, {kPwd}, {kOp},
       "Checks the received image (docs/firmware-update.md), takes its version and restarts; 51 for a bad image"},
      {"DampRequest", 0x01, {kPwd, U("DeviceCode", 1)}, {U("DataBlockNumber", 2)},
       "Starts the dump of memory area DeviceCode (4 non-volatile memory, 3 clock); answers the number of "
       "32-byte blocks; 51 for an area the register cannot dump"},
      {"GetData", 0x02, {kPwd}, {U("DeviceCode", 1), U("DataBlockNumber", 2), Raw("DataBlock")},
       "Next block of the dump (numbered from 1; the last one may be shorter); 8 when no dump is running or "
       "every block was sent"},
      {"InterruptDataStream", 0x03, {kPwd}, {}, "Ends the running dump"},
      {"SendLongData", 0xFF70, {kPwd, TxtEnd("LongData")}, {TxtEnd("LongData")},
       "Echoes a long text back (a check of long messages; the frame limits it to 249 bytes)"},
      {"ReadLoaderVersion", 0xFFA4, {kPwd}, {TxtEnd("LoaderVersion")}, "The boot loader's version"},
  });
}

}  // namespace zel::rows
