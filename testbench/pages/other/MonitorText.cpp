/*
 * Turns received bytes into UTF-8 text, decoding code page 866 in lenient mode on request, and
 * counts lines the way a line list shows them.
 */
#include "testbench/pages/other/MonitorText.h"

#include "common/TextCodec.h"

namespace zel::tb {

std::string MonitorText(std::string_view bytes, bool cp866) {
  return cp866 ? Cp866ToUtf8(bytes, ECodecMode::Lenient) : std::string(bytes);
}

int CountLines(std::string_view text) {
  int lines = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    ++lines;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
    // CR followed by LF is consumed as one break. For example, "a\r\nb" counts 2. A break at the
    // very end adds no line, because the loop stops there.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

}  // namespace zel::tb
