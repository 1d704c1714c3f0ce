// The generated dissector in tshark: every command of the catalogue, request
// and answer, in each of the three framings decodes by name with its result
// and without an expert mark; fields show as their codecs say; damaged frames
// are marked; and no damaged input makes the dissector fail.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "capture/CaptureWriter.h"
#include "catalogue/Commands.h"
#include "common/Crc.h"
#include "tests/capture/Tshark.h"
#include "tests/protocol/DeviceFrames.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

// Matched as a substring of tshark's severity column, which can hold the severities of several
// expert items at once.
constexpr char kPiError[] = "8388608";  // expert severity "error"

// 0x82, FN, LEN (little-endian), DATA, CRC-16/CMS over FN, LEN and DATA: a command frame.
Bytes MultichannelCommand(std::uint8_t fn, const Bytes& data) {
  // LEN is two bytes, low first: a 300-byte message gives 0x2C, 0x01.
  Bytes f{0x82, fn, static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(data.size() >> 8)};
  f.insert(f.end(), data.begin(), data.end());
  // The checksum starts after the 0x82 byte, so the start byte is not covered; the two CRC bytes
  // then follow, low first.
  const std::uint16_t crc = Crc16Cms(f.data() + 1, f.size() - 1);
  f.push_back(static_cast<std::uint8_t>(crc));
  f.push_back(static_cast<std::uint8_t>(crc >> 8));
  return f;
}

// Wraps message in the framing named; for multichannel, direction chooses between this file's
// command builder and the device frames' answer builder, and fn is cut to its low byte. Raw, or
// any framing not listed, returns message unchanged.
Bytes Frame(EFraming framing, ECaptureDirection way, std::uint16_t fn, const Bytes& message) {
  switch (framing) {
    case EFraming::Enq: return test::EnqFrame(message);
    case EFraming::Numbered: return test::NumberedFrame(fn, message);
    case EFraming::Multichannel:
      return way == ECaptureDirection::ToRegister ? MultichannelCommand(static_cast<std::uint8_t>(fn), message)
                                                  : test::MultichannelAnswer(static_cast<std::uint8_t>(fn), message);
    case EFraming::Raw: break;
  }
  return message;
}

// A value of each codec that is not its zero.
TFieldValue Sample(const TFieldDef& f) {
  switch (f.Codec) {
    case TCodec::UInt: return std::int64_t{1};
    case TCodec::Amount: return std::int64_t{12345};
    // Fields narrower than four get a one-letter text so the sample fits their declared size.
    case TCodec::Text: return std::string(f.Size >= 4 ? "Тест" : "T");
    case TCodec::TextToEnd: return std::string("Тест");
    case TCodec::BytesToEnd: return Bytes{1, 2, 3};
    case TCodec::Date: return TDate{11, 12, 2026};
    case TCodec::Time: return TTime{13, 37, 44};
    case TCodec::Version: return std::string("1.2");
    case TCodec::Milli: return 1.5;
    case TCodec::Variant: return std::int64_t{7};
    case TCodec::Tlv: return TTlv{1021, {0xCA, 0xE0}};
  }
  // Fallback for a codec not listed, so every path returns a value.
  return std::int64_t{0};
}

// One sample per field, keyed by name; a later field of the same name replaces the earlier one's
// value.
TFieldMap Samples(const std::vector<TFieldDef>& fields) {
  TFieldMap values;
  for (const auto& f : fields) values[f.Name] = Sample(f);
  return values;
}

// A capture of records written one after another on one interface.
class TCaptureBuilder {
 public:
  // A null writer from Open becomes an exception, so no test goes on recording into nothing; every
  // record then goes to the one interface added here.
  explicit TCaptureBuilder(const std::string& path) : FWriter(TCaptureWriter::Open(path)), FPath(path) {
    if (!FWriter) throw std::runtime_error("cannot write " + path);
    FLine = FWriter->AddInterface("test", "");
  }
  // Its frame number in the capture (from 1).
  std::size_t Add(ECaptureDirection way, EFraming framing, const Bytes& bytes) {
    // tshark numbers frames in the order they are written, so the count returned here matches
    // frame.number.
    FWriter->Record(FLine, TCaptureWriter::NowUs(), way, framing, bytes.data(), bytes.size());
    return ++FCount;
  }
  const std::string& Close() {
    // Drops this builder's hold on the writer before tshark is pointed at the path; Add must not
    // be called after this.
    FWriter.reset();
    return FPath;
  }

 private:
  std::shared_ptr<TCaptureWriter> FWriter;
  std::string FPath;
  // Interface id from AddInterface, passed with every record.
  std::uint32_t FLine = 0;
  std::size_t FCount = 0;
};

class Dissector : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping rather than failing lets the suite pass on machines without tshark.
    if (test::TsharkProgram().empty()) GTEST_SKIP() << "tshark is not installed (scripts/deps installs it)";
  }
  test::TempDir FDir;
};

// What one recorded frame must decode as, looked up by its frame number.
struct TWalked {
  std::string Method;
  bool Answer;
  EFraming Framing;
};

TEST_F(Dissector, EveryCommandOfTheCatalogueDecodesInEachFramingWithoutAMark) {
  TCaptureBuilder capture(FDir / "walk.pcapng");
  std::map<std::size_t, TWalked> expected;
  // One number per command and framing, shared by its request and answer.
  std::uint16_t fn = 0;
  for (const auto& cmd : Commands()) {
    Bytes request, answer;
    try {
      request = EncodeRequest(cmd, Samples(cmd.Request));
      answer = EncodeAnswer(cmd, 0, Samples(cmd.Answer));
    } catch (const std::exception& e) {
      ADD_FAILURE() << cmd.Method << ": " << e.what();
      continue;
    }
    // The first row of a code names it; the others are its other methods.
    const std::string method = FindCommandByCode(cmd.Code)->Method;
    for (EFraming framing : {EFraming::Enq, EFraming::Numbered, EFraming::Multichannel}) {
      // Incremented before the ENQ skip, so each framing of each command keeps its own number
      // whether or not ENQ is skipped.
      ++fn;
      // Both directions are left out of ENQ when the answer exceeds 255 bytes, and expected gets
      // no entry for them.
      if (framing == EFraming::Enq && answer.size() > 255) continue;  // LEN is one byte
      for (const auto way : {ECaptureDirection::ToRegister, ECaptureDirection::FromRegister}) {
        const bool isAnswer = way == ECaptureDirection::FromRegister;
        // n is the frame number just written; each framing adds a request and then its answer.
        const std::size_t n = capture.Add(way, framing, Frame(framing, way, fn, isAnswer ? answer : request));
        expected[n] = {method, isAnswer, framing};
      }
    }
  }
  const auto rows = test::TsharkFields(capture.Close(), {"frame.number", "zelvox.command", "zelvox.result",
                                                         "zelvox.checksum.status", "_ws.expert.message",
                                                         "_ws.malformed"});
  // One tshark row per record, so the counts must agree before rows are matched to frames.
  ASSERT_EQ(rows.size(), expected.size());
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 6u);
    // at throws if tshark reports a frame number that was never written.
    const TWalked& want = expected.at(std::stoul(row[0]));
    const std::string where = want.Method + (want.Answer ? " answer" : " request") + " in framing " +
                              std::to_string(static_cast<int>(want.Framing)) + ", frame " + row[0];
    // Only a prefix is compared, so the command column may carry text after the method name.
    EXPECT_EQ(row[1].substr(0, want.Method.size()), want.Method) << where;
    // Answers were encoded with result 0; requests have no result, so tshark prints nothing there.
    EXPECT_EQ(row[2], want.Answer ? "0" : "") << where;
    EXPECT_EQ(row[3], "1") << where;
    // Expert and malformed columns must both be empty: a well-formed frame raises no mark of any
    // severity.
    EXPECT_EQ(row[4], "") << where;
    EXPECT_EQ(row[5], "") << where;
  }
}

TEST_F(Dissector, FieldsShowAsTheirCodecsSay) {
  TCaptureBuilder capture(FDir / "fields.pcapng");
  // Every frame here is ENQ-framed; error becomes the answer's result byte and defaults to 0.
  const auto add = [&](const char* method, bool answer, const TFieldMap& values, std::uint8_t error = 0) {
    const TCommandDef& cmd = *FindCommand(method);
    const auto way = answer ? ECaptureDirection::FromRegister : ECaptureDirection::ToRegister;
    return capture.Add(way, EFraming::Enq,
                       test::EnqFrame(answer ? EncodeAnswer(cmd, error, values) : EncodeRequest(cmd, values)));
  };
  // Price 12345 should come back as 123.45 (divided by 100), Quantity as 1.5, and the text as the
  // same string after the round trip.
  add("FNOperation", false,
      {{"Price", std::int64_t{12345}}, {"Quantity", 1.5}, {"StringForPrinting", std::string("Хлеб ржаной")}});
  add("SetDate", false, {{"Date", TDate{11, 12, 2026}}});
  add("SetTime", false, {{"Time", TTime{9, 5, 7}}});
  // The same field takes a bool and a negative integer; the checks below expect 1 and a signed -3.
  add("ReadModelParamValue", true, {{"ModelParamValue", true}});
  add("ReadModelParamValue", true, {{"ModelParamValue", std::int64_t{-3}}});
  // An answer with result 93 and no fields, which the dissector must report as a refusal.
  add("ReadTable", true, {}, 93);

  const auto rows = test::TsharkFields(
      capture.Close(), {"zelvox.command", "zelvox.field.Price", "zelvox.field.Quantity", "zelvox.field.StringForPrinting",
                        "zelvox.field.Date", "zelvox.field.Time", "zelvox.field.ModelParamValue", "zelvox.result",
                        "zelvox.result.text", "zelvox.result.id", "_ws.expert.message", "_ws.col.Info"});
  // Rows follow the order of add, one per frame, and columns the field list above: rows[i][j] is
  // frame i+1, field j.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0][0], "FNOperation");
  EXPECT_EQ(rows[0][1], "123.45") << "kopecks shown as an amount";
  EXPECT_EQ(rows[0][2], "1.5");
  EXPECT_EQ(rows[0][3], "Хлеб ржаной") << "Windows-1251 decoded";
  EXPECT_EQ(rows[1][4], "11.12.2026");
  EXPECT_EQ(rows[2][5], "09:05:07");
  EXPECT_EQ(rows[3][6], "1");
  EXPECT_EQ(rows[4][6], "-3");
  // The result shows as its number, an English text and, in the id column, a Russian text.
  EXPECT_EQ(rows[5][7], "93");
  EXPECT_EQ(rows[5][8], "Table or field not defined");
  EXPECT_EQ(rows[5][9], "Таблица или поле не определены");
  EXPECT_NE(rows[5][10].find("refused"), std::string::npos) << "a refusal is noted: " << rows[5][10];
  // The Info column joins method, direction and result code.
  EXPECT_NE(rows[5][11].find("ReadTable answer: 93"), std::string::npos) << rows[5][11];
}

TEST_F(Dissector, DamagedFramesAreMarked) {
  // A short valid request that the three framings below wrap.
  const Bytes status = EncodeRequest(*FindCommand("GetECRStatus"), {{"Password", std::int64_t{30}}});
  // Both helpers take the bytes by value and return a changed copy, so the framed originals stay
  // whole for the other cases; at throws on an index past the end.
  const auto with = [](Bytes b, std::size_t at, std::uint8_t v) {
    b.at(at) = v;
    return b;
  };
  const auto cut = [](Bytes b, std::size_t size) {
    b.resize(size);
    return b;
  };
  const Bytes enq = test::EnqFrame(status);
  const Bytes numbered = test::NumberedFrame(5, status);
  const Bytes mc = MultichannelCommand(5, status);
  // The register's own multichannel answers cover the zero channel byte with their checksum too.
  Bytes deviceStyle{0x82, 0x00, 0x05, 0x03, 0x00, 0x13, 0x00, 0x01};  // Beep answered
  // Starting at index 1 puts the zero channel byte inside the checksum.
  const std::uint16_t crc = Crc16Cms(deviceStyle.data() + 1, deviceStyle.size() - 1);
  deviceStyle.push_back(static_cast<std::uint8_t>(crc));
  deviceStyle.push_back(static_cast<std::uint8_t>(crc >> 8));
  const auto to = ECaptureDirection::ToRegister, from = ECaptureDirection::FromRegister;

  struct TCase {
    const char* name;
    ECaptureDirection way;
    EFraming framing;
    Bytes bytes;
    const char* expert;  // part of the expert message expected; "" for none
    bool error;          // with severity error
  };
  // One record per case, in order; the expert text is matched as a substring, and error says
  // whether the severity column must include the error level. Here an unknown command and bytes
  // outside a frame are noted without error severity, and two whole frames carry no note at all.
  const TCase cases[] = {
      {"whole ENQ frame", to, EFraming::Enq, enq, "", false},
      {"ENQ checksum", to, EFraming::Enq, with(enq, enq.size() - 1, 0x00), "Bad checksum", true},
      {"ENQ frame cut", to, EFraming::Enq, cut(enq, 5), "cut short", true},
      {"ENQ bytes after the frame", to, EFraming::Enq, test::Concat({enq, {0x06}}), "after the frame", true},
      {"ENQ unknown control byte", from, EFraming::Enq, {0x07}, "neither a control byte", true},
      {"message short of its fields", to, EFraming::Enq, test::EnqFrame({0x11, 0x1E}), "before field Password", true},
      {"answer without its result", from, EFraming::Enq, test::EnqFrame({0x11}), "result byte", true},
      {"unknown command", to, EFraming::Enq, test::EnqFrame({0xEE, 0x01}), "not in the catalogue", false},
      {"numbered checksum", to, EFraming::Numbered, with(numbered, numbered.size() - 1, 0x00), "Bad checksum", true},
      {"numbered bad escape", to, EFraming::Numbered, test::Concat({{0x8F, 0x07, 0x9F, 0x10}}), "bad escape", true},
      {"numbered start inside", to, EFraming::Numbered, test::Concat({cut(numbered, 6), numbered}), "start byte inside",
       true},
      {"multichannel checksum", to, EFraming::Multichannel, with(mc, mc.size() - 2, 0x00), "Bad checksum", true},
      {"multichannel cut", to, EFraming::Multichannel, cut(mc, 7), "cut short", true},
      {"multichannel answer, channel byte covered", from, EFraming::Multichannel, deviceStyle, "", false},
      {"bytes outside a frame", from, EFraming::Raw, {0x33, 0x34}, "outside a frame", false},
  };
  TCaptureBuilder capture(FDir / "damaged.pcapng");
  // Frame i+1 of the capture is cases[i].
  for (const auto& c : cases) capture.Add(c.way, c.framing, c.bytes);
  const auto rows = test::TsharkFields(capture.Close(), {"_ws.expert.message", "_ws.expert.severity"});
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TCase& c = cases[i];
    if (*c.expert == '\0')
      EXPECT_EQ(rows[i][0], "") << c.name;
    else
      EXPECT_NE(rows[i][0].find(c.expert), std::string::npos) << c.name << ": " << rows[i][0];
    // Checked both ways: a case marked false fails if any error-level item appears.
    EXPECT_EQ(rows[i][1].find(kPiError) != std::string::npos, c.error) << c.name << ": " << rows[i][1];
  }
}

// Every command cut and changed at random, framed well and badly: the dissector
// marks what it cannot read and never fails on it.
TEST_F(Dissector, DamagedInputNeverBreaksTheDissector) {
  // A fixed seed makes the damage the same on every run, so a failing frame can be reproduced.
  std::mt19937 random(20261211);
  TCaptureBuilder capture(FDir / "mutated.pcapng");
  // Ends as the last frame number, which equals the number of records.
  std::size_t count = 0;
  for (const auto& cmd : Commands()) {
    // Unlike the walk test, encoding failures are not caught here; an exception ends the test.
    const Bytes answer = EncodeAnswer(cmd, 0, Samples(cmd.Answer));
    const Bytes request = EncodeRequest(cmd, Samples(cmd.Request));
    for (const Bytes* message : {&request, &answer}) {
      const auto way = message == &answer ? ECaptureDirection::FromRegister : ECaptureDirection::ToRegister;
      Bytes changed = *message;
      // One byte is replaced by a random value, which may equal the old one. This and the cut
      // below use random() % size, which needs a non-empty message.
      changed[random() % changed.size()] = static_cast<std::uint8_t>(random());
      // A prefix of 0 to size-1 bytes, so it is always shorter and can be empty.
      const Bytes shorter(message->begin(), message->begin() + static_cast<std::ptrdiff_t>(random() % message->size()));
      for (EFraming framing : {EFraming::Enq, EFraming::Numbered, EFraming::Multichannel}) {
        // Messages over 255 bytes are not ENQ-framed.
        if (framing == EFraming::Enq && message->size() > 255) continue;
        // A random frame number per framing; multichannel keeps only its low byte.
        const auto fn = static_cast<std::uint16_t>(random());
        Bytes whole = Frame(framing, way, fn, *message);
        Bytes flipped = whole;
        // XOR with a value from 1 to 255 always changes the chosen byte, unlike the replacement
        // above.
        flipped[random() % flipped.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        // Cut to a random length below the full size, which can be zero bytes.
        whole.resize(random() % whole.size());
        // Four records per framing: a damaged message framed well, a short message framed well, a
        // frame with a flipped byte, and a frame cut short.
        for (const Bytes& bytes : {Frame(framing, way, fn, changed), Frame(framing, way, fn, shorter), flipped, whole})
          count = capture.Add(way, framing, bytes);
      }
    }
  }
  const auto rows = test::TsharkFields(capture.Close(), {"frame.number", "_ws.expert.message"});
  ASSERT_EQ(rows.size(), count);
  // Other expert notes are allowed; only an error raised inside the dissector, reported as a Lua
  // Error, fails the test.
  for (const auto& row : rows) EXPECT_EQ(row[1].find("Lua Error"), std::string::npos) << "frame " << row[0] << ": " << row[1];
}

}  // namespace
}  // namespace zel
