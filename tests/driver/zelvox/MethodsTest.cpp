// Every real method against the in-process virtual register, step tables
// that follow the life of a register from registration to closing: each step
// sets properties, calls a method and checks the result code, the output
// properties and what the register recorded. The tables live in methods/, one
// file per area (<Area>Steps.cpp); a test keeps them complete.
#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "common/Crc.h"
#include "common/Hex.h"
#include "driver/CommandsDoc.h"
#include "driver/DriverDialogs.h"
#include "driver/Zelvox.h"
#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/link/PtyLine.h"
#include "emulator/link/ScannerLine.h"
#include "common/ComResolver.h"
#include "fiscal/Notifications.h"
#include "emulator/model/variants/Variant.h"
#include "tests/driver/zelvox/methods/MethodSteps.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

using namespace steps;

// Every step table, area by area; the coverage test below reads them all.
std::vector<const TSteps*> AllTables() {
  std::vector<const TSteps*> all;
#define ZEL_AREA(id, folder, summary) all.insert(all.end(), k##id##Tables.begin(), k##id##Tables.end());
#include "catalogue/Areas.def"
#undef ZEL_AREA
  return all;
}

// The driver's windows as a host program installs them; here they only note
// that they were asked for.
class TNotedDialogs : public IDriverDialogs {
 public:
  int ShowProperties(TZelvox&) override { return Note("ShowProperties"); }
  int ShowTablesDlg(TZelvox&) override { return Note("ShowTablesDlg"); }
  std::string Shown;

 private:
  int Note(const char* name) {
    Shown += (Shown.empty() ? "" : " ") + std::string(name);
    return 0;
  }
};

class VirtualRegisterTest : public ::testing::Test {
 protected:
  VirtualRegisterTest() {
    drv.SetInProcessDevice([this](const Bytes& command) { return handler.Handle(command); });
    SetDriverDialogs(&dialogs);
  }
  ~VirtualRegisterTest() override { SetDriverDialogs(nullptr); }

  // "@PendingTag:N" / "@DocumentTag:N": tag N of the document in preparation or
  // of the last one closed (…Hex: as hex pairs); "@Tape": the last printed
  // line; "@TapeEnd": the last three tape items as the tape file shows them;
  // "@Journal": the number of journal tape items; "@Font9": font 9's cell as
  // "WxH"; "@Dialogs": the windows opened so far.
  std::string Recorded(const std::string& what) {
    if (what == "@Journal") return std::to_string(model.Tape(emu::TDeviceModel::EStation::Journal).size());
    if (what == "@Font9") return std::to_string(model.Font(9)->Width) + "x" + std::to_string(model.Font(9)->Height);
    if (what == "@Tape") {
      const auto tape = model.Tape();
      for (auto it = tape.rbegin(); it != tape.rend(); ++it)
        if (it->kind == emu::TTapeItem::kText) return it->text;
      return "";
    }
    if (what == "@TapeEnd") {
      const auto tape = model.Tape();
      std::string end;
      for (auto i = tape.size() > 3 ? tape.end() - 3 : tape.begin(); i != tape.end(); ++i) end += emu::FormatTapeItem(*i);
      return end;
    }
    if (what == "@Dialogs") return dialogs.Shown;
    if (what == "@TapeItem") {  // the last tape item in the tape file's form, without its line break
      const auto tape = model.Tape();
      if (tape.empty()) return "";
      const std::string text = emu::FormatTapeItem(tape.back());
      return text.substr(0, text.find('\n'));
    }
    const auto colon = what.find(':');
    const std::string kind = what.substr(0, colon);
    const int tag = std::stoi(what.substr(colon + 1));
    const emu::TDeviceState state = model.Snapshot();
    std::map<int, std::string> all = state.fn.pendingTags;
    const emu::TReceiptContent* receipt = &state.receipt.content;
    if (kind.rfind("@DocumentTag", 0) == 0) {
      if (state.fn.documents.empty()) return "<no document>";
      all = state.fn.documents.back().tags;
      receipt = &state.fn.documents.back().receipt;
    }
    // the last copy of a tag of the document or of any position
    for (const auto& t : receipt->tags) all[t.tag] = t.value;
    for (const auto& p : receipt->positions)
      for (const auto& t : p.tags) all[t.tag] = t.value;
    const std::map<int, std::string>* tags = &all;
    const auto it = tags->find(tag);
    if (it == tags->end()) return "<no tag>";
    return kind.ends_with("Hex") ? StrToHex(it->second) : it->second;
  }

  // "{dir}": the test's own folder; "{smallfont}": the font file the build
  // ships, "{smallfonthash}" its CRC-32 as eight hex digits.
  std::string Expand(std::string value) const {
    if (const auto at = value.find("{dir}"); at != std::string::npos) value.replace(at, 5, config.Path());
    if (value == "{smallfont}") return ZEL_SMALL_FONT;
    if (value == "{smallfonthash}") {
      const std::string font = test::ReadFile(ZEL_SMALL_FONT);
      char hex[16];
      std::snprintf(hex, sizeof hex, "%08X", Crc32(reinterpret_cast<const std::uint8_t*>(font.data()), font.size()));
      return hex;
    }
    return value;
  }

  void RunSteps(const TSteps& steps) {
    for (const auto& s : steps) {
      SCOPED_TRACE(s.Method);
      for (const auto& [name, value] : s.In) ASSERT_TRUE(drv.SetPropertyText(name, Expand(value))) << name;
      EXPECT_EQ(drv.Call(s.Method), s.Code) << drv.get_ResultCodeDescription();
      for (const auto& [name, want] : s.Out) {
        std::string got;
        if (name[0] == '@')
          got = Recorded(name);
        else
          ASSERT_TRUE(drv.GetPropertyText(name, got)) << name;
        if (std::string(want) == "*")
          EXPECT_FALSE(got.empty()) << name;
        else if (want[0] == '~')
          EXPECT_NE(got.find(want + 1), std::string::npos) << name << ": " << got;
        else
          EXPECT_EQ(got, Expand(want)) << name;
      }
    }
  }

  // The fiscal life, area by area: the registration and the shift's opening, a
  // receipt and the cash, the documents read back, the shift and the storage closed.
  void RunFiscalLife() {
    for (const TSteps* part : {&kLifeRegistrationSteps, &kLifeReceiptSteps, &kLifeDocumentSteps, &kLifeClosingSteps})
      RunSteps(*part);
  }

  test::ScopedConfigHome config;  // the logical devices and exported files stay private
  TNotedDialogs dialogs;
  emu::TDeviceModel model;
  emu::TCommandHandler handler{model};
  TZelvox drv;
};

TEST_F(VirtualRegisterTest, StatusIdentityAndModelParameters) {
  RunSteps(kStatusSteps);
  const TPropValue bool28 = drv.get_ModelParamValue();
  EXPECT_EQ(bool28.Kind, TPropType::Bool);  // capabilities come back as booleans
}

TEST_F(VirtualRegisterTest, TablesAndTheirWindow) { RunSteps(kTableSteps); }

TEST_F(VirtualRegisterTest, ClockSetAndConfirmed) {
  RunSteps(kClockSteps);
  std::string date;
  RunSteps({{"GetECRStatus", {}, 0, {}}});
  drv.GetPropertyText("Date", date);
  EXPECT_EQ(date.substr(0, 10), "15.06.2030");
}

TEST_F(VirtualRegisterTest, TablesExportAndImportThroughAFile) {
  const std::string path = ::testing::TempDir() + "/tables-" + std::to_string(::getpid()) + ".csv";
  drv.put_TableNumber(18);
  drv.put_RowNumber(1);
  drv.put_FieldNumber(7);
  drv.put_ValueOfFieldString("ООО \"Ромашка\"; филиал");
  ASSERT_EQ(drv.WriteTable(), 0);
  drv.put_FileName(path);
  ASSERT_EQ(drv.ExportTables(), 0) << drv.get_ResultCodeDescription();
  const std::string text = test::ReadFile(path);
  EXPECT_EQ(text.rfind("Table;Row;Field;Name;Value\n", 0), 0u);
  EXPECT_NE(text.find("\n18;1;7;\"Пользователь\";\"ООО \"\"Ромашка\"\"; филиал\"\n"), std::string::npos);
  EXPECT_NE(text.find("\n10;1;10;\"Таймаут ФН\";\"2\"\n"), std::string::npos);

  ASSERT_EQ(drv.InitTable(), 0);
  // Fields the register keeps for itself (such as the DHCP state) are refused;
  // the rest is written and the first refusal is reported with the count.
  const int imported = drv.ImportTables();
  if (imported != 0) {
    EXPECT_NE(drv.get_ResultCodeDescription().find(" ("), std::string::npos);
  }
  drv.put_TableNumber(18);
  drv.put_RowNumber(1);
  drv.put_FieldNumber(7);
  ASSERT_EQ(drv.ReadTable(), 0);
  EXPECT_EQ(drv.get_ValueOfFieldString(), "ООО \"Ромашка\"; филиал");

  std::ofstream(path) << "18;1;7;\"x\"\n18;1;x;\"y\";\"z\"\n";
  EXPECT_EQ(drv.ImportTables(), -6);
  // A damaged line further down: the good lines before it are not written either.
  std::ofstream(path) << "18;1;7;\"Пользователь\";\"Другое\"\n18;1;x;\"y\";\"z\"\n";
  EXPECT_EQ(drv.ImportTables(), -6);
  drv.put_TableNumber(18);
  drv.put_RowNumber(1);
  drv.put_FieldNumber(7);
  ASSERT_EQ(drv.ReadTable(), 0);
  EXPECT_EQ(drv.get_ValueOfFieldString(), "ООО \"Ромашка\"; филиал");
  std::remove(path.c_str());
}

TEST_F(VirtualRegisterTest, RegistrationShiftReceiptAndClosing) { RunFiscalLife(); }

TEST_F(VirtualRegisterTest, ReregistrationSaleAndTotals) {
  RunSteps(kReregistrationSteps);
  RunSteps(kReregistrationSaleSteps);
  RunSteps(kSaleFiguresSteps);
}

TEST_F(VirtualRegisterTest, PrintingReachesTheTape) {
  RunSteps(kPrintSteps);
  const auto width = static_cast<std::size_t>(drv.get_PrintWidth() / drv.get_CharWidth());
  const std::string word = "слово ";
  std::string longLine;
  while (longLine.size() / 2 < width * 2) longLine += word;
  drv.put_StringForPrinting("А\n\n" + longLine);
  ASSERT_EQ(drv.PrintStringWithWrap(), 0) << drv.get_ResultCodeDescription();

  std::vector<std::string> texts;
  for (const auto& item : model.Tape())
    if (item.kind == emu::TTapeItem::kText) texts.push_back(item.text);
  ASSERT_GE(texts.size(), 6u);
  EXPECT_EQ(texts[0], "Строка 1");
  EXPECT_EQ(texts[1], "Крупно");
  // The wrapped text: "А", an empty line, then the long line in pieces that
  // end at a blank, none longer than the font's line.
  const auto first = static_cast<std::size_t>(std::find(texts.begin(), texts.end(), "А") - texts.begin());
  EXPECT_EQ(texts[first], "А");
  EXPECT_EQ(texts[first + 1], "");
  std::string joined;
  for (std::size_t i = first + 2; i < texts.size(); ++i) joined += texts[i];
  EXPECT_GE(texts.size() - first - 2, 3u);
  EXPECT_EQ(joined, longLine);
}

TEST_F(VirtualRegisterTest, BusyAnswersComeBackAsTheirCodes) {
  model.SetBusy(80, 1);
  EXPECT_EQ(drv.PrintString(), 80);
  EXPECT_EQ(drv.get_ResultCodeDescription(), "Идет печать предыдущей команды");
  model.SetBusy(75, 1);
  EXPECT_EQ(drv.Beep(), 75);
  EXPECT_EQ(drv.Beep(), 0);
  // Wrapped printing waits a busy printer out instead of losing the line.
  model.SetBusy(80, 2);
  drv.put_StringForPrinting("после занятости");
  EXPECT_EQ(drv.PrintStringWithWrap(), 0);
  ASSERT_FALSE(model.Tape().empty());
  EXPECT_EQ(model.Tape().back().text, "после занятости");
}

TEST_F(VirtualRegisterTest, TagsAndStructuresAreSentAsTlv) {
  RunSteps(kTagSteps);
  // Encoder only: the structure 1291 {1293 = 1, 1294 = 3} and single tags.
  RunSteps(kTlvEncoderSteps);
}

TEST_F(VirtualRegisterTest, ReceiptsClosingsAndCorrections) {
  RunSteps(kReceiptSteps);
}

TEST_F(VirtualRegisterTest, LinkWindowsAndLogicalDevices) {
  RunSteps(kLinkSteps);
  // The list is the user's, not the instance's: another driver finds it.
  TZelvox other;
  EXPECT_EQ(other.GetActiveLD(), 0) << other.get_ResultCodeDescription();
  EXPECT_EQ(other.get_LDName(), "Касса 1А");
  EXPECT_EQ(other.get_LDCount(), 1);
}

// Marking: the steps, then the whole notification read block by block and
// confirmed with the checksum computed over what was read.
TEST_F(VirtualRegisterTest, MarkingCodesAndSaleNotifications) {
  RunSteps(kMarkingSteps);
  ASSERT_EQ(drv.FNBeginReadNotifications(), 0);
  const std::int64_t size = drv.get_NotificationSize();
  std::string data;
  while (static_cast<std::int64_t>(data.size()) < size) {
    ASSERT_EQ(drv.FNReadNotificationBlock(), 0) << drv.get_ResultCodeDescription();
    ASSERT_EQ(drv.get_DataOffset(), static_cast<std::int64_t>(data.size()));
    ASSERT_FALSE(drv.get_DataBlock().empty());
    data += drv.get_DataBlock();
  }
  EXPECT_EQ(drv.FNReadNotificationBlock(), 8);
  const Bytes bytes(data.begin(), data.end());
  drv.put_NotificationNumber(1);
  drv.put_CheckSum(NotificationCRC(bytes) ^ 0x8000);
  EXPECT_EQ(drv.FNConfirmNotificationRead(), 9);
  drv.put_CheckSum(NotificationCRC(bytes));
  EXPECT_EQ(drv.FNConfirmNotificationRead(), 0) << drv.get_ResultCodeDescription();
  ASSERT_EQ(drv.FNGetKMServerExchangeStatus(), 0);
  EXPECT_EQ(drv.get_MessageCount(), 0);
}

// The marking scanner: the virtual one on a pty linked as COM 1 of this
// test's own configuration.
TEST_F(VirtualRegisterTest, MarkingScannerOnItsOwnLine) {
  emu::TVirtualScanner scanner;
  const TPtyLine line = OpenPtyLine();
  emu::TScannerLine served(line.Master, scanner);
  CreateComLink(1, line.SlavePath);
  served.Start();
  RunSteps(kScannerSteps);
}

TEST_F(VirtualRegisterTest, GraphicsAndBarcodesReachTheTape) {
  // 16x3 1-bit bitmap, bottom-up: the top row black, the others white.
  Bytes bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 16, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 0};
  bmp.resize(62, 0);
  bmp[54] = bmp[55] = bmp[56] = 0xFF;  // colour 0 white, colour 1 black
  for (int row = 0; row < 3; ++row) {
    const std::uint8_t v = row == 2 ? 0xFF : 0x00;
    bmp.insert(bmp.end(), {v, v, 0, 0});
  }
  std::ofstream(config.Path() + "/logo.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                                    static_cast<std::streamsize>(bmp.size()));
  RunSteps(kGraphicsSteps);
  // The picture's top row is centred on the 320 dots: bytes 18 and 19 of line 20.
  drv.put_FirstLineNumber(20);
  drv.put_LastLineNumber(21);
  ASSERT_EQ(drv.DrawEx(), 0);
  const auto tape = model.Tape();
  const auto& picture = *tape.back().image;
  for (int x = 0; x < 320; ++x) {
    EXPECT_EQ(picture.Pixel(x, 0), x >= 152 && x < 168) << x;
    EXPECT_FALSE(picture.Pixel(x, 1)) << x;
  }
}

// Reports, the Z report buffer, the ware base and the registers.
TEST_F(VirtualRegisterTest, ReportsWaresAndRegisters) { RunSteps(kReportSteps); }
TEST_F(VirtualRegisterTest, PresenterIbmStatusTokenAndDrawer) { RunSteps(kPeripheralSteps); }
TEST_F(VirtualRegisterTest, FirmwareDumpsLoaderAndUpdateChecks) { RunSteps(kFirmwareSteps); }
TEST_F(VirtualRegisterTest, ReceiptDatabaseOfTheFiscalLife) {
  ASSERT_TRUE(drv.SetPropertyText("DBFilePath", Expand("{dir}/receipts")));
  RunFiscalLife();
  RunSteps(kReceiptDbSteps);
}

// The register as one of its variants (emulator/model/variants/Variant.h).
void BecomeVariant(emu::TDeviceModel& model, emu::EVariant variant) {
  emu::TDeviceState state = model.Snapshot();
  state.identity.variant = static_cast<int>(variant);
  state.identity.modelId = emu::VariantDef(variant).ModelId;
  state.identity.description = emu::VariantDef(variant).Description;
  model.Restore(state);
}

// Documents as TLV and text, the archive, then the OFD's tickets once it has
// confirmed the documents (the host clock moved by hand).
TEST_F(VirtualRegisterTest, FnDocumentsArchiveAndOfdTickets) {
  const auto nowMs = std::make_shared<std::atomic<std::int64_t>>(1'700'000'000'000);
  model.SetHostClock([nowMs] { return nowMs->load(); });
  RunSteps(kFnDocumentsSteps);
  EXPECT_EQ(test::ReadFile(config.Path() + "/arc.crpt").substr(0, 4), "ZFNA");
  EXPECT_NE(test::ReadFile(config.Path() + "/arc.txt").find("Document 1, type 1"), std::string::npos);
  model.SetOfdPace(100);
  *nowMs += 10'000;
  RunSteps(kOfdTicketSteps);
}

TEST_F(VirtualRegisterTest, ServiceFunctionsOfEveryModel) { RunSteps(kServiceSteps); }

TEST_F(VirtualRegisterTest, FiscalMemoryTaxInspectorAndEklz) {
  BecomeVariant(model, emu::EVariant::PreFn);
  RunSteps(kFiscalMemorySteps);
}

TEST_F(VirtualRegisterTest, BelarusLongNumbersAndSkno) {
  BecomeVariant(model, emu::EVariant::Belarus);
  RunSteps(kBelarusSteps);
}

TEST_F(VirtualRegisterTest, TajikistanRnm) {
  BecomeVariant(model, emu::EVariant::Tajikistan);
  RunSteps(kTajikistanSteps);
}

// A method that becomes real gets a row in the tables above; the command
// reference lists as "not real yet" exactly the methods the driver does not run.
TEST(VirtualRegisterCoverage, EveryRealMethodHasATableRow) {
  std::set<std::string> rows;
  for (const TSteps* table : AllTables())
    for (const auto& s : *table) rows.insert(s.Method);
  const std::string doc = DeviceCommandsMarkdown();
  const auto from = doc.find("## Methods not real yet");
  ASSERT_NE(from, std::string::npos);
  const std::string pending = doc.substr(from, doc.find("\n## ", from + 1) - from);
  std::size_t real = 0;
  for (std::size_t i = 0; i < MethodDefs().size(); ++i) {
    const std::string name = MethodDefs()[i].Name;
    const bool isReal = TZelvox::IsReal(static_cast<TMethodId>(i));
    real += isReal;
    EXPECT_EQ(rows.count(name), isReal ? 1u : 0u) << name << (isReal ? ": real, but no row runs it" : ": a row runs it, but it is not real");
    EXPECT_EQ(pending.find("`" + name + "`") == std::string::npos, isReal) << name << ": the command reference disagrees";
  }
  EXPECT_GT(real, 100u);
}

}  // namespace
}  // namespace zel
