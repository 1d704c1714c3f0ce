/*
 * Checks the field codec against exact byte forms. Each round-trip case encodes a value with
 * EncodeField, compares the bytes, decodes them back with DecodeField and expects the same value
 * with the read position at the end. Further tests cover values the encoder must refuse, short
 * input that must throw rather than be read past, and text that ends at its first zero byte.
 */
#include <gtest/gtest.h>

#include "catalogue/FieldCodec.h"

namespace zel {
namespace {

// One case: the field definition, the value, and the exact bytes it must encode to.
struct RoundTrip {
  TFieldDef Field;
  TFieldValue Value;
  Bytes Wire;
};

TEST(FieldCodec, EncodesAndDecodesEveryCodec) {
  // Integers are little-endian: 0x1234 becomes {0x34, 0x12}. Text uses one byte per character and
  // pads with zeros up to the field size of 6. Date keeps the year as two digits, so 2024 becomes
  // 24. Milli 2 stores 12.345 as 12345 = 0x3039, written {0x39, 0x30}. Variant writes a type byte
  // (1 for bool, 0 for integer) and then four value bytes. Tlv tag 1008 = 0x03F0 gives {0xF0,
  // 0x03}, then the length 2 in two bytes.
  const std::vector<RoundTrip> cases = {
      {{"a", TCodec::UInt, 1}, std::int64_t{0xAB}, {0xAB}},
      {{"a", TCodec::UInt, 2}, std::int64_t{0x1234}, {0x34, 0x12}},
      {{"a", TCodec::UInt, 4}, std::int64_t{0x01020304}, {4, 3, 2, 1}},
      {{"a", TCodec::UInt, 6}, std::int64_t{0x060504030201}, {1, 2, 3, 4, 5, 6}},
      {{"a", TCodec::UInt, 8}, std::int64_t{-1}, Bytes(8, 0xFF)},
      {{"a", TCodec::Amount, 0}, std::int64_t{123456789012}, {0x14, 0x1A, 0x99, 0xBE, 0x1C}},
      {{"a", TCodec::Text, 6}, std::string("Ёж"), {0xA8, 0xE6, 0, 0, 0, 0}},
      {{"a", TCodec::TextToEnd, 0}, std::string("Чек №1"), {0xD7, 0xE5, 0xEA, 0x20, 0xB9, 0x31}},
      {{"a", TCodec::BytesToEnd, 0}, Bytes{0, 1, 0xFF}, {0, 1, 0xFF}},
      {{"a", TCodec::Date, 0}, TDate{31, 12, 2024}, {31, 12, 24}},
      {{"a", TCodec::Time, 0}, TTime{23, 59, 58}, {23, 59, 58}},
      {{"a", TCodec::Version, 0}, std::string("3.12"), {3, 12}},
      {{"a", TCodec::Milli, 2}, 12.345, {0x39, 0x30}},
      {{"a", TCodec::Variant, 0}, true, {1, 1, 0, 0, 0}},
      {{"a", TCodec::Variant, 0}, std::int64_t{-2}, {0, 0xFE, 0xFF, 0xFF, 0xFF}},
      {{"a", TCodec::Tlv, 0}, TTlv{1008, {'a', 'b'}}, {0xF0, 0x03, 2, 0, 'a', 'b'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CodecName(c.Field));
    Bytes wire;
    EncodeField(c.Field, c.Value, wire);
    EXPECT_EQ(wire, c.Wire);
    std::size_t pos = 0;
    // For to-end codecs the value takes the whole buffer, so pos must reach wire.size() here as
    // well.
    EXPECT_EQ(DecodeField(c.Field, wire, pos), c.Value);
    EXPECT_EQ(pos, wire.size());
  }
}

TEST(FieldCodec, RefusesValuesThatDoNotFit) {
  // Each value is out of reach for its codec: 256 in one byte, a negative UInt, 2^40 beyond five
  // bytes, three letters in two bytes, day 32, year 1999, hour 24, a non-numeric version, and a
  // string for an integer field.
  const std::vector<std::pair<TFieldDef, TFieldValue>> bad = {
      {{"a", TCodec::UInt, 1}, std::int64_t{256}},
      {{"a", TCodec::UInt, 2}, std::int64_t{-1}},
      {{"a", TCodec::Amount, 0}, std::int64_t{1LL << 40}},
      {{"a", TCodec::Text, 2}, std::string("абв")},
      {{"a", TCodec::Date, 0}, TDate{32, 1, 2020}},
      {{"a", TCodec::Date, 0}, TDate{1, 1, 1999}},
      {{"a", TCodec::Time, 0}, TTime{24, 0, 0}},
      {{"a", TCodec::Version, 0}, std::string("x.1")},
      {{"a", TCodec::UInt, 1}, std::string("1")},
  };
  for (const auto& [field, value] : bad) {
    SCOPED_TRACE(CodecName(field));
    Bytes out;
    EXPECT_THROW(EncodeField(field, value, out), ECodecError);
  }
}

TEST(FieldCodec, ShortInputThrowsInsteadOfReadingPastTheEnd) {
  const std::vector<TFieldDef> fields = {{"a", TCodec::UInt, 4}, {"b", TCodec::Date, 0}};
  // UInt 4 takes four of the five bytes, which leaves one byte for a three-byte Date.
  EXPECT_THROW(DecodeFields(fields, Bytes{1, 2, 3, 4, 5}, 0), ECodecError);
  // Tag 1 declares a five-byte value, but only one byte follows.
  EXPECT_THROW(DecodeTlvList(Bytes{1, 0, 5, 0, 'x'}), ECodecError);
  // Tag 1 with the one byte 'x' is followed by tag 2 with length 0. An empty value at the very end
  // is accepted.
  const auto list = DecodeTlvList(Bytes{1, 0, 1, 0, 'x', 2, 0, 0, 0});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Tag, 2);
  EXPECT_TRUE(list[1].Value.empty());
}

TEST(FieldCodec, TextStopsAtTheFirstZero) {
  std::size_t pos = 0;
  // The value ends at the first zero, so 'b' is dropped, but pos still moves past all 5 bytes of
  // the field.
  EXPECT_EQ(DecodeField({"a", TCodec::Text, 5}, Bytes{'a', 0, 'b', 0, 0}, pos), TFieldValue(std::string("a")));
  EXPECT_EQ(pos, 5u);
}

}  // namespace
}  // namespace zel
