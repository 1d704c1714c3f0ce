// The tag page's type table and its input conversions.
#include <gtest/gtest.h>

#include "testbench/fn/TagTypes.h"

namespace zel {
namespace {

// The table is compared position by position, so its order is fixed: code 11 sits between 3 and 5.
// TagTypeIndex returns that position, or -1 for a code not in the table, such as 4.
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

TEST(TagTypes, IntegerRangeFollowsTheType) {
  const struct {
    int code;
    std::int64_t max;
  } cases[] = {{0, 255}, {1, 65535}, {2, 4294967295LL}, {7, 4294967295LL}};
  // Codes 0, 1 and 2 allow the unsigned 8-, 16- and 32-bit maxima, and code 7 also gets the 32-bit
  // limit.
  for (const auto& c : cases) EXPECT_EQ(TagIntMax(c.code), c.max) << c.code;
}

TEST(TagTypes, BinaryValueIsLittleEndianInTheGivenLength) {
  // The value is written low byte first in exactly the given length: 258 is 0x0102, giving 02 01,
  // and -2 cut to two bytes gives FE FF. Lengths 0 and 9 both give an empty string.
  EXPECT_EQ(TagBinValue(258, 2), std::string("\x02\x01", 2));
  EXPECT_EQ(TagBinValue(258, 4), std::string("\x02\x01\x00\x00", 4));
  EXPECT_EQ(TagBinValue(-2, 2), std::string("\xFE\xFF", 2));
  EXPECT_EQ(TagBinValue(258, 0), "");
  EXPECT_EQ(TagBinValue(258, 9), "");
}

}  // namespace
}  // namespace zel
