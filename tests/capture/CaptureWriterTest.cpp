// The capture file: its blocks and their lengths and padding, the comment
// packet that counts records a slow disk made the queue drop, a file continued
// after its last whole block, rotation by size, and the block scan that
// decides what of an existing file is kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "capture/CaptureChannel.h"
#include "capture/CaptureWriter.h"
#include "capture/Pcapng.h"
#include "tests/capture/PcapngReader.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

using test::ReadFile;
using test::ReadPcapng;
using test::TPcapFile;

// Parses a whole capture file with the test's pcapng reader.
TPcapFile Read(const std::string& path) { return ReadPcapng(ReadFile(path)); }

TEST(CaptureWriter, FileIsASectionInterfacesAndPaddedPacketsWithTheirDissectorAndDirection) {
  test::TempDir dir;
  const std::string path = dir / "line.pcapng";
  {
    TCaptureOptions options;
    options.Application = "test 1.0";
    auto writer = TCaptureWriter::Open(path, options);
    ASSERT_TRUE(writer);
    const auto com = writer->AddInterface("COM5", "a pty");
    const auto tcp = writer->AddInterface("tcp 127.0.0.1:7000", "");
    // A repeated name and description give back the same interface id. COM5 is interface 0 and the
    // tcp line is 1, as the first packet's Interface of 1 shows.
    EXPECT_EQ(writer->AddInterface("COM5", "a pty"), com) << "the same line is one interface";
    const Bytes enq{0x02, 0x05, 0x11, 0x1E, 0x00, 0x00, 0x00, 0x08};
    writer->Record(tcp, 1'700'000'000'123'456, ECaptureDirection::ToRegister, EFraming::Enq, enq.data(), enq.size());
    const Bytes ack{0x06};
    writer->Record(com, 1'700'000'000'200'000, ECaptureDirection::FromRegister, EFraming::Numbered, ack.data(), 1);
    ASSERT_TRUE(writer->Flush());
  }
  const std::string bytes = ReadFile(path);
  // Every pcapng block is padded to 32 bits, so the file length is a multiple of 4.
  ASSERT_EQ(bytes.size() % 4, 0u);
  const TPcapFile file = ReadPcapng(bytes);
  // Interfaces are written when a packet first names them, in order.
  EXPECT_EQ(file.BlockTypes, (std::vector<std::uint32_t>{0x0A0D0D0A, 1, 1, 6, 6}));
  ASSERT_EQ(file.Sections.size(), 1u);
  ASSERT_EQ(file.Sections[0].size(), 2u);
  for (const auto& i : file.Sections[0]) {
    EXPECT_EQ(i.LinkType, 252) << "exported PDUs, so Wireshark picks the dissector by name";
    EXPECT_EQ(i.Options.at(9), std::string(1, '\x06')) << "microsecond timestamps";
  }
  EXPECT_EQ(file.Sections[0][0].Options.at(2), "COM5");
  EXPECT_EQ(file.Sections[0][0].Options.at(3), "a pty");
  // An empty description writes no if_description option (code 3) at all.
  EXPECT_EQ(file.Sections[0][1].Options.count(3), 0u);

  ASSERT_EQ(file.Packets.size(), 2u);
  const auto& p = file.Packets[0];
  EXPECT_EQ(p.Interface, 1u);
  EXPECT_EQ(p.TimeUs, 1'700'000'000'123'456u);
  EXPECT_EQ(p.Dissector, "zelvox_enq");
  EXPECT_EQ(p.Data, (Bytes{0x02, 0x05, 0x11, 0x1E, 0x00, 0x00, 0x00, 0x08}));
  // Tags: name (4 + 12 with its padding), end (4); then the 8 bytes.
  EXPECT_EQ(p.CapturedLength, 4u + 12 + 4 + 8);
  EXPECT_EQ(p.OriginalLength, p.CapturedLength);
  EXPECT_EQ(p.Flags, 2u) << "outbound: toward the register";
  // In the packet flags, 1 is inbound: FromRegister.
  EXPECT_EQ(file.Packets[1].Flags, 1u);
  EXPECT_EQ(file.Packets[1].Dissector, "zelvox_numbered");
  EXPECT_EQ(file.Packets[1].Data, Bytes{0x06});
  // The name tag "zelvox_numbered" takes 4 + 16, the end tag 4, and the data 1, so 25 bytes: 25 %
  // 4 = 1.
  EXPECT_EQ(file.Packets[1].CapturedLength % 4, 1u) << "so the block needs padding";
  // 1'700'000'000'200'000 − 1'700'000'000'123'456 = 76'544 microseconds.
  EXPECT_EQ(file.Packets[1].TimeUs - p.TimeUs, 76'544u);

  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "commands carry passwords";
}

// The writer thread stops in BeforeWrite until the test lets it go: a disk that does not keep up.
class TSlowDisk {
 public:
  // Runs on the writer thread through BeforeWrite. It reports entry, then blocks until Release.
  // Once released it stays released, so every later write passes straight through.
  void Enter() {
    std::unique_lock lock(FLock);
    FEntered = true;
    FChanged.notify_all();
    FChanged.wait(lock, [&] { return FReleased; });
  }
  // Blocks the test until the writer thread has taken its first record to the disk.
  void WaitEntered() {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [&] { return FEntered; });
  }
  void Release() {
    std::lock_guard lock(FLock);
    // Set under the lock so that a waiting Enter cannot miss the wake-up.
    FReleased = true;
    FChanged.notify_all();
  }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FEntered = false, FReleased = false;
};

// A writer of at most queueRecords waiting records behind a slow disk, and one line into it.
struct TSlowWriter {
  // The hook refers to this object's Disk. Disk is declared before Writer, so the writer is
  // destroyed first, while Disk still exists.
  TSlowWriter(const std::string& path, std::size_t queueRecords) {
    TCaptureOptions options;
    options.QueueRecords = queueRecords;
    options.BeforeWrite = [this] { Disk.Enter(); };
    Writer = TCaptureWriter::Open(path, options);
    // Open gives null for a path it cannot write, and the test then stops on the exception.
    if (!Writer) throw std::runtime_error("cannot write " + path);
    Line = Writer->AddInterface("COM1", "");
  }
  void Put(std::uint8_t b) {
    // A one-byte record whose only byte is b, so each record can be told apart in the file.
    Writer->Record(Line, TCaptureWriter::NowUs(), ECaptureDirection::ToRegister, EFraming::Enq, &b, 1);
  }
  TSlowDisk Disk;
  std::shared_ptr<TCaptureWriter> Writer;
  std::uint32_t Line = 0;
};

TEST(CaptureWriter, RecordsASlowDiskCannotTakeAreDroppedAndCountedInACommentWhereTheyWereLost) {
  test::TempDir dir;
  const std::string path = dir / "slow.pcapng";
  TSlowWriter slow(path, 2);
  slow.Put(1);
  slow.Disk.WaitEntered();  // the writer holds record 1 and waits for the disk
  slow.Put(2);
  slow.Put(3);
  slow.Put(4);  // the queue holds two: these two are lost
  slow.Put(5);
  // Trace: the writer holds 1, records 2 and 3 fill the two-slot queue, and 4 and 5 find it full,
  // so 2 are dropped.
  EXPECT_EQ(slow.Writer->Dropped(), 2u);
  slow.Disk.Release();
  ASSERT_TRUE(slow.Writer->Flush());
  // Record 6 comes after the drops, so the note about them is written between 3 and 6.
  slow.Put(6);
  ASSERT_TRUE(slow.Writer->Flush());
  slow.Writer.reset();

  const TPcapFile file = Read(path);
  std::vector<Bytes> data;
  for (const auto& p : file.Packets) data.push_back(p.Data);
  // The empty entry is the comment packet, standing where 4 and 5 were lost.
  EXPECT_EQ(data, (std::vector<Bytes>{{1}, {2}, {3}, {}, {6}}));
  const auto& note = file.Packets[3];
  EXPECT_NE(note.Comment.find("2 records dropped"), std::string::npos) << note.Comment;
  EXPECT_EQ(note.Dissector, "zelvox_raw");
}

TEST(CaptureWriter, DropsThatEndTheCaptureAreCountedWhenItCloses) {
  test::TempDir dir;
  const std::string path = dir / "end.pcapng";
  TSlowWriter slow(path, 1);
  // Five records into a one-slot queue lose at least three, whether or not the writer has already
  // taken record 0.
  for (std::uint8_t b = 0; b < 5; ++b) slow.Put(b);
  slow.Disk.Release();
  // Drops not yet reported when the writer closes go into a comment on the last packet.
  slow.Writer.reset();
  const TPcapFile file = Read(path);
  ASSERT_FALSE(file.Packets.empty());
  EXPECT_FALSE(file.Packets.back().Comment.empty()) << "the last packet says how many were lost";
}

TEST(CaptureWriter, AnExistingCaptureGetsANewSectionAfterItsLastWholeBlock) {
  test::TempDir dir;
  const std::string path = dir / "again.pcapng";
  const auto capture = [&](std::uint8_t b) {
    // Each call opens a channel on the file, sends one byte and closes it when the lambda ends.
    auto channel = TCaptureChannel::Open(path, "COM1", "", ELineEnd::Host, EFraming::Enq);
    ASSERT_TRUE(channel);
    channel->Sent(Bytes{b});
  };
  capture(0x05);
  // A writer that died in the middle of a block left half of it.
  test::WriteFile(path, ReadFile(path) + std::string("\x06\x00\x00\x00\x40\x00\x00\x00\x01", 9));
  capture(0x15);

  const TPcapFile file = Read(path);
  ASSERT_EQ(file.Sections.size(), 2u);
  ASSERT_EQ(file.Packets.size(), 2u);
  EXPECT_EQ(file.Packets[0].Data, Bytes{0x05});
  EXPECT_EQ(file.Packets[1].Data, Bytes{0x15});
  // The second packet sits in section 1: a new section written after the last whole block, past
  // the half block.
  EXPECT_EQ(file.Packets[1].Section, 1u);
}

TEST(CaptureWriter, AFileThatIsNoCaptureIsLeftAsItIs) {
  test::TempDir dir;
  const std::string path = dir / "notes.txt";
  test::WriteFile(path, "my notes\n");
  // Open refuses a file that is not pcapng and leaves it byte for byte as it was. It also gives
  // null for a path in a missing folder.
  EXPECT_EQ(TCaptureWriter::Open(path), nullptr);
  EXPECT_EQ(ReadFile(path), "my notes\n");
  EXPECT_EQ(TCaptureWriter::Open(dir / "no/such/folder/x.pcapng"), nullptr);
}

TEST(CaptureWriter, OneFileHasOneWriterInAProcess) {
  test::TempDir dir;
  auto first = TCaptureWriter::Open(dir / "shared.pcapng");
  // "/./" names the same file, and Open hands back the same shared writer.
  auto second = TCaptureWriter::Open(dir.Path() + "/./shared.pcapng");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  first.reset();
  second.reset();
  // Once both references are gone, the same file opens again immediately.
  EXPECT_TRUE(TCaptureWriter::Open(dir / "shared.pcapng")) << "closed and opened again at once";
}

TEST(CaptureWriter, AFileKeptOpenGoesOnInOneSectionWhileLinesComeAndGo) {
  test::TempDir dir;
  const std::string path = dir / "kept.pcapng";
  TCaptureOptions options;
  options.KeepOpen = true;
  for (std::uint8_t b : {0x05, 0x06}) {
    auto channel = TCaptureChannel::Open(path, "COM1", "", ELineEnd::Host, EFraming::Enq, options);
    ASSERT_TRUE(channel);
    // With KeepOpen, closing the first channel does not end its section: the second channel's
    // packet lands in the same section.
    channel->Sent(Bytes{b});
    ASSERT_TRUE(channel->Writer().Flush());
  }
  const TPcapFile file = Read(path);
  EXPECT_EQ(file.Sections.size(), 1u);
  EXPECT_EQ(file.Packets.size(), 2u);
}

TEST(CaptureWriter, ABigFileRotatesAndKeepsTheNewestFilesEachReadableAlone) {
  test::TempDir dir;
  const std::string path = dir / "port.pcapng";
  TCaptureOptions options;
  // Forty 40-byte records are far past 600 bytes. KeepFiles 2 keeps port.1 and port.2 beside the
  // current file, and nothing as port.3.
  options.MaxFileSize = 600;
  options.KeepFiles = 2;
  {
    auto writer = TCaptureWriter::Open(path, options);
    ASSERT_TRUE(writer);
    const auto line = writer->AddInterface("COM3", "");
    const Bytes frame(40, 0x55);
    for (int i = 0; i < 40; ++i) {
      writer->Record(line, TCaptureWriter::NowUs(), ECaptureDirection::ToRegister, EFraming::Enq, frame.data(),
                     frame.size());
      ASSERT_TRUE(writer->Flush());  // one batch each: rotation between batches as well as inside them
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "port.3.pcapng"));
  for (const std::string name : {"port.pcapng", "port.1.pcapng", "port.2.pcapng"}) {
    const std::string bytes = ReadFile(dir / name);
    // The test allows a file to pass MaxFileSize by less than 100 bytes.
    EXPECT_LT(bytes.size(), 600u + 100) << name;
    const TPcapFile file = ReadPcapng(bytes);  // each starts with its section and names its interface
    ASSERT_FALSE(file.Packets.empty()) << name;
    EXPECT_EQ(file.Sections.at(0).at(0).Options.at(2), "COM3") << name;
  }
}

// ---- the scan of an existing file

std::string Block(std::uint32_t type, std::size_t size, bool bigEndian = false) {
  // Builds a zero-filled block of size bytes carrying its type and its total length at both ends,
  // plus the byte-order magic at offset 8 for a section header. bigEndian writes each word most
  // significant byte first.
  std::string b(size, '\0');
  const auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(bigEndian ? v >> (8 * (3 - i)) : v >> (8 * i));
  };
  put(0, type);
  put(4, static_cast<std::uint32_t>(size));
  if (type == pcapng::kSectionHeaderBlock) put(8, pcapng::kByteOrderMagic);
  put(size - 4, static_cast<std::uint32_t>(size));
  return b;
}

TEST(CaptureWriter, ScanKeepsWholeBlocksOnly) {
  const std::string shb = Block(pcapng::kSectionHeaderBlock, 28), idb = Block(1, 20), epb = Block(6, 36);
  struct TCase {
    const char* name;
    std::string bytes;
    bool pcapng;
    std::size_t whole;
  };
  std::string badTrailer = shb + idb;
  // The trailing length's last byte becomes 1, so in little-endian it reads 0x01000014, not 20.
  // Only the 28-byte section is kept.
  badTrailer.back() = 1;
  // Worked sizes: 28 + 20 + 36 = 84. A half packet keeps 28 + 20 = 48. Two sections give 28 + 36 +
  // 28 + 20 = 112. A byte of 0x15 makes the interface length 21, not a multiple of 4, so only 28
  // is kept.
  const TCase cases[] = {
      {"empty", "", false, 0},
      {"text", "hello, world, not a capture", false, 0},
      {"section only", shb, true, 28},
      {"whole blocks", shb + idb + epb, true, 84},
      {"half a packet", shb + idb + epb.substr(0, 30), true, 48},
      {"length past the end", shb + idb.substr(0, 12), true, 28},
      {"trailing length differs", badTrailer, true, 28},
      {"big-endian section", Block(pcapng::kSectionHeaderBlock, 28, true) + Block(1, 20, true), true, 48},
      {"second section", shb + epb + shb + idb, true, 112},
      {"packet first", epb + shb, false, 0},
      {"length not a multiple of 4", shb + Block(1, 20).replace(4, 1, "\x15"), true, 28},
  };
  for (const auto& c : cases) {
    const auto read = [&](std::uint64_t at, std::uint8_t* out, std::size_t n) {
      // Like a short file, the reader refuses any range that runs past the end of the bytes.
      if (at + n > c.bytes.size()) return false;
      std::copy_n(c.bytes.data() + at, n, out);
      return true;
    };
    // ScanBlocks reads only through the callback, given the total size, and reports whether the
    // bytes are pcapng and how many of them are whole blocks.
    const pcapng::TScan scan = pcapng::ScanBlocks(read, c.bytes.size());
    EXPECT_EQ(scan.Pcapng, c.pcapng) << c.name;
    EXPECT_EQ(scan.WholeSize, c.whole) << c.name;
  }
}

}  // namespace
}  // namespace zel
