#pragma once
// What the network monitor makes of the bytes it receives.
#include <string>
#include <string_view>

namespace zel::tb {

// The received bytes as UTF-8: taken as code page 866 when cp866 is on, else
// as the system's own text (UTF-8).
std::string MonitorText(std::string_view bytes, bool cp866);
// The lines of a text as a line list counts them: empty 0, text without a
// break 1, "a\nb" 2, "a\n" 1; CR LF, LF and CR each end a line.
int CountLines(std::string_view text);

}  // namespace zel::tb
