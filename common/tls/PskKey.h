#pragma once
// The access key of the device server's TCP service: 16 to 64 random bytes
// written as hex text in a file of its own (lines starting with '#' are
// comments, blanks between digits are ignored). The same file goes to the
// server and to the driver it is for. Optional lines name the key and what
// the server lets it do:
//   name: shop-1      the name the client presents (default "zelserv")
//   admin: yes        the administrator members are allowed with it
//   ports: 1,3-5      only these COM numbers (default: every one)
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Bytes.h"

namespace zel {

inline constexpr std::size_t kPskMinBytes = 16;
inline constexpr std::size_t kPskMaxBytes = 64;

// A key file's content.
struct TPskEntry {
  std::string Name;  // kDefaultKeyName when the file names none
  Bytes Key;
  bool Admin = false;
  bool AdminGiven = false;  // the file says yes or no
  std::vector<std::pair<int, int>> Ports;  // COM ranges; empty: every port
  bool AllowsPort(int com) const;
  ~TPskEntry();
};

// A key name: 1 to 64 of letters, digits, '.', '_' and '-', not starting with '.'.
bool ValidKeyName(const std::string& name);
// The key in a file's text; nullopt with the reason in error.
std::optional<Bytes> ParsePskText(std::string_view text, std::string& error);
std::optional<TPskEntry> ParsePskEntry(std::string_view text, std::string& error);
// The largest key file read (comments included).
inline constexpr std::size_t kPskMaxFileSize = 4096;

// Reads and parses the file. Refused with the reason in error: a symbolic
// link, anything but a regular file, a file of another user or readable by
// others than its owner (the key would leak through a shared folder), one
// larger than kPskMaxFileSize. missing, when given, tells a file that is not
// there from one that is refused.
std::optional<Bytes> LoadPskFile(const std::string& path, std::string& error, bool* missing = nullptr);
std::optional<TPskEntry> LoadPskEntry(const std::string& path, std::string& error, bool* missing = nullptr);
// Writes a fresh random key (32 bytes) to path with mode 0600; false with the
// reason in error. name, admin and ports (a COM list as the file has it) are
// written when given.
bool CreatePskFile(const std::string& path, std::string& error, const std::string& name = {}, bool admin = false,
                   const std::string& ports = {});

}  // namespace zel
