#pragma once
// The register's state on disk, so that a registered register stays
// registered across restarts. A UTF-8 text file, one record per line:
//
//   zelvox-emu-state 1                    first line: format and version
//   <key> <token> <token> ...             one record
//
// Tokens are separated by one space; inside a token "\\" is a backslash,
// "\s" a space, "\t" a tab, "\n" and "\r" line breaks, and "\-" alone the
// empty text. Each area writes and reads the records of its part of the
// state (emulator/model/<area>/<Area>Records.cpp, StateRecords.h); in the
// file they come in this order:
//   id.<name> value                      identity (status)
//   fn.<name> value                      fiscal storage scalars (fn)
//   clock offset                         device time minus host time, seconds (service)
//   cell table row field value           a table cell that differs from its default (tables)
//   cash n value / oper n value          non-zero cash / operation register (reports)
//   doc ..., doctag ..., docticket ..., docreceipt ...
//                                        each stored document with its tags (fn), its
//                                        OFD ticket (fn documents) and content (receipts)
//   pendtag tag value                    a tag of the document in preparation (fn)
//   receipt ..., receiptcontent ...      the open receipt (receipts)
//   okpkeys 0|1                          (service)
//   totals kind v1,v2,...,v16            non-resettable totals of an operation kind (fn)
//   exchange port baudIndex timeout      interface settings (link)
//   mknext ..., mknote ...               sale notifications (marking)
//   fm.* / fmrec / sdfile / svc.*        fiscal memory, SD card files, keys and numbers of the
//                                        model variants (variants/ServiceStateFile.cpp)
// Unknown keys and malformed lines are errors, reported with their line number.
#include <string>

#include "emulator/model/DeviceState.h"

namespace zel::emu {

std::string SaveStateText(const TDeviceState& state);
// Throws std::runtime_error naming the line of the first problem.
TDeviceState LoadStateText(const std::string& text);

// Whole files; saving writes a temporary file and renames it over the old one.
void SaveStateFile(const std::string& path, const TDeviceState& state);
TDeviceState LoadStateFile(const std::string& path);

}  // namespace zel::emu
