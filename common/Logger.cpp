/*
 * TLogger prefixes each message with its name and hands it to the shared log file. Debug and Info
 * build nothing while the log is off. Error always builds its text and forwards it, appending the
 * exception's what() in parentheses when one is given.
 */
#include "common/Logger.h"

#include "common/Hex.h"
#include "common/LogFile.h"

namespace zel {

// With the log off (the usual case) nothing is put together.
void TLogger::Debug(const std::string& message) const {
  if (LogFile().Enabled()) LogFile().Debug(FName + " " + message);
}
void TLogger::Info(const std::string& message) const {
  if (LogFile().Enabled()) LogFile().Info(FName + " " + message);
}

void TLogger::Error(const std::string& message, const std::exception* err) const {
  std::string text = FName + " " + message;
  if (err) text += std::string(" (") + err->what() + ")";
  LogFile().Error(text);
}

void TLogger::WriteSeparator() const { Info(std::string(60, '-')); }

void TLogger::WriteData(const std::string& prefix, const Bytes& data) const {
  if (!LogFile().Enabled()) return;
  std::size_t pos = 0;
  // A do-while, so empty data still logs the prefix once. Otherwise it writes 20 bytes a line: 45
  // bytes give lines of 20, 20 and 5.
  do {
    const std::size_t end = std::min(data.size(), pos + 20);
    Debug(prefix + BytesToHex(Bytes(data.begin() + static_cast<std::ptrdiff_t>(pos),
                                     data.begin() + static_cast<std::ptrdiff_t>(end))));
    pos = end;
  } while (pos < data.size());
}

}  // namespace zel
