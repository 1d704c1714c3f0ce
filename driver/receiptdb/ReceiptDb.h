#pragma once
// The driver's receipt database: the documents it closed, one SQLite file per
// fiscal storage (<folder>/<FN serial>.sqlite). The file records the storage's
// serial, so a file of another storage is refused instead of read.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace zel {

// Any failure of the database: it cannot be opened, created, read or written,
// or it belongs to another fiscal storage. The text says which and why.
class EReceiptDbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TDbDocument {
  std::int64_t Number = 0;      // fiscal document number
  int Type = 0;                 // 1 sale, 2 purchase, 3 sale return, 4 purchase return, 5 shift opening
  std::string FiscalSign;       // as printed
  double DateTime = 0;          // days since 30.12.1899, the time of day in the fraction
  std::int64_t Session = 0;
  std::int64_t Sum = 0;         // kopecks
  std::string Text;             // the printed text, lines joined by '\n'
};

class TReceiptDb {
 public:
  // The folder when DBFilePath is empty: $XDG_DATA_HOME/veltrona/receipts,
  // else ~/.local/share/veltrona/receipts.
  static std::string DefaultFolder();
  static std::string FilePath(const std::string& folder, const std::string& fnSerial);

  // create: make the folder and the file when missing (writing); otherwise a
  // missing file is an error (reading).
  TReceiptDb(const std::string& folder, const std::string& fnSerial, bool create);
  ~TReceiptDb();
  TReceiptDb(const TReceiptDb&) = delete;
  TReceiptDb& operator=(const TReceiptDb&) = delete;

  // A document number already there is replaced (the same document again).
  void Add(const TDbDocument& doc);
  std::optional<TDbDocument> Find(std::int64_t number);
  // The numbers of a shift's documents, in order.
  std::vector<std::int64_t> Session(std::int64_t session);

 private:
  void Exec(const char* sql);
  [[noreturn]] void Fail(const std::string& what);
  sqlite3* FDb = nullptr;
  std::string FPath;
};

}  // namespace zel
