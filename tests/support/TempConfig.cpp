/*
 * Temporary folders for tests. TempDir creates one with mkdtemp and removes it recursively;
 * ScopedConfigHome points XDG_CONFIG_HOME at its own TempDir and restores or unsets the old value.
 */
#include "tests/support/TempConfig.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "common/ComResolver.h"
#include "tests/support/Files.h"

namespace zel::test {

TempDir::TempDir() {
  // mkdtemp replaces the trailing XXXXXX in place, so the string must be writable, and the result
  // is taken from pattern.
  std::string pattern = (std::filesystem::temp_directory_path() / "zeltest-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  FPath = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of a destructor.
  std::filesystem::remove_all(FPath, ec);
}

ScopedConfigHome::ScopedConfigHome() {
  // FOld stays empty when the variable was unset, so the destructor unsets it rather than setting
  // an empty value.
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) FOld = old;
  ::setenv("XDG_CONFIG_HOME", FDir.Path().c_str(), 1);
}

ScopedConfigHome::~ScopedConfigHome() {
  if (FOld)
    ::setenv("XDG_CONFIG_HOME", FOld->c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

void ScopedConfigHome::WriteFile(const std::string& relativePath, const std::string& text) const {
  const std::filesystem::path path = std::filesystem::path(Path()) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  test::WriteFile(path.string(), text);
}

void LinkCom(int number, const std::string& devicePath) { CreateComLink(number, devicePath); }

}  // namespace zel::test
