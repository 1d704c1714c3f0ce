/*
 * Points the shared LogFile at test.log inside FDir and enables it while the object lives, then
 * disables it and clears the name; Text rereads the file.
 */
#include "tests/support/LogCapture.h"

#include "common/LogFile.h"
#include "tests/support/Files.h"

namespace zel::test {

LogCapture::LogCapture() : FFileName(FDir / "test.log") {
  LogFile().SetFileName(FFileName);
  LogFile().SetEnabled(true);
}

LogCapture::~LogCapture() {
  LogFile().SetEnabled(false);
  LogFile().SetFileName("");
}

std::string LogCapture::Text() const { return ReadFile(FFileName); }

}  // namespace zel::test
