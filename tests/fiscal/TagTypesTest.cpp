// The tag page's type table and its input conversions.
#include <gtest/gtest.h>

#include "fiscal/TagTypes.h"

namespace zel {
namespace {

// Code 11 sits between 3 and 5 and code 4 is absent. TagTypeIndex therefore returns the table
// position, not the code, and gives -1 for 4.
TEST(TagTypes, EachTypeEnablesItsInputsOnly) {
  const struct {
    int code;
    unsigned inputs;
  } cases[] = {{0, kTagInputInt}, {1, kTagInputInt}, {2, kTagInputInt},
               {3, kTagInputBin | kTagInputLength}, {11, kTagInputFvln | kTagInputLength},
               {5, kTagInputBin | kTagInputLength}, {6, kTagInputDateTime}, {7, kTagInputStr}, {8, 0u}, {9, 0u}};
  ASSERT_EQ(kTagTypes.size(), std::size(cases));
  for (std::size_t i = 0; i < kTagTypes.size(); ++i) {
    EXPECT_EQ(kTagTypes[i].Code, cases[i].code);
    EXPECT_EQ(kTagTypes[i].Inputs, cases[i].inputs) << kTagTypes[i].Text;
    EXPECT_EQ(TagTypeIndex(cases[i].code), static_cast<int>(i));
  }
  EXPECT_EQ(TagTypeIndex(4), -1);
}

// Types 0, 1 and 2 are bounded by the 8-, 16- and 32-bit unsigned maxima. Type 7 takes no integer,
// and negative or non-numeric text gives no value.
TEST(TagTypes, IntegersAreRangeCheckedByType) {
  EXPECT_EQ(TagIntValue(0, "255"), 255);
  EXPECT_FALSE(TagIntValue(0, "256"));
  EXPECT_EQ(TagIntValue(1, "65535"), 65535);
  EXPECT_FALSE(TagIntValue(1, "65536"));
  EXPECT_EQ(TagIntValue(2, "4294967295"), 4294967295LL);
  EXPECT_FALSE(TagIntValue(2, "4294967296"));
  EXPECT_FALSE(TagIntValue(7, "4294967296"));
  EXPECT_FALSE(TagIntValue(0, "-1"));
  EXPECT_FALSE(TagIntValue(0, "x"));
}

// 258 is 0x0102, so its bytes come out low byte first, padded with zeros to the length. Lengths 0
// and 9 give an empty string, and a non-number gives no value.
TEST(TagTypes, BinaryValueIsLittleEndianInTheGivenLength) {
  EXPECT_EQ(TagBinValue("258", 2), std::string("\x02\x01", 2));
  EXPECT_EQ(TagBinValue("258", 4), std::string("\x02\x01\x00\x00", 4));
  EXPECT_EQ(TagBinValue("258", 0), "");
  EXPECT_EQ(TagBinValue("258", 9), "");
  EXPECT_FALSE(TagBinValue("x", 2));
}

}  // namespace
}  // namespace zel
