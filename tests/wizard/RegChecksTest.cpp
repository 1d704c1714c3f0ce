/*
 * Tests the registration checks: INN check digits for 10- and 12-digit numbers, building and
 * checking the registration number whose last six digits come from a CRC over the padded number,
 * INN and serial, and the order in which TRegParams reports fields still left unchosen, plus what
 * Reset keeps.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/core/RegParams.h"

namespace zel::wiz {
namespace {

// A 12-digit INN needs both of its check digits right. Any other length, a trailing space or a
// letter is refused.
TEST(INNCheck, AcceptsOnlyRightCheckDigits) {
  const struct {
    const char* INN;
    bool Valid;
  } cases[] = {
      {"1234567894", true},
      {"1234567895", false},
      {"500100732259", true},
      {"500100732266", false},  // 12th digit right for a wrong 11th
      {"500100732258", false},
      {"12345678945", false},   // 11 digits
      {"123456789", false},
      {"1234567894 ", false},
      {"12345678a4", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidINN(c.INN), c.Valid) << c.INN;
  EXPECT_EQ(INNCheckDigit(10, "1234567894"), 4);
  // INNCheckDigit gives -1 when the text is shorter than the length asked for.
  EXPECT_EQ(INNCheckDigit(12, "123"), -1);
}

TEST(RNMCheck, MakesAndChecksTheCrcDigits) {
  const std::string inn = "1234567894", serial = "0012345678";
  // CRC over "0000000001" + "001234567894" + "00000000000012345678".
  EXPECT_EQ(MakeRNM("1", inn, serial), "0000000001010354");
  // MakeRNM pads the first argument with zeros to ten digits, so "1" and "0000000001" give the
  // same result.
  EXPECT_EQ(MakeRNM("0000000001", inn, serial), "0000000001010354");
  EXPECT_EQ(MakeRNM("1", "500100732259", "00106304241645"), "0000000001012983");

  const std::string rnm = MakeRNM("42", inn, serial);
  EXPECT_TRUE(IsValidRNM(rnm, inn, serial));
  // The result must be exactly 16 characters, and its CRC part is recomputed from the given INN
  // and serial, so a change to either of them is refused.
  EXPECT_FALSE(IsValidRNM(rnm.substr(0, 15), inn, serial));
  EXPECT_FALSE(IsValidRNM(rnm + "0", inn, serial));
  EXPECT_FALSE(IsValidRNM(rnm.substr(0, 10) + "999999", inn, serial));
  EXPECT_FALSE(IsValidRNM(rnm, "1234567895", serial));
  EXPECT_FALSE(IsValidRNM(rnm, inn, "0012345679"));
  EXPECT_FALSE(IsValidRNM("123", inn, serial));
}

// UnchosenRegField names the first field still at kNotChosen, in the order TaxSystem, WorkMode,
// WorkModeEx, and Agent only when FFD is kFFD105. It returns an empty string once all of these are
// chosen.
TEST(RegParams, StartsWithNothingChosen) {
  TRegParams p;
  EXPECT_EQ(UnchosenRegField(p), "TaxSystem");
  p.TaxSystem = Bit(tsOSN);
  EXPECT_EQ(UnchosenRegField(p), "WorkMode");
  p.WorkMode = 0;
  EXPECT_EQ(UnchosenRegField(p), "WorkModeEx");
  p.WorkModeEx = 0;
  EXPECT_EQ(UnchosenRegField(p), "");  // agent signs matter for FFD 1.05 only
  p.FFD = kFFD105;
  EXPECT_EQ(UnchosenRegField(p), "Agent");
  p.Agent = 0;
  EXPECT_EQ(UnchosenRegField(p), "");

  p.X5FactoryCode = "12";
  p.User = "u";
  // Reset keeps X5FactoryCode and returns the other fields shown here to their starting values.
  p.Reset();
  EXPECT_EQ(p.X5FactoryCode, "12");
  EXPECT_EQ(p.User, "");
  EXPECT_EQ(p.FFD, kNotChosen);
  EXPECT_EQ(p.WorkModeEx, kNotChosen);
}

}  // namespace
}  // namespace zel::wiz
