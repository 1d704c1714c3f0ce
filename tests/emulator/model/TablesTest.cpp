// Settings tables through ReadTable / WriteTable / GetTableStruct / GetFieldStruct.
#include "emulator/model/StateFile.h"
#include "tests/emulator/model/DeviceFixture.h"

namespace zel::emu::test {
namespace {

class TablesTest : public DeviceTest {
 protected:
  // Each coordinate is wrapped as std::int64_t, so the map holds the same integer alternative the
  // other command fields in these tests use.
  zel::TFieldMap Cell(int t, int r, int f) {
    return {{"TableNumber", std::int64_t{t}}, {"RowNumber", std::int64_t{r}}, {"FieldNumber", std::int64_t{f}}};
  }
  // The password defaults to kAdmin. Only the cases that test the password check pass 0 or
  // kCashier. The whole reply is returned so callers can compare the error code.
  TReply Write(int t, int r, int f, Bytes value, std::int64_t password = kAdmin) {
    auto m = Cell(t, r, f);
    m["FieldValue"] = std::move(value);
    m["Password"] = password;
    return Call("WriteTable", m);
  }
  // A failing read reports the table/row/field in the failure message and returns empty bytes.
  // std::get therefore runs only on a reply with error 0.
  Bytes Read(int t, int r, int f) {
    TReply reply = Call("ReadTable", Cell(t, r, f));
    EXPECT_EQ(reply.error, 0) << t << "/" << r << "/" << f;
    return reply.error == 0 ? std::get<Bytes>(reply.fields.at("FieldValue")) : Bytes{};
  }
};

// Table numbers are walked upward from 1, and the first one answering 93 ends the walk. As a
// result, last holds the top of the unbroken run of tables, which is expected to be 24. Every
// table before that must have a name and at least one row.
TEST_F(TablesTest, WalkFindsEveryTableUpToTheFirstMissingNumber) {
  int last = 0;
  for (int t = 1; t < 255; ++t) {
    const TReply r = Call("GetTableStruct", {{"TableNumber", std::int64_t{t}}});
    // The break comes before the ASSERT, so the missing-number answer ends the loop instead of
    // failing it.
    if (r.error == 93) break;
    ASSERT_EQ(r.error, 0);
    EXPECT_FALSE(r.Str("TableName").empty());
    EXPECT_GE(r.Int("RowNumber"), 1);
    last = t;
  }
  EXPECT_EQ(last, 24);
  // This is the two-byte numeric cell that the write test sets to 8080. 65535 is the largest
  // two-byte value. Table 18 field 2 reports type 1, the type the cash-core test also sees on a
  // 20-byte text field.
  const TReply dhcp = Call("GetFieldStruct", {{"TableNumber", std::int64_t{16}}, {"FieldNumber", std::int64_t{24}}});
  EXPECT_EQ(dhcp.Int("FieldType"), 0);
  EXPECT_EQ(dhcp.Int("FieldSize"), 2);
  EXPECT_EQ(dhcp.Int("MAXValueOfField"), 65535);
  EXPECT_EQ(Call("GetFieldStruct", {{"TableNumber", std::int64_t{18}}, {"FieldNumber", std::int64_t{2}}}).Int("FieldType"), 1);
}

TEST_F(TablesTest, MissingCellsAnswer93) {
  // Each triple is table/row/field, and each is out of range in one coordinate: table 25 past the
  // last, table 0, row 2 of table 16, field 25 of table 16, row 31 of table 2, and field 0 of
  // table 18. Both reading and writing must answer 93.
  const int cases[][3] = {{25, 1, 1}, {0, 1, 1}, {16, 2, 1}, {16, 1, 25}, {2, 31, 1}, {18, 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Call("ReadTable", Cell(c[0], c[1], c[2])).error, 93) << c[0] << "/" << c[1] << "/" << c[2];
    // The value {0} is irrelevant here. The write is expected to fail on its address alone.
    EXPECT_EQ(Write(c[0], c[1], c[2], {0}).error, 93) << c[0] << "/" << c[1] << "/" << c[2];
  }
}

TEST_F(TablesTest, WritesAreCheckedAgainstLimitsTypeAndPassword) {
  struct {
    int t, r, f;
    Bytes value;
    std::int64_t password;
    int error;
  } cases[] = {
      {16, 1, 24, {0x90, 0x1F}, kAdmin, 0},      // Socks5 port 8080
      {10, 1, 10, {30}, 0, 0},                   // service switch with password 0
      {10, 1, 10, {31}, 0, 51},                  // above its maximum
      {10, 1, 10, {1}, 0, 51},                   // below its minimum
      {16, 1, 1, {1}, 0, 79},                    // other tables need the administrator
      {16, 1, 1, {1}, kCashier, 79},
      {16, 1, 2, {10}, kAdmin, 51},              // DHCP state is the register's own
      {18, 1, 4, Bytes(16, '1'), kAdmin, 51},    // FN serial too
      {16, 1, 24, {0x90}, kAdmin, 51},           // one byte for a two-byte field
      {18, 1, 12, Bytes(13, '7'), kAdmin, 51},   // text longer than the field
      {2, 5, 1, {1, 0, 0, 0}, kAdmin, 51},       // operator 1 already has password 1
  };
  // The cases run in order, so the reads below see only the successful writes. {0x90, 0x1F} read
  // low byte first is 0x1F90 = 8080. Cell 10/1/10 keeps 30 after the rejected 31 and 1.
  for (const auto& c : cases)
    EXPECT_EQ(Write(c.t, c.r, c.f, c.value, c.password).error, c.error) << c.t << "/" << c.r << "/" << c.f;
  // The rejected one-byte write {0x90} left the earlier two-byte value in place.
  EXPECT_EQ(Read(16, 1, 24), (Bytes{0x90, 0x1F}));
  EXPECT_EQ(Read(10, 1, 10), Bytes{30});
}

TEST_F(TablesTest, TextCellsKeepCyrillicAndPadding) {
  // "Ромашка" in Windows-1251, shorter than the field.
  const Bytes name = {0xD0, 0xEE, 0xEC, 0xE0, 0xF8, 0xEA, 0xE0};
  ASSERT_EQ(Write(18, 1, 7, name).error, 0);
  Bytes expected = name;
  // Reads return the whole cell: the seven written bytes followed by zeros up to the 128 bytes
  // this test expects for table 18 field 7.
  expected.resize(128, 0);
  EXPECT_EQ(Read(18, 1, 7), expected);
}

TEST_F(TablesTest, DhcpStateFollowsTheAddressMode) {
  // The DHCP cell reads 10 by default and follows SetDhcpState. Once field 1 is written as 1, it
  // reads 0 whatever state was set before.
  EXPECT_EQ(Read(16, 1, 2), Bytes{10});
  model_->SetDhcpState(3);
  EXPECT_EQ(Read(16, 1, 2), Bytes{3});
  ASSERT_EQ(Write(16, 1, 1, {1}).error, 0);  // static address
  EXPECT_EQ(Read(16, 1, 2), Bytes{0});
}

// With a lease to give, the Wi-Fi interface under DHCP reports it once DHCP has
// one, as the wired interface reports its state; a static address stays as written.
TEST_F(TablesTest, WiFiAddressComesByDhcpLikeTheWiredOne) {
  // Reads are zero-padded to the field width, so the address is cut at the first zero byte. An
  // all-zero cell gives "".
  const auto address = [this] {
    const Bytes b = Read(22, 1, 2);
    return std::string(b.begin(), std::find(b.begin(), b.end(), 0));
  };
  ASSERT_EQ(Write(22, 1, 2, {'1', '.', '2', '.', '3', '.', '4'}).error, 0);
  EXPECT_EQ(address(), "1.2.3.4") << "no lease simulated: what was written";
  // The lease replaces the written address only while DHCP reports state 10. State 3 hides it.
  // Switching field 1 to 1 makes a later write win again.
  model_->SetWiFiLease("10.0.0.7");
  EXPECT_EQ(address(), "10.0.0.7");
  model_->SetDhcpState(3);
  EXPECT_EQ(address(), "") << "no address while DHCP has none";
  model_->SetDhcpState(10);
  ASSERT_EQ(Write(22, 1, 1, {1}).error, 0);
  ASSERT_EQ(Write(22, 1, 2, {'1', '9', '2', '.', '1', '6', '8', '.', '1', '.', '5'}).error, 0);
  EXPECT_EQ(address(), "192.168.1.5");
}

// A cash-core model keeps the vending-machine number in table 16 field 1 and its
// wired settings in table 24, which its model parameters name: neither write
// touches the other, and the state file keeps the layout.
TEST_F(TablesTest, CashCoreModelKeepsTheMachineNumberInTable16) {
  // The fixture's model is replaced by a cash-core one. The handler is built from *model_, so it
  // is rebuilt afterwards, and the host clock is set on the new model.
  TIdentity id;
  id.cashCore = true;
  model_ = std::make_unique<TDeviceModel>(id);
  model_->SetHostClock([this] { return hostMs_; });
  handler_ = std::make_unique<TCommandHandler>(*model_);
  // Parameters 75 and 76 read 16 and 24 here, while the ordinary model in the test below reads 24
  // and 16.
  EXPECT_EQ(Call("ReadModelParamValue", {{"ModelParamNumber", std::int64_t{75}}}).Int("ModelParamValue"), 16);
  EXPECT_EQ(Call("ReadModelParamValue", {{"ModelParamNumber", std::int64_t{76}}}).Int("ModelParamValue"), 24);
  const TReply number = Call("GetFieldStruct", {{"TableNumber", std::int64_t{16}}, {"FieldNumber", std::int64_t{1}}});
  EXPECT_EQ(number.Int("FieldType"), 1);
  EXPECT_EQ(number.Int("FieldSize"), 20);

  ASSERT_EQ(Write(16, 1, 1, {'A', '-', '1', '7'}).error, 0);
  // With the machine number in table 16 field 1, the wired DHCP state moves to table 24 field 2.
  // Writing table 16 must not change it.
  EXPECT_EQ(Read(24, 1, 2), Bytes{10}) << "DHCP state of the wired interface, now in table 24";
  ASSERT_EQ(Write(24, 1, 1, {1}).error, 0);  // static address
  EXPECT_EQ(Read(24, 1, 2), Bytes{0});
  EXPECT_EQ(Read(24, 1, 3), Bytes{192});
  Bytes expected{'A', '-', '1', '7'};
  expected.resize(20, 0);
  EXPECT_EQ(Read(16, 1, 1), expected);
  // In this layout table 16 has no field 2.
  EXPECT_EQ(Call("ReadTable", Cell(16, 1, 2)).error, 93);

  // The snapshot round-trips through state text. Cells come back as strings: the text without its
  // zero padding ("A-17"), and the numeric 1 as "1".
  const TDeviceState back = LoadStateText(SaveStateText(model_->Snapshot()));
  EXPECT_EQ(back.tables.at(16).at(1).at(1), "A-17");
  EXPECT_EQ(back.tables.at(24).at(1).at(1), "1");
}

TEST_F(TablesTest, ModelParametersPointAtTheTablesAndRegistersHaveNames) {
  // Each pair is a parameter number and its expected value. Parameter 71 compares as 1 but is held
  // as a bool, as checked below. Number 31 is not a parameter and answers 51.
  const std::pair<int, std::int64_t> params[] = {{28, 0}, {72, 18}, {73, 19}, {75, 24}, {76, 16}, {32, 17}, {71, 1}};
  for (auto [n, v] : params) {
    const TReply r = Call("ReadModelParamValue", {{"ModelParamNumber", std::int64_t{n}}});
    ASSERT_EQ(r.error, 0) << n;
    EXPECT_EQ(r.Int("ModelParamValue"), v) << n;
  }
  EXPECT_TRUE(std::holds_alternative<bool>(
      Call("ReadModelParamValue", {{"ModelParamNumber", std::int64_t{71}}}).fields.at("ModelParamValue")));
  EXPECT_EQ(Call("ReadModelParamValue", {{"ModelParamNumber", std::int64_t{31}}}).error, 51);
  // ModelParamCount bounds the index: index count-1 is parameter 76, and index count is past the
  // end, answering 51.
  const auto count = Call("GetDeviceMetrics").Int("ModelParamCount");
  EXPECT_EQ(Call("ReadModelParam", {{"ModelParamIndex", count - 1}}).Int("ModelParamNumber"), 76);
  EXPECT_EQ(Call("ReadModelParam", {{"ModelParamIndex", count}}).error, 51);

  // Operation register 99 exists and 100 is refused.
  EXPECT_EQ(Call("GetOperationReg", {{"RegisterNumber", std::int64_t{99}}}).error, 0);
  EXPECT_EQ(Call("GetOperationReg", {{"RegisterNumber", std::int64_t{100}}}).error, 51);
  EXPECT_EQ(Call("GetCashReg", {{"RegisterNumber", std::int64_t{241}}}).Str("NameCashReg"), "Наличность в кассе");
}

}  // namespace
}  // namespace zel::emu::test
