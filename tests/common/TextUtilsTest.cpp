// Text helpers, dates, files, model parameters and print pieces.
#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "fiscal/DateTimeUtils.h"
#include "testbench/core/util/FileUtils.h"
#include "testbench/core/util/ModelParams.h"
#include "testbench/core/util/PrintText.h"
#include "common/TextUtils.h"

namespace zel {
namespace {

TEST(Texts, NotSetTextsAndYesNo) {
  EXPECT_EQ(BoolToYesNo(true), "[да]");
  EXPECT_EQ(BoolToYesNo(false), "[нет]");
  // Bits are numbered from 0: 0b100 has bit 2 set and bit 1 clear.
  EXPECT_EQ(GetBitStr(0b100, 2), "[да]");
  EXPECT_EQ(GetBitStr(0b100, 1), "[нет]");
  EXPECT_EQ(GetINN(""), "не задан");
  EXPECT_EQ(GetRNM(""), "не задан");
  EXPECT_EQ(GetSerialNumber(""), "не введен");
  EXPECT_EQ(GetINN("7700000000"), "7700000000");
  EXPECT_EQ(GetSerialNumber("0012"), "0012");
}

TEST(Texts, AddLeadingZerosCutsOrPads) {
  // Widths are counted in characters: longer text keeps its first characters, shorter text gets
  // zeros in front, and a width of zero or less gives empty text.
  EXPECT_EQ(AddLeadingZeros("123", 6), "000123");
  EXPECT_EQ(AddLeadingZeros("1234567", 4), "1234");
  EXPECT_EQ(AddLeadingZeros("", 3), "000");
  EXPECT_EQ(AddLeadingZeros("12", 0), "");
  EXPECT_EQ(AddLeadingZeros("12", -1), "");
  EXPECT_EQ(AddLeadingZeros("№12345", 3), "№12");  // cut by characters, never inside one
  // "№1" is two characters, so two zeros bring it to a width of 4.
  EXPECT_EQ(AddLeadingZeros("№1", 4), "00№1");
}

TEST(DateTimes, UnixSecondsAndReportForms) {
  // Dates are day counts with the time of day as the fraction: 25569.0 is the Unix epoch, so half
  // a day adds 43200 seconds and one day earlier gives -86400.
  EXPECT_EQ(DateTimeToUnix(25569.0), 0);
  EXPECT_EQ(DateTimeToUnix(25569.5), 43200);
  EXPECT_EQ(DateTimeToUnix(25568.0), -86400);
  const double t = EncodeDateTime(2024, 2, 29, 23, 59, 58);
  EXPECT_EQ(DateTimeToUnix(t), 1709251198);
  EXPECT_EQ(DateTimeToStr(t), "29.02.2024 23:59:58");
  EXPECT_EQ(DateToStr(t), "29.02.2024");
  EXPECT_EQ(TimeToStr(t), "23:59:58");
  // A hair before midnight rounds to the next day, never to 24:00:00.
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2023, 12, 31) + 1 - 1e-7), "01.01.2024 00:00:00");
  // Converting whole seconds to a date value and back must lose nothing to floating-point
  // rounding.
  EXPECT_EQ(DateTimeToUnix(UnixToDateTime(1700000000)), 1700000000);
}

class FileDataTest : public ::testing::Test {
 protected:
  // Each test gets its own directory named from the process id and a counter, so neither separate
  // test processes nor repeated fixtures in one process share files; TearDown removes the
  // directory with everything in it.
  void SetUp() override {
    static std::atomic<int> counter{0};
    FDir = std::filesystem::temp_directory_path() /
           ("tbutil-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  std::string Write(const std::string& name, const std::string& data) {
    const auto path = FDir / name;
    std::ofstream(path, std::ios::binary) << data;
    return path.string();
  }
  std::filesystem::path FDir;
};

TEST_F(FileDataTest, ReadsWholeFilesAndRefusesOthers) {
  // Multiplying the index by 7 and truncating it to char covers every byte value, NUL included, so
  // any text-mode or terminator handling would show up in the comparison.
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  EXPECT_EQ(ReadFileData(Write("big.bin", big)), Bytes(big.begin(), big.end()));
  EXPECT_TRUE(ReadFileData(Write("empty.bin", "")).empty());

  const std::string fifo = (FDir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A missing file, a directory and a FIFO must each throw runtime_error with the quoted path in
  // its message; the FIFO shows that an existing path that is not a regular file is refused
  // instead of read.
  for (const std::string& bad : {(FDir / "missing.bin").string(), FDir.string(), fifo}) {
    try {
      ReadFileData(bad);
      // Reached only when no exception was thrown.
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + bad + "\""), std::string::npos) << e.what();
    }
  }
}

TEST(ModelParams, Family) {
  // The two lists pin the edges of the family, for example 16 in but 15 and 17 out, and 46 in but
  // 47 out.
  for (int id : {16, 19, 20, 21, 27, 28, 29, 30, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 45, 46})
    EXPECT_TRUE(IsModelType2(id)) << id;
  for (int id : {-1, 0, 15, 17, 18, 22, 31, 37, 43, 44, 47, 48, 254}) EXPECT_FALSE(IsModelType2(id)) << id;
}

TEST(PrintPieces, SplitsLinesIntoWidthPieces) {
  using V = std::vector<std::string>;
  // Each line is cut into pieces of at most the given number of characters; a blank line gives an
  // empty piece, and a final terminator adds none.
  EXPECT_EQ(SplitPrintPieces("ab\r\n\r\n", 1), (V{"a", "b", ""}));
  EXPECT_EQ(SplitPrintPieces("abcde\nxy", 2), (V{"ab", "cd", "e", "xy"}));
  EXPECT_EQ(SplitPrintPieces("Привет", 4), (V{"Прив", "ет"}));  // never splits a character
  EXPECT_EQ(SplitPrintPieces("", 10), V{});
  EXPECT_EQ(SplitPrintPieces("abc\rd", 0), (V{"abc", "d"}));  // no width: whole lines
}

TEST(PrintPieces, WidthFromMetrics) {
  // The expected values follow whole division when the second argument is 12: 576 / 12 is 48 and
  // 575 / 12 (47.9) drops to 47; with 0 the width is 40.
  EXPECT_EQ(PrintStringWidth(576, 0), 40);
  EXPECT_EQ(PrintStringWidth(576, 12), 48);
  EXPECT_EQ(PrintStringWidth(575, 12), 47);
}

}  // namespace
}  // namespace zel
