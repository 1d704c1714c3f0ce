#include "testbench/pages/other/MonitorText.h"

#include "common/TextUtils.h"

namespace zel::tb {

std::string MonitorText(std::string_view bytes, bool cp866) {
  return cp866 ? Str866To1251(bytes) : std::string(bytes);
}

int CountLines(std::string_view text) {
  int lines = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    ++lines;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

}  // namespace zel::tb
