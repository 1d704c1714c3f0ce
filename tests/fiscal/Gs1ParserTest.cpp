// The GS1 element-string parser and the GTIN it cuts out of a marking code.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/Gs1Parser.h"

namespace zel {
namespace {

const std::string GS(1, '\x1D');
const std::string kGtin = "04601234567893";

int Parse(const std::string& code, TMarkingDesc& desc) {
  return parse_gs1(reinterpret_cast<const std::uint8_t*>(code.data()), code.size(), desc);
}

TEST(Gs1Parser, KindsAndResults) {
  const struct {
    std::string code;
    int result;
    std::uint16_t type;
  } cases[] = {
      {"46012345", kGs1Ok, kMarkingEan8},
      {"4601234567893", kGs1Ok, kMarkingEan13},
      {kGtin, kGs1Ok, kMarkingItf14},
      {"AB-123456-ABCDEF1234", kGs1Ok, kMarkingFur},
      {"AB1-23456-ABCDEF1234", kGs1BadFurCode, 0},
      {"AB-1234567-BCDEF1234", kGs1BadFurCode, 0},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012", kGs1Ok, kMarkingDataMatrix},  // 29: short form, nothing looked at
      {"X1" + kGtin + "21abc", kGs1BadAI, kMarkingDataMatrix},           // leading letter
      {"01" + kGtin + "99xyz", kGs1BadAI, kMarkingDataMatrix},           // unknown AI
      {"01" + kGtin + "10" + GS + "21abc", kGs1BadValue, kMarkingDataMatrix},  // AI 10 then GS
      {"01" + kGtin + "21", kGs1BadValue, kMarkingDataMatrix},           // empty value at the end
      {"01" + kGtin.substr(0, 10), kGs1BadValue, kMarkingDataMatrix},    // fixed value cut short
      {"0212345", kGs1BadValue, kMarkingDataMatrix},                     // fixed value cut short
      {"01" + kGtin + "21serial", kGs1Ok, kMarkingDataMatrix},           // variable value cut by the end
      {"01" + kGtin + "2", kGs1Ok, kMarkingDataMatrix},                  // half an AI at the end
  };
  for (const auto& c : cases) {
    TMarkingDesc desc;
    desc.HasAI91 = 7;  // stale value: the parse starts from zero
    EXPECT_EQ(Parse(c.code, desc), c.result) << c.code;
    EXPECT_EQ(desc.CodeType, c.type) << c.code;
    EXPECT_EQ(desc.IsShortForm, c.code.size() == 29 ? 1 : 0) << c.code;
    EXPECT_EQ(desc.HasAI91, 0) << c.code;
  }
}

TEST(Gs1Parser, FullCodeRecordsItsElements) {
  const std::string serial = "5Ab!Cd+efgh12";
  const std::string code = "01" + kGtin + "21" + serial + GS + "91" + "EE06" + GS + "92" + std::string(44, 'k');
  TMarkingDesc desc;
  ASSERT_EQ(Parse(code, desc), kGs1Ok);
  EXPECT_EQ(desc.HasAI01, 1);
  EXPECT_EQ(desc.PosAI0001, 0);
  EXPECT_EQ(desc.HasAI21, 1);
  EXPECT_EQ(desc.PosAI21, 16);
  EXPECT_EQ(desc.LenAI21, serial.size());
  EXPECT_EQ(desc.HasAI91, 1);
  EXPECT_EQ(desc.PosAI91or93, 16 + 2 + serial.size() + 1);
  EXPECT_EQ(desc.PosAI92, desc.PosAI91or93 + 2 + 4 + 1);
  EXPECT_EQ(desc.HasAI93, 0);
  EXPECT_EQ(GetGTIN(code), kGtin);
}

TEST(Gs1Parser, VariableValueEndsAtItsMaximumOrAtGs) {
  // AI 17 holds at most 6 characters; the seventh starts the next AI. A GS
  // right after the maximum is consumed with the value.
  TMarkingDesc desc;
  ASSERT_EQ(Parse("01" + kGtin + "1725123121abcd", desc), kGs1Ok);
  EXPECT_EQ(desc.HasAI17, 1);
  EXPECT_EQ(desc.PosAI17, 16);
  EXPECT_EQ(desc.PosAI21, 24);
  EXPECT_EQ(desc.LenAI21, 4);
  ASSERT_EQ(Parse("01" + kGtin + "17251231" + GS + "8005123" + GS + "93abcd", desc), kGs1Ok);
  EXPECT_EQ(desc.PosAI8005, 25 + 2);  // four-digit AI: two characters before its value
  EXPECT_EQ(desc.LenAI8005, 3);
  EXPECT_EQ(desc.HasAI93, 1);
  EXPECT_EQ(desc.PosAI91or93, 33);
  // Three-digit AI 240 and AI 00 (18 characters) as the key.
  ASSERT_EQ(Parse("240ab" + GS + "00" + "123456789012345678" + "21xy", desc), kGs1Ok);
  EXPECT_EQ(desc.HasAI00, 1);
  EXPECT_EQ(desc.PosAI0001, 6);
}

TEST(Gs1Parser, AiSizes) {
  for (int two = 10; two <= 99; ++two) {
    const int expected = (two == 24 || two == 25 || two == 40 || two == 41) ? 3 : (two == 70 || two == 80) ? 4 : 2;
    EXPECT_EQ(gs1_check_ai_size(two), expected) << two;
  }
}

TEST(Gs1Parser, Gtin) {
  const struct {
    std::string code;
    std::string gtin;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012", "ABCDEFGHIJKLMN"},  // short form: the first 14, unchecked
      {"01" + kGtin + "21abc" + GS + "93dGVz", kGtin},
      {"21abc" + GS + "01" + kGtin, kGtin},                       // AI 01 not first
      {"00123456789012345678", ""},                               // 20 characters: a fur-code length
      {"00" + std::string("123456789012345678") + "21x", "12345678901234"},
      {"21abcdef" + GS + "91EE06", ""},                           // no AI 01 or 00
      {"01" + kGtin.substr(0, 13), ""},                           // cut short
      {"0104601", ""},                                            // 7 characters or fewer
      {"X1" + kGtin + "21abc", ""},                               // parse error
      {"46012345", ""},                                           // EAN-8
  };
  for (const auto& c : cases) EXPECT_EQ(GetGTIN(c.code), c.gtin) << c.code;
}

}  // namespace
}  // namespace zel
