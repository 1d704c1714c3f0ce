// UTF-8 from outside (device answers, files, typed fields) through the one
// decoder: lenient decoding takes any bytes to the end, strict accepts exactly
// the well-formed texts and what it accepts comes back unchanged, and the code
// page conversions always give one byte per character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/TextCodec.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool valid = IsValidUtf8(text);
  const std::u32string lenient = Utf8ToUtf32(text, ECodecMode::Lenient);
  if (lenient.size() > size || (size > 0 && lenient.empty())) __builtin_trap();
  bool refused = false;
  try {
    const std::u32string strict = Utf8ToUtf32(text, ECodecMode::Strict);
    if (strict != lenient || Utf32ToUtf8(strict) != text) __builtin_trap();
  } catch (const ETextEncoding&) {
    refused = true;
  }
  if (refused == valid) __builtin_trap();
  if (!IsValidUtf8(Utf32ToUtf8(lenient))) __builtin_trap();
  for (ECodePage page : {ECodePage::Cp1251, ECodePage::Cp866}) {
    if (Utf8ToCodePage(text, page, ECodecMode::Lenient).size() != lenient.size()) __builtin_trap();
    // The bytes read as the code page: always well-formed UTF-8.
    const std::string decoded = CodePageToUtf8(text, page, ECodecMode::Lenient);
    if (!IsValidUtf8(decoded)) __builtin_trap();
    if (page == ECodePage::Cp866 && Utf8ToCodePage(decoded, page, ECodecMode::Strict) != text) __builtin_trap();
  }
  return 0;
}
