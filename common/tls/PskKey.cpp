#include "common/tls/PskKey.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/Hex.h"

namespace zel {

std::optional<Bytes> ParsePskText(std::string_view text, std::string& error) {
  std::string digits;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const auto first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos && line[first] != '#')
      for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r') digits += c;
    start = end + 1;
  }
  if (digits.size() % 2 != 0) {
    error = "the key is not whole bytes of hex digits";
    return std::nullopt;
  }
  std::optional<Bytes> key = TryHexToBytes(digits);
  if (!key) {
    error = "the key holds characters other than hex digits";
    return std::nullopt;
  }
  if (key->size() < kPskMinBytes || key->size() > kPskMaxBytes) {
    error = "the key must be " + std::to_string(kPskMinBytes) + " to " + std::to_string(kPskMaxBytes) +
            " bytes, it has " + std::to_string(key->size());
    return std::nullopt;
  }
  return key;
}

std::optional<Bytes> LoadPskFile(const std::string& path, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (st.st_mode & (S_IRWXG | S_IRWXO)) {
    error = path + ": readable by others; allow only its owner (chmod 600)";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::string reason;
  std::optional<Bytes> key = ParsePskText(text.str(), reason);
  if (!key) error = path + ": " + reason;
  return key;
}

bool CreatePskFile(const std::string& path, std::string& error) {
  Bytes key(32);
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
    error = "no random source";
    return false;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const std::string text = "# access key of the device server's TCP service\n" +
                           BytesToPackedHex(key, THexCase::Lower) + "\n";
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!ok) {
    error = path + ": cannot be written";
    ::unlink(path.c_str());
  }
  return ok;
}

}  // namespace zel
