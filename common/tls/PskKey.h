#pragma once
// The access key of the device server's TCP service: 16 to 64 random bytes
// written as hex text in a file of its own (lines starting with '#' are
// comments, blanks between digits are ignored). The same file goes to the
// server and to every driver allowed in.
#include <optional>
#include <string>

#include "common/Bytes.h"

namespace zel {

inline constexpr std::size_t kPskMinBytes = 16;
inline constexpr std::size_t kPskMaxBytes = 64;

// The key in a file's text; nullopt with the reason in error.
std::optional<Bytes> ParsePskText(std::string_view text, std::string& error);
// The largest key file read (comments included).
inline constexpr std::size_t kPskMaxFileSize = 4096;

// Reads and parses the file. Refused with the reason in error: a symbolic
// link, anything but a regular file, a file of another user or readable by
// others than its owner (the key would leak through a shared folder), one
// larger than kPskMaxFileSize. missing, when given, tells a file that is not
// there from one that is refused.
std::optional<Bytes> LoadPskFile(const std::string& path, std::string& error, bool* missing = nullptr);
// Writes a fresh random key (32 bytes) to path with mode 0600; false with the
// reason in error.
bool CreatePskFile(const std::string& path, std::string& error);

}  // namespace zel
