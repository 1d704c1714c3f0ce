#include "tests/support/Iconv.h"

#include <iconv.h>

namespace zel::test {

std::optional<std::string> Iconv(const char* from, const char* to, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // The input is copied because iconv wants a non-const pointer. The output gets four bytes per
  // input byte plus 16 (10 bytes get 56); a conversion needing more fails and returns none.
  std::string src = in, out(in.size() * 4 + 16, '\0');
  char* ip = src.data();
  char* op = out.data();
  std::size_t il = src.size(), ol = out.size();
  const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - ol);
  return out;
}

}  // namespace zel::test
