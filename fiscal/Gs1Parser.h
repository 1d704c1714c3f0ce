#pragma once
// GS1 element strings as a marking-code scanner sends them: the kind of code
// by its length, and for a GS1 DataMatrix code a walk over its Application
// Identifiers (AI) that records where the key elements are. Plain bytes in,
// nothing read past the given length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

// Kinds of marking code (the driver's MarkingType: two bytes, high first).
constexpr std::uint16_t kMarkingUnknown = 0;
constexpr std::uint16_t kMarkingEan8 = 17672;       // 0x4508
constexpr std::uint16_t kMarkingEan13 = 17677;      // 0x450D
constexpr std::uint16_t kMarkingItf14 = 18702;      // 0x490E
constexpr std::uint16_t kMarkingDataMatrix = 17485; // 0x444D "DM"
constexpr std::uint16_t kMarkingFur = 21062;        // 0x5246 "RF"
constexpr std::uint16_t kMarkingOsuEan8 = 20232;    // 0x4F08
constexpr std::uint16_t kMarkingOsuEan13 = 20237;   // 0x4F0D
constexpr std::uint16_t kMarkingOsuItf14 = 20238;   // 0x4F0E
constexpr std::uint16_t kMarkingEgais20 = 50452;    // 0xC514
constexpr std::uint16_t kMarkingEgais30 = 50462;    // 0xC51E

constexpr std::uint8_t kGroupSeparator = 29;  // GS, ends a variable value

// What a parse found. Positions are the index two characters before the
// first value character (for a two-digit AI, the index of the AI itself).
struct TMarkingDesc {
  std::uint8_t HasAI01 = 0;
  std::uint8_t HasAI00 = 0;
  std::uint8_t HasAI21 = 0;
  std::uint8_t HasAI93 = 0;
  std::uint8_t HasAI91 = 0;
  std::uint8_t Reserved1 = 0;
  std::uint8_t IsShortForm = 0;  // exactly 29 characters
  std::uint8_t HasAI17 = 0;
  std::uint8_t Reserved2 = 0;
  std::uint16_t PosAI91or93 = 0;
  std::uint16_t PosAI92 = 0;
  std::uint16_t PosAI0001 = 0;
  std::uint16_t PosAI17 = 0;
  std::uint16_t PosAI21 = 0;
  std::uint16_t LenAI21 = 0;
  std::uint16_t PosAI8005 = 0;
  std::uint16_t LenAI8005 = 0;
  std::uint16_t CodeType = 0;
};

// Results of parse_gs1.
constexpr int kGs1Ok = 0;
constexpr int kGs1BadAI = 1;         // a non-digit where an AI digit belongs, or an unknown AI
constexpr int kGs1BadValue = 3;      // an empty variable value, or a fixed value cut by the end
constexpr int kGs1BadFurCode = 5;    // 20 characters without "-" at indexes 2 and 9

// Number of digits of the AI that starts with these two digits (10..99).
int gs1_check_ai_size(int firstTwoDigits);

// Parses `len` bytes into `desc` (zeroed first). A variable value cut by the
// end of the input ends there.
int parse_gs1(const std::uint8_t* data, std::size_t len, TMarkingDesc& desc);

// The 14-character GTIN of a GS1 DataMatrix marking code, or empty when the
// code is not one or carries no complete AI 01 / AI 00.
std::string GetGTIN(std::string_view code);

}  // namespace zel
