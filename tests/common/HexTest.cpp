// Hexadecimal text: the spaced and packed forms and the three readers.
#include <gtest/gtest.h>

#include <optional>

#include "common/Hex.h"

namespace zel {

// Readable failure messages for the optional results.
void PrintTo(const std::optional<Bytes>& bytes, std::ostream* os) {
  *os << (bytes ? "\"" + BytesToHex(*bytes) + "\"" : std::string("nothing"));
}

namespace {

TEST(Hex, WritesSpacedUpperAndPackedForms) {
  const struct {
    Bytes data;
    const char *spaced, *lower, *upper, *dump;
  } cases[] = {
      {{0x01, 0xAB, 0xFF}, "01 AB FF", "01abff", "01ABFF", "01 AB FF "},
      {{0x0A}, "0A", "0a", "0A", "0A "},
      {{}, "", "", "", ""},
  };
  for (const auto& c : cases) {
    const std::string bytes(c.data.begin(), c.data.end());
    EXPECT_EQ(BytesToHex(c.data), c.spaced);
    EXPECT_EQ(StrToHex(bytes), c.spaced);
    EXPECT_EQ(BytesToPackedHex(c.data, THexCase::Lower), c.lower);
    EXPECT_EQ(BytesToPackedHex(c.data, THexCase::Upper), c.upper);
    EXPECT_EQ(StrToHex(bytes, false), c.upper);
    EXPECT_EQ(StrToHex(bytes, true), c.dump);
  }
}

TEST(Hex, HexToBytesReadsTypedText) {
  const struct {
    const char* text;
    Bytes bytes;
  } cases[] = {
      {"01 2 ff", {0x01, 0x02, 0xFF}},
      {"0102", {0x01, 0x02}},
      {"1 G2 33", {0x01}},       // stops at the first bad token, keeps what came before
      {"1G", {}},
      {"  01   02  ", {0x01, 0x02}},
      {"1\r\n2\t3", {0x01, 0x02, 0x03}},  // line breaks and tabs separate like blanks
      {"abc", {0xAB, 0x0C}},
      {"", {}},
      {"fe ED 0", {0xFE, 0xED, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(HexToBytes(c.text), c.bytes) << '"' << c.text << '"';
  EXPECT_EQ(HexToStr("41 42"), "AB");
}

TEST(Hex, TryHexToBytesRefusesWhatItCannotReadWhole) {
  const struct {
    const char* text;
    std::optional<Bytes> bytes;
  } cases[] = {
      {"01 2 ff", Bytes{0x01, 0x02, 0xFF}},
      {"0102ff", Bytes{0x01, 0x02, 0xFF}},
      {" FE\ted\r\n0 ", Bytes{0xFE, 0xED, 0x00}},
      {"", Bytes{}},
      {"abc", std::nullopt},  // an odd token longer than one digit
      {"1G", std::nullopt},
      {"01 0g", std::nullopt},
      {"01,02", std::nullopt},
      {"\v01", std::nullopt},  // only blanks, tabs and line breaks separate
  };
  for (const auto& c : cases) EXPECT_EQ(TryHexToBytes(c.text), c.bytes) << '"' << c.text << '"';
}

TEST(Hex, PackedHexToBytesReadsPairs) {
  const struct {
    const char* text;
    std::optional<Bytes> bytes;
  } cases[] = {
      {"fc", Bytes{0xFC}},
      {"0a1BfF", Bytes{0x0A, 0x1B, 0xFF}},
      {"fc0", Bytes{0xFC}},  // an odd last character is ignored
      {"f", Bytes{}},
      {"", Bytes{}},
      {"fg", std::nullopt},
      {"f c", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PackedHexToBytes(c.text), c.bytes) << '"' << c.text << '"';
}

TEST(Hex, EveryByteRoundTrips) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  EXPECT_EQ(HexToBytes(BytesToHex(all)), all);
  EXPECT_EQ(TryHexToBytes(BytesToHex(all)), all);
  EXPECT_EQ(TryHexToBytes(BytesToPackedHex(all, THexCase::Upper)), all);
  EXPECT_EQ(PackedHexToBytes(BytesToPackedHex(all, THexCase::Lower)), all);
}

}  // namespace
}  // namespace zel
