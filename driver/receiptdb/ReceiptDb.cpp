/*
 * Keeps each fiscal storage's closed documents in its own SQLite file and ties that file to the
 * storage's serial. The constructor checks the serial, builds the path, opens or creates the file,
 * creates the tables, and then either writes the serial into the meta table or refuses a file that
 * holds a different one. Add, Find and Session each prepare a fresh statement through TStatement,
 * which finalises it on every exit, including a throw. Every failure, whether from the
 * constructor, Exec or Fail, is raised as EReceiptDbError, with the file path and SQLite's own
 * message.
 */
#include "driver/receiptdb/ReceiptDb.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace zel {

namespace {
// Written into the meta table only when a file first gets its serial; nothing here reads it back.
constexpr int kSchemaVersion = 1;
// SQLite retries a locked database for up to this many milliseconds before giving up; the
// resulting busy error then reaches the caller through Fail.
constexpr int kBusyTimeoutMs = 5000;

// A prepared statement, finalised when it goes.
class TStatement {
 public:
  // A failed prepare leaves FStmt null, which callers test through operator bool. They then call
  // Fail, which reads the error the failed prepare left on the connection.
  TStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &FStmt, nullptr) != SQLITE_OK) FStmt = nullptr;
  }
  ~TStatement() { sqlite3_finalize(FStmt); }
  // Copying is deleted because two owners would finalise the same statement.
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  sqlite3_stmt* get() const { return FStmt; }
  explicit operator bool() const { return FStmt != nullptr; }

 private:
  sqlite3_stmt* FStmt = nullptr;
};

// The text is copied with its byte count, so embedded NUL characters are kept, and a NULL column
// gives an empty string. The byte count is read after the text, so it matches the text form.
std::string Column(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
           : std::string();
}

// A serial becomes a file name: digits and letters only.
bool SafeSerial(const std::string& serial) {
  // The serial becomes part of a path, so anything other than one to 32 letters or digits is
  // refused. For example, "../x" or "a/b" is refused before any path is built.
  if (serial.empty() || serial.size() > 32) return false;
  for (char c : serial)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

std::string TReceiptDb::DefaultFolder() {
  // An empty XDG_DATA_HOME counts as unset. With no HOME either, the folder becomes relative to
  // the working directory ("./.local/share/...").
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data && *data) {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : ".") + "/.local/share";
  }
  return base + "/veltrona/receipts";
}

std::string TReceiptDb::FilePath(const std::string& folder, const std::string& fnSerial) {
  // For example, folder "/tmp/r" and serial "123" give "/tmp/r/123.sqlite"; an empty folder uses
  // DefaultFolder instead.
  return (folder.empty() ? DefaultFolder() : folder) + "/" + fnSerial + ".sqlite";
}

TReceiptDb::TReceiptDb(const std::string& folder, const std::string& fnSerial, bool create) {
  if (!SafeSerial(fnSerial)) throw EReceiptDbError("bad fiscal storage serial number '" + fnSerial + "'");
  FPath = FilePath(folder, fnSerial);
  std::error_code ec;
  if (create) {
    // Only the folder is made here; SQLite creates the file itself because the open flags include
    // SQLITE_OPEN_CREATE.
    std::filesystem::create_directories(std::filesystem::path(FPath).parent_path(), ec);
    if (ec) throw EReceiptDbError(FPath + ": " + ec.message());
  } else if (!std::filesystem::is_regular_file(FPath, ec)) {
    // When reading, a missing file is reported in its own words instead of as an open error.
    throw EReceiptDbError(FPath + ": no receipt database for this fiscal storage");
  }
  // FULLMUTEX opens the connection in serialized mode, so one TReceiptDb may be called from
  // several threads.
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(FPath.c_str(), &FDb, flags, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can leave a handle even when it fails; the handle is read for the message
    // and then closed. A null handle means no memory could be allocated.
    const std::string why = FDb ? sqlite3_errmsg(FDb) : "out of memory";
    sqlite3_close(FDb);
    FDb = nullptr;
    throw EReceiptDbError(FPath + ": " + why);
  }
  sqlite3_busy_timeout(FDb, kBusyTimeoutMs);
  // A constructor that throws gets no destructor call, so every failure after the open closes the
  // handle here before rethrowing.
  try {
    Exec("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS documents (number INTEGER PRIMARY KEY, type INTEGER NOT NULL, "
         "fiscal_sign TEXT NOT NULL, date_time REAL NOT NULL, session INTEGER NOT NULL, sum INTEGER NOT NULL, "
         "text TEXT NOT NULL)");
    Exec("CREATE INDEX IF NOT EXISTS documents_session ON documents (session, number)");
    // No row gives an empty serial, which marks a new file; any other step result than a row or
    // done is a read failure.
    TStatement get(FDb, "SELECT value FROM meta WHERE key = 'fn_serial'");
    if (!get) Fail("read");
    std::string serial;
    const int rc = sqlite3_step(get.get());
    if (rc == SQLITE_ROW) serial = Column(get.get(), 0);
    else if (rc != SQLITE_DONE) Fail("read");
    if (serial.empty()) {
      // On a new file, the serial and the schema version are written in one statement.
      TStatement put(FDb, "INSERT INTO meta (key, value) VALUES ('fn_serial', ?1), ('version', ?2)");
      if (!put) Fail("write");
      sqlite3_bind_text(put.get(), 1, fnSerial.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(put.get(), 2, std::to_string(kSchemaVersion).c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(put.get()) != SQLITE_DONE) Fail("write");
    } else if (serial != fnSerial) {
      // A file whose recorded serial is a different storage's is refused, even though its name
      // matched.
      throw EReceiptDbError(FPath + ": the database belongs to fiscal storage " + serial);
    }
  } catch (...) {
    sqlite3_close(FDb);
    FDb = nullptr;
    throw;
  }
}

TReceiptDb::~TReceiptDb() { sqlite3_close(FDb); }

// This never returns. The message is whatever the connection last recorded, so it must be called
// right after the failing SQLite call.
void TReceiptDb::Fail(const std::string& what) {
  throw EReceiptDbError(FPath + ": cannot " + what + ": " + sqlite3_errmsg(FDb));
}

void TReceiptDb::Exec(const char* sql) {
  char* error = nullptr;
  // The message sqlite3_exec allocates is copied, then released with sqlite3_free before throwing;
  // when it gave none, the connection's message is used.
  if (sqlite3_exec(FDb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : sqlite3_errmsg(FDb);
    sqlite3_free(error);
    throw EReceiptDbError(FPath + ": " + why);
  }
}

void TReceiptDb::Add(const TDbDocument& doc) {
  // The number is the primary key, so INSERT OR REPLACE overwrites a document that is already
  // stored instead of failing.
  TStatement s(FDb,
               "INSERT OR REPLACE INTO documents (number, type, fiscal_sign, date_time, session, sum, text) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (!s) Fail("write");
  sqlite3_bind_int64(s.get(), 1, doc.Number);
  sqlite3_bind_int(s.get(), 2, doc.Type);
  sqlite3_bind_text(s.get(), 3, doc.FiscalSign.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_double(s.get(), 4, doc.DateTime);
  sqlite3_bind_int64(s.get(), 5, doc.Session);
  sqlite3_bind_int64(s.get(), 6, doc.Sum);
  // The text is bound with its explicit size, so embedded NUL characters survive; SQLITE_TRANSIENT
  // makes SQLite copy each string before the call returns.
  sqlite3_bind_text(s.get(), 7, doc.Text.c_str(), static_cast<int>(doc.Text.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s.get()) != SQLITE_DONE) Fail("write");
}

std::optional<TDbDocument> TReceiptDb::Find(std::int64_t number) {
  TStatement s(FDb,
               "SELECT number, type, fiscal_sign, date_time, session, sum, text FROM documents WHERE number = ?1");
  if (!s) Fail("read");
  sqlite3_bind_int64(s.get(), 1, number);
  const int rc = sqlite3_step(s.get());
  // Because number is the primary key there is at most one row, and "done" on the first step means
  // the document is absent.
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) Fail("read");
  TDbDocument d;
  d.Number = sqlite3_column_int64(s.get(), 0);
  d.Type = sqlite3_column_int(s.get(), 1);
  d.FiscalSign = Column(s.get(), 2);
  d.DateTime = sqlite3_column_double(s.get(), 3);
  d.Session = sqlite3_column_int64(s.get(), 4);
  d.Sum = sqlite3_column_int64(s.get(), 5);
  d.Text = Column(s.get(), 6);
  return d;
}

std::vector<std::int64_t> TReceiptDb::Session(std::int64_t session) {
  // The documents_session index covers (session, number), so both the filter and the order come
  // from it. A shift with no documents gives an empty vector.
  TStatement s(FDb, "SELECT number FROM documents WHERE session = ?1 ORDER BY number");
  if (!s) Fail("read");
  sqlite3_bind_int64(s.get(), 1, session);
  std::vector<std::int64_t> numbers;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) numbers.push_back(sqlite3_column_int64(s.get(), 0));
  // The loop stops at the first step that is not a row; anything but "done" means the read broke
  // off part way.
  if (rc != SQLITE_DONE) Fail("read");
  return numbers;
}

}  // namespace zel
