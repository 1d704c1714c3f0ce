// "Агент" against the in-process virtual register.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "catalogue/FieldCodec.h"
#include "fiscal/ReceiptCodes.h"
#include "testbench/core/Controls.h"
#include "testbench/pages/fnreceipts/FNAgentPage.h"
#include "tests/testbench/core/ReceiptPageFixture.h"

namespace zel::tb {
namespace {

// The fixture opens the agent page with one position registered in an open receipt.
class AgentPageTest : public ReceiptPageFixture {
 protected:
  void OpenWithPosition() {
    Open<TfmFNAgent>();
    TDriver& d = Driver();
    d.put_CheckType(1);
    d.put_Price(10);
    d.put_Quantity(1);
    d.put_DivisionalQuantity(false);
    ASSERT_EQ(d.FNOperation(), 0);
    // The captured commands are cleared after the setup sale, so later checks see only what the
    // page itself sends.
    sent.clear();
  }
  // The box is found by the name "chkUse" plus the tag number, so a tag without such a box leaves
  // findChild returning null.
  void Use(const char* tag, bool on) { page->findChild<QCheckBox*>(QString("chkUse") + tag)->setChecked(on); }
  // Item 1 of the tags-mode group is the document mode. Without it, the page builds per-position
  // structures, as the position-mode test shows.
  void DocumentMode() { page->findChild<TRadioGroup*>("rgTagsMode")->SetItemIndex(1); }
  emu::TReceiptContent Receipt() { return model.Snapshot().receipt.content; }
};

// Only commas split the list. Spaces inside an item stay, each item is trimmed, and items left
// empty are dropped, so " , " gives nothing at all.
TEST(PhoneLists, SplitAtCommasOnlyTrimmedWithoutEmptyItems) {
  EXPECT_EQ(SplitPhoneList("+7 495 123-45-67"), (std::vector<std::string>{"+7 495 123-45-67"}));
  EXPECT_EQ(SplitPhoneList("111, 222"), (std::vector<std::string>{"111", "222"}));
  EXPECT_EQ(SplitPhoneList(" , 111,,  ,222 ,"), (std::vector<std::string>{"111", "222"}));
  EXPECT_TRUE(SplitPhoneList("").empty());
  EXPECT_TRUE(SplitPhoneList(" , ").empty());
}

// The same list index maps to two different numberings. Opening a receipt swaps items 1 and 2 (0,
// 2, 1, 3), while a position uses 1 to 4. Payment-item codes 28 and 29 must not appear in
// kPaymentItems.
TEST(ReceiptKinds, OpeningAndPositionNumberings) {
  const int open[] = {0, 2, 1, 3}, position[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(GetCheckType(i), open[i]) << i;
    EXPECT_EQ(PositionCheckType(i), position[i]) << i;
  }
  for (const auto& item : kPaymentItems) EXPECT_TRUE(item.Code != 28 && item.Code != 29);
}

// Document mode disables the supplier INN field and its button. Each phone and each
// comma-separated 1171 value becomes its own top-level tag, in the order of the button clicks. Box
// 6 is sent as the single byte 0x40 under tag 1057.
TEST_F(AgentPageTest, DocumentModeSendsEachNumberAsItsOwnTagInOrder) {
  OpenWithPosition();
  DocumentMode();
  EXPECT_FALSE(page->findChild<QLineEdit*>("edtSupplierINN")->isEnabled());
  EXPECT_FALSE(Button("btnSupplierINN")->isEnabled());
  for (const char* tag : {"1075", "1044", "1074", "1026", "1005", "1016"}) Use(tag, false);
  SetText("edt1073", "+7 495 123-45-67, 8 800 555-35-35");
  Click("btnAgentData");
  page->findChild<QCheckBox*>("chkAgent6")->setChecked(true);
  Click("btnAgentSign");
  SetText("edt1171", "1,2");
  Click("btnSupplierData");
  const std::vector<emu::TTagRecord> want{{1073, "+7 495 123-45-67"}, {1073, "8 800 555-35-35"},
                                          {1057, std::string(1, '\x40')}, {1171, "1"}, {1171, "2"}};
  EXPECT_EQ(Receipt().tags, want);
}

// With every use box cleared, none of the three buttons sends a command, and the result code stays
// 0.
TEST_F(AgentPageTest, NothingIsSentWithEveryBoxCleared) {
  OpenWithPosition();
  for (const char* tag : {"1075", "1044", "1073", "1074", "1026", "1005", "1016", "1171", "1225", "1226"})
    Use(tag, false);
  Click("btnAgentData");
  Click("btnSupplierData");
  Click("btnSupplierINN");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Driver().get_ResultCode(), 0);
}

// In position mode, the agent data are packed into tag 1223 and the supplier data into tag 1224 on
// the first position. Their children keep the field order, and the two phones become two 1073
// entries.
TEST_F(AgentPageTest, PositionModeBuildsTheStructuresInTheirOrder) {
  OpenWithPosition();
  for (const char* tag : {"1044", "1074", "1026", "1005"}) Use(tag, false);
  SetText("edt1075", "5");
  SetText("edt1073", "1, 2");
  SetText("edt1016", "7701234567");
  Click("btnAgentData");
  SetText("edt1171", "9");
  SetText("edt1225", "ООО Поставщик");
  Click("btnSupplierData");
  const auto tags = Receipt().positions.at(0).tags;
  ASSERT_EQ(tags.size(), 2u);
  // Decodes a structure's TLV value back into (tag, text) pairs so that order and contents can be
  // compared.
  auto children = [](const emu::TTagRecord& r) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& t : DecodeTlvList(Bytes(r.value.begin(), r.value.end())))
      out.emplace_back(t.Tag, std::string(t.Value.begin(), t.Value.end()));
    return out;
  };
  EXPECT_EQ(tags[0].tag, 1223);
  EXPECT_EQ(children(tags[0]), (std::vector<std::pair<int, std::string>>{
                                   {1075, "5"}, {1073, "1"}, {1073, "2"}, {1016, "7701234567"}}));
  EXPECT_EQ(tags[1].tag, 1224);
  // The supplier name goes out at one byte per character: 13 bytes for the 13 characters typed in
  // UTF-8.
  EXPECT_EQ(children(tags[1]), (std::vector<std::pair<int, std::string>>{
                                   {1171, "9"}, {1225, "\xCE\xCE\xCE \xCF\xEE\xF1\xF2\xE0\xE2\xF9\xE8\xEA"}}));
}

}  // namespace
}  // namespace zel::tb
