/*
 * Reads, checks and writes key files. LoadPskEntry opens the file once, checks the open
 * descriptor's type, owner, mode and size, reads at most kPskMaxFileSize bytes and hands the text
 * to ParsePskEntry. ParsePskEntry splits the text into "field: value" lines and lines of hex key
 * digits. ParsePorts and ValidKeyName check the optional fields both when a file is parsed and
 * when CreatePskFile writes one. Key text and key bytes are wiped with OPENSSL_cleanse after
 * parsing and in TPskEntry's destructor. The Bytes-returning wrappers keep only the key of a full
 * entry.
 */
#include "common/tls/PskKey.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/Hex.h"
#include "common/tls/TlsChannel.h"

namespace zel {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so " \t1-3\r" gives "1-3"; an empty or
// all-blank view gives an empty view.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// "1,3-5" into ranges; false when it is not such a list of 1..255.
bool ParsePorts(std::string_view text, std::vector<std::pair<int, int>>& ports) {
  ports.clear();
  std::size_t start = 0;
  // The loop runs while start <= size so that the text after the last comma is parsed too. An
  // empty text or a trailing comma yields an empty item, which stoi rejects by throwing, so the
  // whole list is refused.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string item(Trim(text.substr(start, end - start)));
    const auto dash = item.find('-');
    try {
      std::size_t used = 0;
      const int from = std::stoi(item.substr(0, dash), &used);
      // stoi stops at the first non-digit, so used must reach the dash, or the end, for the part
      // to be all number. For example, "3x-5" gives used 1 against dash 2 and is refused. "-5" has
      // its dash at 0, so stoi gets "" and throws.
      if (used != (dash == std::string::npos ? item.size() : dash)) return false;
      int to = from;
      if (dash != std::string::npos) {
        const std::string rest = item.substr(dash + 1);
        to = std::stoi(rest, &used);
        if (used != rest.size()) return false;
      }
      // Ranges are inclusive: "3-5" gives the pair (3,5), while "5-3", "0" and "256" are refused.
      if (from < 1 || to > 255 || from > to) return false;
      ports.emplace_back(from, to);
    } catch (const std::exception&) {
      return false;
    }
    start = end + 1;
  }
  return !ports.empty();
}

}  // namespace

bool ValidKeyName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  // The character goes through an unsigned char cast so that bytes above 127 never reach isalnum
  // as negative values.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

bool TPskEntry::AllowsPort(int com) const {
  // With no ports line every COM number passes. Otherwise com must fall inside one inclusive
  // range: (1,1),(3,5) allow 4 but not 2.
  if (Ports.empty()) return true;
  for (const auto& [from, to] : Ports)
    if (com >= from && com <= to) return true;
  return false;
}

// Wipes the key bytes before the vector releases them.
TPskEntry::~TPskEntry() { OPENSSL_cleanse(Key.data(), Key.size()); }

std::optional<Bytes> ParsePskText(std::string_view text, std::string& error) {
  std::optional<TPskEntry> entry = ParsePskEntry(text, error);
  if (!entry) return std::nullopt;
  // Only the key is kept; the entry is destroyed on return, and its destructor wipes whatever Key
  // still holds.
  return std::move(entry->Key);
}

std::optional<TPskEntry> ParsePskEntry(std::string_view text, std::string& error) {
  TPskEntry entry;
  // A later name line replaces this default, and with several name lines the last valid one wins.
  entry.Name = kDefaultKeyName;
  std::string digits;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const auto first = line.find_first_not_of(" \t\r");
    start = end + 1;
    // Only a '#' as the first non-blank character makes a comment, so a '#' after digits on the
    // same line is taken as key text.
    if (first == std::string_view::npos || line[first] == '#') continue;
    const std::string_view body = Trim(line);
    const auto colon = body.find(':');
    // Any line holding a colon is a field line. An unknown field, or a value that fails its check,
    // ends the parse with an error.
    if (colon != std::string_view::npos) {
      const std::string_view field = Trim(body.substr(0, colon));
      const std::string value(Trim(body.substr(colon + 1)));
      if (field == "name" && ValidKeyName(value)) {
        entry.Name = value;
      } else if (field == "admin" && (value == "yes" || value == "no")) {
        entry.Admin = value == "yes";
        entry.AdminGiven = true;
      } else if (field == "ports" && ParsePorts(value, entry.Ports)) {
      } else {
        // The message quotes only the field, never the value.
        error = "bad line \"" + std::string(field) + ":\" (name: letters, digits, . _ -; admin: yes or no; "
                "ports: COM numbers like 1,3-5)";
        OPENSSL_cleanse(digits.data(), digits.size());
        return std::nullopt;
      }
      continue;
    }
    // A line without a colon is key text: every byte except spaces, tabs and carriage returns is
    // gathered. Digits may therefore be split across lines and blanks, so "00 11" then "2233"
    // gives "00112233".
    for (char c : line)
      if (c != ' ' && c != '\t' && c != '\r') digits += c;
  }
  // An odd digit count, such as 33 digits, is refused before any conversion.
  if (digits.size() % 2 != 0) {
    error = "the key is not whole bytes of hex digits";
    OPENSSL_cleanse(digits.data(), digits.size());
    return std::nullopt;
  }
  std::optional<Bytes> key = TryHexToBytes(digits);
  OPENSSL_cleanse(digits.data(), digits.size());
  if (!key) {
    error = "the key holds characters other than hex digits";
    return std::nullopt;
  }
  // For example, 32 hex digits give 16 bytes, the smallest accepted key, while 130 digits give 65
  // bytes and are refused.
  if (key->size() < kPskMinBytes || key->size() > kPskMaxBytes) {
    error = "the key must be " + std::to_string(kPskMinBytes) + " to " + std::to_string(kPskMaxBytes) +
            " bytes, it has " + std::to_string(key->size());
    OPENSSL_cleanse(key->data(), key->size());
    return std::nullopt;
  }
  entry.Key = std::move(*key);
  return entry;
}

std::optional<Bytes> LoadPskFile(const std::string& path, std::string& error, bool* missing) {
  std::optional<TPskEntry> entry = LoadPskEntry(path, error, missing);
  if (!entry) return std::nullopt;
  return std::move(entry->Key);
}

std::optional<TPskEntry> LoadPskEntry(const std::string& path, std::string& error, bool* missing) {
  // Cleared first, so missing is true only when the open fails with ENOENT.
  if (missing) *missing = false;
  // Opened once and checked on the descriptor: a link, a pipe or a device is
  // never followed or waited on, and what is checked is what is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    // ELOOP is what O_NOFOLLOW gives when the last path part is a symbolic link, and it gets its
    // own message.
    if (missing) *missing = code == ENOENT;
    error = path + ": " + (code == ELOOP ? std::string("a symbolic link; give the key file itself")
                                         : std::string(std::strerror(code)));
    return std::nullopt;
  }
  struct stat st {};
  std::string reason;
  // The checks run in order and keep only the first reason. Any reason skips the read but still
  // reaches close. Every group and other bit counts, so 0640 and 0604 are refused, while 0600 and
  // 0400 pass.
  if (::fstat(fd, &st) != 0)
    reason = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    reason = "not a regular file";
  else if (st.st_uid != ::geteuid())
    reason = "owned by another user (uid " + std::to_string(st.st_uid) + "); the key must belong to uid " +
             std::to_string(::geteuid());
  else if (st.st_mode & (S_IRWXG | S_IRWXO))
    reason = "readable by others; allow only its owner (chmod 600)";
  else if (st.st_size > static_cast<off_t>(kPskMaxFileSize))
    reason = "larger than " + std::to_string(kPskMaxFileSize) + " bytes";
  std::string text;
  if (reason.empty()) {
    // The buffer is one byte larger than the limit, so a file that grew after fstat is still
    // caught: filling the buffer means more than kPskMaxFileSize bytes came.
    text.resize(kPskMaxFileSize + 1);
    std::size_t got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      // EINTR retries the read. Any other error records its text, and any n <= 0, end of file
      // included, ends the loop.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) reason = std::strerror(errno);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (got == text.size()) break;
    }
    if (reason.empty() && got > kPskMaxFileSize) reason = "larger than " + std::to_string(kPskMaxFileSize) + " bytes";
    // Wipes the unused tail before the resize drops it.
    OPENSSL_cleanse(text.data() + got, text.size() - got);
    text.resize(got);
  }
  ::close(fd);
  std::optional<TPskEntry> key;
  // ParsePskEntry writes its error into reason, so file refusals and parse errors both reach the
  // caller prefixed with the path.
  if (reason.empty()) key = ParsePskEntry(text, reason);
  // text is wiped on every path; after a refusal it is empty.
  OPENSSL_cleanse(text.data(), text.size());
  if (!key) error = path + ": " + reason;
  return key;
}

bool CreatePskFile(const std::string& path, std::string& error, const std::string& name, bool admin,
                   const std::string& ports) {
  std::vector<std::pair<int, int>> ranges;
  // Both optional fields are checked before any key is made. An empty name or an empty port list
  // is simply not written.
  if ((!name.empty() && !ValidKeyName(name)) || (!ports.empty() && !ParsePorts(ports, ranges))) {
    error = !name.empty() && !ValidKeyName(name) ? "bad key name \"" + name + "\" (letters, digits, . _ -)"
                                                 : "bad port list \"" + ports + "\" (COM numbers like 1,3-5)";
    return false;
  }
  // 32 random bytes, within the 16 to 64 that ParsePskEntry accepts. If RAND_bytes fails, no file
  // is created.
  Bytes key(32);
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
    error = "no random source";
    return false;
  }
  // O_EXCL refuses an existing path, so an existing key file is never overwritten. Mode 0600, with
  // only umask bits removed, and the creating user as owner both pass LoadPskEntry's checks.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // The text is laid out the way ParsePskEntry reads it back: a comment, the optional field lines,
  // then the key as one line of lowercase hex (64 digits for 32 bytes).
  std::string text = "# access key of the device server's TCP service\n";
  if (!name.empty()) text += "name: " + name + "\n";
  if (admin) text += "admin: yes\n";
  if (!ports.empty()) text += "ports: " + ports + "\n";
  text += BytesToPackedHex(key, THexCase::Lower) + "\n";
  // A single write must take the whole text; a short write counts as failure.
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  OPENSSL_cleanse(text.data(), text.size());
  OPENSSL_cleanse(key.data(), key.size());
  // The partly written file is removed, so a later call with O_EXCL can create it again.
  if (!ok) {
    error = path + ": cannot be written";
    ::unlink(path.c_str());
  }
  return ok;
}

}  // namespace zel
