// The driver opening a receipt database file it finds on disk: whatever the
// file holds, it is refused with EReceiptDbError or read; never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "driver/receiptdb/ReceiptDb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "zel-fuzz-receiptdb-XXXXXX").string();
    return mkdtemp(dir.data()) ? dir : std::string("/tmp");
  }();
  const std::string path = zel::TReceiptDb::FilePath(folder, "9999078900001234");
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  try {
    zel::TReceiptDb db(folder, "9999078900001234", false);
    db.Find(1);
    for (std::int64_t n : db.Session(1))
      if (!db.Find(n)) __builtin_trap();  // listed, so it is there
  } catch (const zel::EReceiptDbError&) {
  }
  std::remove(path.c_str());
  return 0;
}
