#pragma once
// Text encodings of the files exchanged with a retail chain's systems: they are
// written in Windows-1251 and read in UTF-8, UTF-16 (by byte-order mark) or Windows-1251.
// Inside the program every text is UTF-8; the codecs themselves are common/TextCodec.h,
// used here in their strict mode.
#include <string>

#include "common/TextCodec.h"

namespace zel::wiz {

// UTF-8 text of a file's bytes: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE,
// anything else is Windows-1251. Malformed text throws ETextEncoding.
std::string DecodeTextFile(const std::string& bytes);

// Upper case of Latin and Cyrillic letters, other characters unchanged.
std::u32string UpperCase(std::u32string text);

}  // namespace zel::wiz
