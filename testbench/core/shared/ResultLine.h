#pragma once
// The window's result line shows the driver's last result when a handler
// ends. A worker's outcome needs saying by its page once it has ended: the
// worker's last call (its disconnect) speaks of none of it.
#include <cstdint>
#include <string>

namespace zel::tb {

// Puts code and text on the result line, as the driver's last result.
void ShowLoopResult(int code, const std::string& text);
// Code 0 and its text: a run that went well replaces an earlier run's notice.
void ShowLoopSuccess();
// "Прервано: прочитано <done> из <total>", in the user's language.
std::string StoppedText(std::int64_t done, std::int64_t total);
// "Прервано: выполнено <done> из <total>", for loops that do rather than read.
std::string StoppedDoneText(std::int64_t done, std::int64_t total);
// "Прервано: выполнено <done>", for loops whose end is not known beforehand.
std::string StoppedDoneText(std::int64_t done);

}  // namespace zel::tb
