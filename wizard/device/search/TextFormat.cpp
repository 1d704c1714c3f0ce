/*
 * Copies the format one character at a time and puts the next argument in place of each %s or %d.
 * Once the arguments run out, the remaining placeholders and a trailing lone % stay as they are;
 * for example "%s-%d-%s" with {"a","b"} gives "a-b-%s".
 */
#include "wizard/device/search/TextFormat.h"

namespace zel::wiz {

std::string FormatText(const std::string& format, std::initializer_list<std::string> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd') &&
        next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace zel::wiz
