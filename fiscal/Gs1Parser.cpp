/*
 * Classifies a scanned marking code and, for a GS1 DataMatrix, finds where its key elements sit.
 * parse_gs1 first lets ParseByLength settle a code by its length alone. Any other length is walked
 * as a chain of Application Identifiers: gs1_check_ai_size gives each AI's digit count, FindRule
 * gives its value rule, and ProcessValue records positions in the TMarkingDesc and moves the
 * cursor. GetGTIN then reads the 14 characters after AI 01 or AI 00.
 */
#include "fiscal/Gs1Parser.h"

#include <algorithm>

namespace zel {

namespace {

// One entry per AI the walk accepts; an AI missing from kAiRules makes the parse fail with
// kGs1BadAI.
struct TAiRule {
  int Ai;
  bool Fixed;
  std::size_t Length;  // exact for a fixed value, the maximum for a variable one
};

constexpr TAiRule kAiRules[] = {
    {0, true, 18},     {1, true, 14},     {2, true, 14},     {10, false, 20},   {11, true, 6},
    {13, true, 6},     {15, true, 6},     {17, false, 6},    {21, false, 20},   {240, false, 30},
    {250, false, 30},  {253, false, 30},  {30, false, 8},    {37, false, 8},    {402, true, 17},
    {410, true, 13},   {411, true, 13},   {412, true, 13},   {413, true, 13},   {414, true, 13},
    {7003, false, 10}, {8005, false, 6},  {91, false, 4},    {92, false, 88},   {93, false, 4},
    {94, true, 1},
};

const TAiRule* FindRule(int ai) {
  const auto it = std::find_if(std::begin(kAiRules), std::end(kAiRules), [ai](const TAiRule& r) { return r.Ai == ai; });
  return it == std::end(kAiRules) ? nullptr : it;
}

bool IsDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }

// Lengths that name a kind without a walk over AIs.
int ParseByLength(const std::uint8_t* data, std::size_t len, TMarkingDesc& desc, bool& decided) {
  // decided stays true for the five lengths handled here. For a 20-character fur code, only the
  // two dashes are checked.
  decided = true;
  switch (len) {
    case 8: desc.CodeType = kMarkingEan8; return kGs1Ok;
    case 13: desc.CodeType = kMarkingEan13; return kGs1Ok;
    case 14: desc.CodeType = kMarkingItf14; return kGs1Ok;
    case 20:
      if (data[2] != '-' || data[9] != '-') return kGs1BadFurCode;
      desc.CodeType = kMarkingFur;
      return kGs1Ok;
    case 29:
      desc.IsShortForm = 1;
      desc.CodeType = kMarkingDataMatrix;
      return kGs1Ok;
    default: decided = false; return kGs1Ok;
  }
}

// The value of `ai` starting at `pos`: records it and moves `pos` past it.
// Sets `done` when the AI ends the whole parse.
int ProcessValue(int ai, const std::uint8_t* data, std::size_t len, std::size_t& pos, TMarkingDesc& desc, bool& done) {
  const TAiRule* rule = FindRule(ai);
  if (!rule) return kGs1BadAI;
  // The AI's digits lie just before pos, so at is two characters before the value. For "21" at
  // index 0 it is 0; for the four-digit 8005 at index 0 it is 2.
  const auto at = static_cast<std::uint16_t>(pos - 2);
  switch (ai) {
    case 0: desc.HasAI00 = 1; desc.PosAI0001 = at; break;
    case 1: desc.HasAI01 = 1; desc.PosAI0001 = at; break;
    case 17: desc.HasAI17 = 1; desc.PosAI17 = at; break;
    case 21: desc.HasAI21 = 1; desc.PosAI21 = at; break;
    case 91: desc.HasAI91 = 1; desc.PosAI91or93 = at; break;
    // AI 92 and AI 93 stop the walk before their value is consumed, so nothing after them is
    // examined.
    case 92: desc.PosAI92 = at; done = true; return kGs1Ok;
    case 93: desc.HasAI93 = 1; desc.PosAI91or93 = at; done = true; return kGs1Ok;
    case 8005: desc.PosAI8005 = at; break;
    default: break;
  }
  std::size_t valueLength = 0;
  if (rule->Fixed) {
    // pos never exceeds len at this point, so the subtraction cannot wrap; a fixed value cut short
    // by the end fails.
    if (len - pos < rule->Length) return kGs1BadValue;
    valueLength = rule->Length;
    pos += rule->Length;
  } else {
    if (pos >= len || data[pos] == kGroupSeparator) return kGs1BadValue;
    // Example: "21ABC" followed by GS gives the value ABC and LenAI21 = 3. The GS is then skipped,
    // so pos lands on the next AI. A value that reaches the maximum length ends without needing a
    // GS.
    while (pos < len && valueLength < rule->Length && data[pos] != kGroupSeparator) {
      ++pos;
      ++valueLength;
    }
    if (pos < len && data[pos] == kGroupSeparator) ++pos;
  }
  if (ai == 21) desc.LenAI21 = static_cast<std::uint16_t>(valueLength);
  if (ai == 8005) desc.LenAI8005 = static_cast<std::uint16_t>(valueLength);
  return kGs1Ok;
}

}  // namespace

int gs1_check_ai_size(int firstTwoDigits) {
  switch (firstTwoDigits) {
    case 24: case 25: case 40: case 41: return 3;
    case 70: case 80: return 4;
    default: return 2;
  }
}

int parse_gs1(const std::uint8_t* data, std::size_t len, TMarkingDesc& desc) {
  desc = TMarkingDesc{};
  bool decided = false;
  const int byLength = ParseByLength(data, len, desc, decided);
  if (decided) return byLength;
  desc.CodeType = kMarkingDataMatrix;
  int ai = 0;
  int digits = 0;
  std::size_t pos = 0;
  while (pos < len) {
    if (!IsDigit(data[pos])) return kGs1BadAI;
    ai = ai * 10 + (data[pos] - '0');
    ++digits;
    ++pos;
    if (digits < 2) continue;
    // Digits are read one at a time until their count equals the size the first two digits call
    // for. For 8005, "80" calls for 4 digits, so the AI is processed at the fourth digit; every AI
    // is settled by then.
    const int firstTwo = digits == 2 ? ai : digits == 3 ? ai / 10 : ai / 100;
    if (gs1_check_ai_size(firstTwo) != digits) continue;
    bool done = false;
    const int result = ProcessValue(ai, data, len, pos, desc, done);
    if (result != kGs1Ok || done) return result;
    ai = 0;
    digits = 0;
  }
  // Input that ends right after a value, or in the middle of an AI's digits, still counts as
  // success.
  return kGs1Ok;
}

std::string GetGTIN(std::string_view code) {
  if (code.size() <= 7) return {};
  TMarkingDesc desc;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(code.data());
  if (parse_gs1(bytes, code.size(), desc) != kGs1Ok || desc.CodeType != kMarkingDataMatrix) return {};
  // The short form is never walked, so its first 14 characters are taken as the GTIN.
  if (desc.IsShortForm) return std::string(code.substr(0, 14));
  if (!desc.HasAI01 && !desc.HasAI00) return {};
  // PosAI0001 is the index of the AI itself, so adding 2 skips "01" or "00" and lands on the
  // value.
  const std::size_t start = desc.PosAI0001 + 2u;
  if (start + 14 > code.size()) return {};
  return std::string(code.substr(start, 14));
}

}  // namespace zel
