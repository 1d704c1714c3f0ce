// Little-endian integers, rounding and the TCP port code.
#include <gtest/gtest.h>

#include "common/BinUtils.h"
#include "testbench/core/util/TcpPortCode.h"

namespace zel {
namespace {

TEST(LittleEndian, BinToIntChecksTheRange) {
  const Bytes data{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
  // The index is 1-based: index 1 and count 2 read data[0] and data[1], giving 0x0201.
  EXPECT_EQ(BinToInt(data, 1, 2), 0x0201);
  EXPECT_EQ(BinToInt(data, 2, 8), 0x0908070605040302);
  EXPECT_EQ(BinToInt(data, 9, 1), 0x09);
  EXPECT_EQ(BinToInt(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1, 8), -1);
  // Reads out of range give 0: index 0, an index past the end, running past the end, more than
  // eight bytes, zero bytes, or a negative index.
  for (auto [index, count] : {std::pair{0, 1}, {10, 1}, {9, 2}, {1, 9}, {1, 0}, {-3, 2}})
    EXPECT_EQ(BinToInt(data, index, count), 0) << index << "," << count;
  // A std::string serves as a byte source just as Bytes does.
  EXPECT_EQ(BinToInt(std::string("\x34\x12", 2), 1, 2), 0x1234);
}

TEST(LittleEndian, IntToBinTakesLowBytes) {
  // IntToBin keeps only the low count bytes, least significant first: 0x0102030405 with count 3
  // gives 05 04 03.
  EXPECT_EQ(IntToBin(0x0102030405, 3), (Bytes{0x05, 0x04, 0x03}));
  EXPECT_EQ(IntToBin(-2, 8), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Counts outside 1..8 give empty bytes.
  EXPECT_TRUE(IntToBin(1, 0).empty());
  EXPECT_TRUE(IntToBin(1, 9).empty());
  // Each count from 1 to 8 must return the value masked to that many bytes. Count 8 compares the
  // whole value, because 1LL << 64 would overflow.
  for (int count = 1; count <= 8; ++count)
    EXPECT_EQ(BinToInt(IntToBin(0x1122334455667788, count), 1, count),
              count == 8 ? 0x1122334455667788 : (0x1122334455667788 & ((1LL << (8 * count)) - 1)));
}

TEST(Bits, SetAndTest) {
  std::uint8_t b = 0;
  SetBit(b, 0);
  SetBit(b, 7);
  SetBit(b, 8);  // outside the byte: ignored
  EXPECT_EQ(b, 0x81);
  EXPECT_TRUE(TestBit(0x80000000LL, 31));
  EXPECT_FALSE(TestBit(5, 1));
  // Bit numbers outside 0..63 always test false.
  EXPECT_FALSE(TestBit(-1, 64));
  EXPECT_FALSE(TestBit(-1, -1));
}

TEST(Rounding, ExRoundHalvesAwayFromZero) {
  const struct {
    double value, step, expected;
  } cases[] = {
      {1234.567, 0.01, 1234.57}, {0.125, 0.01, 0.13},  {-0.125, 0.01, -0.13}, {0.124, 0.01, 0.12},
      {2.5, 1, 3},               {-2.5, 1, -3},        {2.4999, 1, 2},        {7, 5, 5},
      {7.5, 5, 10},              {0, 0.01, 0},         {1.005, 0.01, 1.01},   {12.3, 0, 12.3},
  };
  for (const auto& c : cases) EXPECT_NEAR(ExRound(c.value, c.step), c.expected, 1e-9) << c.value << " / " << c.step;
}

TEST(TcpPortCode, EncodesTheRepresentablePorts) {
  EXPECT_EQ(DecodeTCPPort(0), 48);
  EXPECT_EQ(EncodeTCPPort(7778), 18);
  EXPECT_EQ(DecodeTCPPort(18), 4146);
  EXPECT_EQ(DecodeTCPPort(0xFF), 0xF03F);
  // Every code from 0 to 255 must decode to a port that encodes back to the same code.
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(EncodeTCPPort(DecodeTCPPort(static_cast<std::uint8_t>(code))), code);
  EXPECT_TRUE(IsTCPPortEncodable(4146));
  // 7778 still encodes to 18, but code 18 decodes to 4146, so 7778 counts as not encodable.
  EXPECT_FALSE(IsTCPPortEncodable(7778));
  EXPECT_FALSE(IsTCPPortEncodable(0));
}

}  // namespace
}  // namespace zel
