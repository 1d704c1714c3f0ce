// Service functions: the clock, factory programming, resets, the SD card,
// the authorization key and the reboot.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Appends the service rows to c, after what it holds. ResetSettings is the one row with no request
// fields at all, and SetSCPassword sends the service-centre password in place of kPwd.
void AddServiceRows(TRows& c) {
  // Some rows need an order. SetDate comes first, then ConfirmDate with the date, and the register
  // is in mode 6 in between. WriteAuthKey comes before RewriteAuthKey, which answers 115 when no
  // key is written. LoadBlockOnSDCard goes block by block from 0, so a 200-byte firmware file is
  // blocks 0 and 1 of 128 and 72 bytes, then an empty block to end it.
  c.insert(c.end(), {
      {"SetSerialNumber", 0x0E, {kPwd, TxtEnd("SerialNumber")}, {},
       "Writes the register serial number (up to 20 digits) once; 115 when it is already set"},
      {"SetTime", 0x21, {kPwd, T("Time")}, {}, "Sets the clock"},
      {"SetDate", 0x22, {kPwd, D("Date")}, {}, "Proposes a date; mode 6 until ConfirmDate"},
      {"ConfirmDate", 0x23, {kPwd, D("Date")}, {}, "Confirms the proposed date"},
      {"ResetSettings", 0x98, {}, {}, "Technological reset: settings tables back to their defaults, registers cleared"},
      {"ResetSummary", 0x27, {kPwd}, {kOp}, "General reset: cash and operation registers cleared; the shift must be closed"},
      {"SetPointPosition", 0x90, {kPwd, U("PointPosition", 1)}, {},
       "Decimal point: 1 two decimals, 0 none; the shift must be closed"},
      {"SetSCPassword", 0x91, {U("SCPassword", 4), U("NewSCPassword", 4)}, {},
       "Changes the service-centre password (up to 8 digits); 79 when the current one is wrong"},
      {"InitEEPROM", 0x92, {kPwd}, {}, "Initializes the settings memory: tables to defaults, registers cleared"},
      {"LoadBlockOnSDCard", 0x93, {kPwd, U("FileType", 1), U("BlockNumber", 2), Raw("BlockData")},
       {U("BlockNumber", 2)},
       "One block (up to 128 bytes) of file FileType (0 loader, 1 firmware) to the SD card; block 0 starts the file, "
       "an empty block ends it; answers the block number taken; 51 for a block out of order"},
      {"WriteAuthKey", 0x94, {kPwd, TxtEnd("AuthKey")}, {},
       "Writes the authorization key (32 hex digits); 115 when a key is already written"},
      {"RewriteAuthKey", 0x95, {kPwd, TxtEnd("AuthKey")}, {}, "Replaces the authorization key; 115 when none is written"},
      {"ResetAuthKey", 0x96, {kPwd}, {}, "Removes the authorization key"},
      {"RebootKKT", 0x97, {kPwd}, {},
       "Reboots the register after the answer: its lines drop for a moment and come back, the state kept"},
  });
}

}  // namespace zel::rows
