/*
 * Reads and writes whole files in binary mode, so bytes pass without newline translation; a file
 * that cannot be opened reads as "".
 */
#include "tests/support/Files.h"

#include <fstream>
#include <iterator>

namespace zel::test {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace zel::test
