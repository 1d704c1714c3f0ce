#pragma once
// The texts the "Кодировки" page fills its memo with (UTF-8 lines).
#include <string>
#include <vector>

namespace zel::tb {

// What a code that has no character shows: the control codes 0x00..0x1F as
// their Unicode control pictures (U+2400..U+241F), the one code Windows-1251
// leaves undefined (0x98) as U+FFFD. So NUL, CR and LF never cut or split a row.
std::string CodePlaceholder(int code);
// 16 lines "0x%.2x <16 characters>": the PC code page (Windows-1251) by rows.
std::vector<std::string> PcCodePageLines();
// 32 lines "0x%.2x <8 × &#n;>": every device byte by rows of eight.
std::vector<std::string> DeviceCodePageLines();
// U+0530..U+058F in lines of eight, each "0x%.4X: " and its first code.
std::vector<std::string> ArmenianLines();

}  // namespace zel::tb
