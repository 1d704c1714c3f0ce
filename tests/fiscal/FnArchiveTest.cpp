// The FN archive file: the .crpt bytes against a fixture and a reader of the
// format, the marking selection, the text file and the proposed name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "common/Hex.h"
#include "common/Translate.h"
#include "fiscal/FnArchive.h"
#include "tests/fiscal/FnArchiveReader.h"

namespace zel {
namespace {

// Tag and length are each written as two little-endian bytes before the value. For example, tag
// 1040 = 0x0410 gives 10 04.
Bytes Record(int tag, const Bytes& value) {
  Bytes r{static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8), static_cast<std::uint8_t>(value.size()),
          static_cast<std::uint8_t>(value.size() >> 8)};
  r.insert(r.end(), value.begin(), value.end());
  return r;
}
// Only the low 16 bits of n are written; the two high bytes are always zero.
Bytes Number(std::uint32_t n) { return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0, 0}; }

TFnArchiveItem Item(std::uint32_t number, int type, std::vector<Bytes> more = {}) {
  // Every item starts with its number under tag 1040, and odd numbers are flagged as OFD tickets.
  // That is why items 3 and 7 show a ticket.
  TFnArchiveItem item{number, type, number % 2 == 1, {Record(1040, Number(number))}};
  item.Records.insert(item.Records.end(), more.begin(), more.end());
  return item;
}

// Document 3, a receipt the OFD confirmed, with its number record only.
constexpr char kOneItemHex[] =
    "5A464E41" "0100" "0000" "39393939303738393030303031323334" "03000000" "03000000" "01000000" "14000000"
    "CA0470A3" "03000000" "0300" "01" "00" "08000000" "1004040003000000";

TEST(FnArchive, CrptMatchesTheFixtureAndTheReader) {
  TFnArchive a;
  a.Add(Item(3, 3));
  const Bytes built = a.BuildCrpt("9999078900001234", false);
  EXPECT_EQ(BytesToPackedHex(built, THexCase::Upper), kOneItemHex);
  // every byte counts: the reader refuses the file with any one of them changed
  for (std::size_t i = 0; i < built.size(); ++i) {
    Bytes changed = built;
    changed[i] ^= 0x01;
    EXPECT_FALSE(test::TFnArchiveFile::Read(changed).Valid) << "byte " << i;
  }
  const auto file = test::TFnArchiveFile::Read(built);
  ASSERT_TRUE(file.Valid) << file.Why;
  EXPECT_EQ(file.FNSerial, "9999078900001234");
  ASSERT_EQ(file.Items.size(), 1u);
  EXPECT_TRUE(file.Items[0].Ticket);
}

// Item 6 holds bytes that look like tag 1162 (0x048A) with a length of 9 but no value. The
// selection must not count such a cut record.
TEST(FnArchive, MarkingOnlyKeepsTheReceiptsWithTag1162AnywhereInThem) {
  const Bytes productCode = Record(1162, {0xAB, 0xCD});
  TFnArchive a;
  a.Add(Item(1, 1, {productCode}));                          // not a receipt
  a.Add(Item(2, 3));                                         // a receipt without it
  a.Add(Item(3, 3, {Record(1059, Record(1030, {'x'}))}));    // a position without it
  a.Add(Item(4, 3, {Record(1059, productCode)}));            // inside a position
  a.Add(Item(5, 31, {productCode}));                         // a correction, at the top
  a.Add(Item(6, 4, {Record(1059, {0x8A, 0x04, 0x09, 0})}));  // a cut record inside is no tag
  const auto all = test::TFnArchiveFile::Read(a.BuildCrpt("1", false));
  EXPECT_EQ(all.Count, 6u);
  EXPECT_EQ(all.Flags, 0);
  // With marking on, Flags becomes 1, and First and Last follow the kept items rather than the
  // whole archive.
  const auto marked = test::TFnArchiveFile::Read(a.BuildCrpt("1", true));
  ASSERT_TRUE(marked.Valid) << marked.Why;
  EXPECT_EQ(marked.Flags, 1);
  ASSERT_EQ(marked.Items.size(), 2u);
  EXPECT_EQ(marked.Items[0].Number, 4u);
  EXPECT_EQ(marked.Items[1].Number, 5u);
  EXPECT_EQ(marked.First, 4u);
  EXPECT_EQ(marked.Last, 5u);

  // An archive with nothing selected is still a valid file, with a count of 0.
  const auto none = test::TFnArchiveFile::Read(TFnArchive().BuildCrpt("1", true));
  EXPECT_TRUE(none.Valid) << none.Why;
  EXPECT_EQ(none.Count, 0u);
}

// The language is set so that tag names come out in Russian.
TEST(FnArchive, TextFileHoldsEachDocumentAsTextAndHex) {
  SetLanguage("ru");
  TFnArchive a;
  a.Add(Item(7, 2));
  const std::string text = a.BuildText("9999078900001234", false);
  // rfind with a start position of 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("FN archive\nFN: 9999078900001234\nDocuments: 1, 7 to 7\nMarking only: no\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nDocument 7, type 2, OFD ticket: yes\n(1040) Номер ФД: 7\nTLV: 10 04 04 00 07 00 00 00\n"),
            std::string::npos)
      << text;
}

TEST(FnArchive, SavingWritesTheWholeFileOrNothing) {
  // The process id keeps parallel runs from sharing a directory.
  const auto dir = std::filesystem::temp_directory_path() / ("fnarchive-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TFnArchive a;
  a.Add(Item(3, 3));
  const std::string good = (dir / "a.crpt").string();
  a.SaveToFile(good, EFnArchiveType::Crpt, "9999078900001234", false);
  std::ifstream in(good, std::ios::binary);
  EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            a.BuildCrpt("9999078900001234", false));
  const std::string bad = (dir / "missing" / "a.txt").string();
  // The parent directory does not exist, so the save must throw and leave no .part file behind.
  EXPECT_THROW(a.SaveToFile(bad, EFnArchiveType::Text, "1", false), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(bad + ".part"));
  std::filesystem::remove_all(dir);
}

TEST(FnArchive, ProposedNamePadsTheNumbers) {
  // The serial is trimmed and zero-padded to 16 digits, and the first number is padded to two
  // digits (1 gives 01). Longer numbers are kept as they are. A letter in the serial or an empty
  // serial throws.
  EXPECT_EQ(FnArchiveDefaultName(" 9999078900001234 ", 1, 25), "Arc_9999078900001234_01_25");
  EXPECT_EQ(FnArchiveDefaultName("78900001234", 100, 2147483647), "Arc_0000078900001234_100_2147483647");
  EXPECT_THROW(FnArchiveDefaultName("99990789000O1234", 1, 2), std::invalid_argument);
  EXPECT_THROW(FnArchiveDefaultName("", 1, 2), std::invalid_argument);
}

}  // namespace
}  // namespace zel
