// The model variants: chosen by --variant, and what a variant stores kept by
// the state file exactly, with bad lines refused by their number.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "emulator/app/EmuOptions.h"
#include "emulator/app/EmuServer.h"
#include "emulator/model/DeviceModel.h"
#include "emulator/model/status/ModelParams.h"
#include "emulator/model/StateFile.h"
#include "emulator/model/TableDefs.h"
#include "emulator/model/variants/Variant.h"

namespace zel::emu {
namespace {

TEST(VariantTest, TheSwitchChoosesTheModel) {
  // Each variant name must map to its own model ID and description, read back through IdentityFor.
  struct Case {
    const char* name;
    int modelId;
    const char* description;
  } const cases[] = {
      {"fn", 17, "ZELVOX-01F"}, {"pre-fn", 6, "ZELVOX-01K"}, {"belarus", 10, "ZELVOX-01BY"}, {"tajikistan", 14, "ZELVOX-01TJ"},
      {"fn-table25", 18, "ZELVOX-02F"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TEmuOptions o = ParseEmuOptions({"--pty", "--variant", c.name});
    const TIdentity id = IdentityFor(o);
    EXPECT_EQ(VariantDef(id.variant).Name, std::string(c.name));
    EXPECT_EQ(id.modelId, c.modelId);
    EXPECT_EQ(id.description, c.description);
  }
  // An explicit --model-id overrides the variant's own ID, here 99 in place of belarus's 10.
  EXPECT_EQ(IdentityFor(ParseEmuOptions({"--pty", "--variant", "belarus", "--model-id", "99"})).modelId, 99);
  try {
    // An unknown name throws std::invalid_argument, and its text lists the accepted names.
    ParseEmuOptions({"--pty", "--variant", "ukraine"});
    FAIL() << "an unknown variant was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("--variant takes one of fn, pre-fn, belarus, tajikistan, fn-table25"), std::string::npos)
        << e.what();
  }
  EXPECT_NE(EmuUsage().find("--variant NAME"), std::string::npos);
}

TEST(VariantTest, TheStateFileKeepsWhatAVariantStores) {
  // The state mixes every kind of variant data: three FM record kinds, a locked FM, two SD files,
  // and service strings and numbers.
  TDeviceState s;
  s.identity.variant = static_cast<int>(EVariant::Belarus);
  TFmRecord reg;
  reg.kind = TFmRecord::kRegistration;
  reg.number = 1;
  reg.time = 1740787200;
  reg.taxPassword = 99999999;
  reg.rnm = "10000000000000000001";
  reg.inn = "190000001";
  reg.lastShift = 3;
  TFmRecord shift;
  shift.number = 4;
  shift.time = 1740873600;
  shift.sums = {12345, 0, 678, 9};
  TFmRecord activation;
  activation.kind = TFmRecord::kEklzActivation;
  activation.number = 1;
  activation.eklzNumber = 4400123456;
  s.service.fm.records = {reg, shift, activation};
  s.service.fm.locked = true;
  s.service.fm.lastTotals = {1, 2, 3, 4};
  Bytes every;
  // Bytes 0 through 255 check that the SD file's text form keeps every byte value.
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<std::uint8_t>(b));
  s.service.sdFiles[1] = {every, true};
  s.service.sdFiles[0] = {Bytes{0x00}, false};
  s.service.authKey = "00112233445566778899AABBCCDDEEFF";
  s.service.longSerial = "12345678901234567890";
  s.service.rnmTj = "123";
  s.service.scPassword = 12345678;
  s.service.pointPosition = false;

  const std::string text = SaveStateText(s);
  const TDeviceState back = LoadStateText(text);
  // Saving the loaded state must give the same text, so nothing is lost or reordered.
  EXPECT_EQ(SaveStateText(back), text);
  EXPECT_EQ(back.identity.variant, s.identity.variant);
  ASSERT_EQ(back.service.fm.records.size(), 3u);
  EXPECT_EQ(back.service.fm.records[0].rnm, reg.rnm);
  EXPECT_EQ(back.service.fm.records[0].taxPassword, reg.taxPassword);
  EXPECT_EQ(back.service.fm.records[1].sums, shift.sums);
  EXPECT_EQ(back.service.fm.records[2].eklzNumber, activation.eklzNumber);
  EXPECT_TRUE(back.service.fm.locked);
  EXPECT_EQ(back.service.sdFiles.at(1).data, every);
  EXPECT_FALSE(back.service.sdFiles.at(0).closed);
  EXPECT_EQ(back.service.authKey, s.service.authKey);
  // longRnm was never set and must come back empty.
  EXPECT_EQ(back.service.longRnm, "");
  EXPECT_EQ(back.service.scPassword, 12345678);
  EXPECT_FALSE(back.service.pointPosition);

  // A file from before the variants is the register with a fiscal storage.
  std::string old;
  // Dropping every line that starts with fm, sd, svc. or id.variant leaves the text a file without
  // variant data would have.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    if (line.rfind("fm", 0) != 0 && line.rfind("sd", 0) != 0 && line.rfind("svc.", 0) != 0 &&
        line.rfind("id.variant", 0) != 0)
      old += line + "\n";
    at = end + 1;
  }
  const TDeviceState plain = LoadStateText(old);
  // Without id.variant, the load falls back to variant 0 with no FM records.
  EXPECT_EQ(plain.identity.variant, 0);
  EXPECT_TRUE(plain.service.fm.records.empty());
}

// fn-table25: the FS requisites are table 25 (model parameter 72); table 18
// stays, apart from the register's own cells, at its defaults.
TEST(VariantTest, TheFsTableOfAModelFollowsModelParameter72) {
  TIdentity id;
  id.variant = static_cast<int>(EVariant::FnTable25);
  // The variant picks a layout with the FS requisites in table 25, and model parameter 72 must
  // report the same table.
  const TTableLayout layout = TableLayoutOf(id);
  ASSERT_EQ(layout.fsTable, 25);
  std::int64_t param72 = 0;
  for (const TModelParam& p : ModelParams(id))
    if (p.number == ModelParam::FSTableNumber) param72 = p.value;
  EXPECT_EQ(param72, 25);
  ASSERT_NE(FindTable(25, layout), nullptr);
  EXPECT_EQ(FindTable(25, layout)->name, "Фискальный накопитель");
  // The reason-codes field of table 25 allows the full unsigned 32-bit range.
  EXPECT_EQ(FindField(25, cell::kReasonCodesEx.Field, layout)->max, 0xFFFFFFFFLL);
  EXPECT_EQ(FindTable(26, layout), nullptr);
  EXPECT_EQ(FindTable(25, TTableLayout{}), nullptr) << "the other models end at 24";
  // A layout built with 25 as its FS table yields 25 table definitions.
  EXPECT_EQ(TableDefs(TTableLayout{true, 25}).size(), 25u);

  TDeviceModel model(id);
  TDeviceState s = model.Snapshot();
  // The model writes the FS serial into table 25 and leaves that cell of the fiscal table empty.
  EXPECT_EQ(s.tables.at(25).at(1).at(cell::kFnSerial.Field), s.fn.serial) << "the register fills its FS table";
  EXPECT_EQ(s.tables.at(table::kFiscal).at(1).at(cell::kFnSerial.Field), "");
  // the state file keeps the FS table's cells, which only this model has
  s.tables[25][1][cell::kInn.Field] = "771234567890";
  const std::string text = SaveStateText(s);
  EXPECT_EQ(LoadStateText(text).tables.at(25).at(1).at(cell::kInn.Field), "771234567890");
  // With the variant reset to 0, the saved table 25 lines are unknown to the loader, which throws.
  s.identity.variant = 0;
  EXPECT_THROW(LoadStateText(SaveStateText(s)), std::runtime_error) << "no table 25 on the plain model";
}

TEST(VariantTest, BadServiceLinesAreRefusedWithTheirNumber) {
  // The default state's line count gives the number of the appended bad line, which is lines + 1.
  const std::string head = SaveStateText(TDeviceState{});
  const std::size_t lines = static_cast<std::size_t>(std::count(head.begin(), head.end(), '\n'));
  // Each string is a single malformed service line, so the error must name exactly that line.
  for (const char* bad : {"fmrec 7 1 0 0 \\- \\- 0 0,0,0,0 0", "fmrec 1 1 0 0 \\- \\- 0 0,0,0 0", "fm.last 1,2,3,4,5",
                          "sdfile 2 1 00", "sdfile 0 1 0G", "svc.authKey a\\sb", "svc.point"}) {
    SCOPED_TRACE(bad);
    try {
      LoadStateText(head + bad + "\n");
      ADD_FAILURE() << "taken";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("state line " + std::to_string(lines + 1) + ":"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace zel::emu
