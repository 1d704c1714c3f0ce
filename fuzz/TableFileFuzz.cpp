// The table file that ImportTables reads: any text is records or a bad line,
// and records written back with the file's quoting read as the same cells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/TableFile.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<TTableFileRecord> records;
  int badLine = 0;
  if (!ParseTableFile(text, records, badLine)) {
    if (badLine < 1) __builtin_trap();
    return 0;
  }
  std::string again;
  for (const TTableFileRecord& r : records) {
    for (std::size_t i = 0; i < r.Cells.size(); ++i) again += (i ? ";" : "") + TableFileQuote(r.Cells[i]);
    again += "\n";
  }
  std::vector<TTableFileRecord> reread;
  if (!ParseTableFile(again, reread, badLine) || reread.size() != records.size()) __builtin_trap();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (reread[i].Cells != records[i].Cells) __builtin_trap();
  return 0;
}
