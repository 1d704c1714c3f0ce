// "Атрибуты чека", "Чек коррекции (ФФД 1.05)" and "Теги ОФД" against the
// in-process virtual register.
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "catalogue/FieldCodec.h"
#include "qtkit/Dialogs.h"
#include "testbench/pages/fnreceipts/CheckAttributesPage.h"
#include "testbench/pages/fnreceipts/CorrectionPage.h"
#include "testbench/pages/fnreceipts/TagPage.h"
#include "tests/testbench/core/ReceiptPageFixture.h"

namespace zel::tb {
namespace {

// Fixture for the three requisite pages. It has helpers that tick a box by object name, list a
// receipt's tag numbers in stored order, decode one structured tag's children, and count the
// commands that add TLV data.
class RequisitePagesTest : public ReceiptPageFixture {
 protected:
  // The box is looked up by object name. A name the page does not have gives a null pointer here,
  // so the name must match the page exactly.
  void Check(const char* name, bool on = true) { page->findChild<QCheckBox*>(name)->setChecked(on); }
  static std::vector<int> Numbers(const std::vector<emu::TTagRecord>& tags) {
    std::vector<int> out;
    for (const auto& t : tags) out.push_back(t.tag);
    return out;
  }
  // Decodes the tag's value as a list of TLV records and keeps only their tag numbers, in stored
  // order. Tests use this to check which children a structure carries.
  static std::vector<int> Children(const emu::TTagRecord& r) {
    std::vector<int> out;
    for (const auto& t : DecodeTlvList(Bytes(r.value.begin(), r.value.end()))) out.push_back(t.Tag);
    return out;
  }
  std::size_t TlvCommandsSent() const {
    std::size_t n = 0;
    // Counts sent commands whose first byte is 0xFF and whose second is 0x0C or 0x4D. A command
    // shorter than two bytes is skipped, and the bool adds 0 or 1.
    for (const Bytes& c : sent) n += c.size() > 1 && c[0] == 0xFF && (c[1] == 0x0C || c[1] == 0x4D);
    return n;
  }
};

// Fills every block of the attributes page inside one open receipt, then reads the closed receipt
// back. The expected order follows the clicks. The send with correction type 1 adds 1173, 1179 and
// 1178, the send with type 0 adds only 1173 and 1178, and each structured block arrives as one
// parent tag.
TEST_F(RequisitePagesTest, EachRequisiteButtonsTagsArriveInTheReceiptsDocument) {
  Open<TfmFNCheckAttributes>();
  OpenReceipt();
  SetText("edtCustomerEmail", "buyer@example.ru");
  Click("btnSendCustomerEmail");
  Select("cbCorrectionType", 1);
  SetText("edtDocNumber", "П-7");
  Click("btnSendCorrectionData");
  Select("cbCorrectionType", 0);
  Click("btnSendCorrectionData");
  for (const char* box : {"chkCustomer", "chkCustomerINN", "chkCustomerDocumentType"}) Check(box);
  SetText("edtCustomer", "Иванов");
  Click("btnSendCustomer");
  for (const char* box : {"chkOperationID", "chkOperationData", "chkOperationDateTime"}) Check(box);
  SetText("edtOperationID", "255");
  Click("btnSendOperation");
  for (const char* box : {"chkFOIV", "chkIndustryDocNumber"}) Check(box);
  SetText("edtFOIV", "001");
  Click("btnSendIndustry");
  Click("btnSendPositionIndustry");
  Check("chkCashless1");
  SetText("edtCashlessAmount1", "12,5");
  SetText("edtCashlessIds1", "RRN-1");
  Click("btnSendCashless");
  // Password 1 is set before the internet sign is sent. The check below expects it to read 1 again
  // afterwards.
  Driver().put_Password(1);
  Click("btnSendInternetSign");
  EXPECT_EQ(Driver().get_Password(), 1) << "Password is back after tag 1125";
  // gtest evaluates the streamed message only when the check fails. That is exactly when Shown()
  // has an entry, so indexing [0] is reached only then.
  EXPECT_TRUE(dialogs::Shown().empty()) << dialogs::Shown()[0].Text.toStdString();

  const emu::TReceiptContent& r = CloseReceipt();
  EXPECT_EQ(Numbers(r.tags), (std::vector<int>{1008, 1173, 1179, 1178, 1173, 1178, 1256, 1270, 1261, 1234, 1125}));
  // The first 1173 holds the single byte 0x01 from correction type 1, and the second 1173 holds
  // 0x00 from type 0.
  EXPECT_EQ(r.tags[1].value, std::string(1, '\x01'));
  EXPECT_EQ(r.tags[4].value, std::string(1, '\x00'));
  EXPECT_EQ(Children(r.tags[6]), (std::vector<int>{1227, 1228, 1245}));
  EXPECT_EQ(Children(r.tags[7]), (std::vector<int>{1271, 1272, 1273}));
  EXPECT_EQ(Children(r.tags[8]), (std::vector<int>{1262, 1264}));
  EXPECT_EQ(Children(r.tags[9]), (std::vector<int>{1235}));
  const auto payment = DecodeTlvList(DecodeTlvList(Bytes(r.tags[9].value.begin(), r.tags[9].value.end()))[0].Value);
  ASSERT_EQ(payment.size(), 4u);
  EXPECT_EQ(payment[0].Tag, 1082);
  // The amount 12,5 is sent in hundredths: 1250 = 0x04E2, stored little-endian as E2 04 followed
  // by four zero bytes.
  EXPECT_EQ(payment[0].Value, (Bytes{0xE2, 0x04, 0, 0, 0, 0})) << "1250 in six bytes";
  // The position-level industry button put 1262 and 1264 on the first position as separate tags,
  // not wrapped in 1261.
  EXPECT_EQ(Numbers(r.positions[0].tags), (std::vector<int>{1262, 1264})) << "a model without cash core: single tags";
}

// The cashless button needs an open receipt and a ticked block, and every ticked block needs an
// id. A failure while the records are being added must leave the receipt without any of them.
TEST_F(RequisitePagesTest, CashlessStructureIsCheckedBeforeAndWhileItIsBuilt) {
  Open<TfmFNCheckAttributes>();
  EXPECT_FALSE(Button("btnSendCashless")->isEnabled());
  OpenReceipt();
  Check("chkCashless1");
  Check("chkCashless2");
  EXPECT_TRUE(Button("btnSendCashless")->isEnabled());
  // Block 3 is not ticked, so its id field stays disabled.
  EXPECT_FALSE(page->findChild<QLineEdit*>("edtCashlessIds3")->isEnabled());
  SetText("edtCashlessIds1", "A");
  Click("btnSendCashless");
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_EQ(dialogs::Shown()[0].Text,
            "Ошибка в параметрах:\nНе указан идентификатор оплаты в блоке \"Оплата безналичными 2\"");
  // The missing id in block 2 is caught before any command goes out, so block 1 was not sent
  // either, though it is complete.
  EXPECT_EQ(TlvCommandsSent(), 0u);

  dialogs::ClearShown();
  SetText("edtCashlessIds2", "B");
  // QLineEdit cuts text at its default maximum of 32767, so the limit is raised to let 70000
  // characters through.
  page->findChild<QLineEdit*>("edtCashlessDetails2")->setMaxLength(100000);
  SetText("edtCashlessDetails2", QString(70000, 'x'));  // FNAddTag refuses a record this long
  Click("btnSendCashless");
  EXPECT_EQ(TlvCommandsSent(), 0u);
  EXPECT_NE(Driver().get_ResultCode(), 0);
  // The receipt closes with no tags, so nothing from either block reached it.
  EXPECT_TRUE(CloseReceipt().tags.empty());
}

// The scroll box moves by a tenth of the wheel delta. A delta of -240 scrolls down 24 and +120
// scrolls back 12. Then +1200 would reach -108, which the bar clamps to 0.
TEST_F(RequisitePagesTest, WheelMovesTheScrollBoxByATenthOfItsDelta) {
  auto* p = Open<TfmFNCheckAttributes>();
  // The small size makes the content overflow so the bar has a range. Requiring a maximum above 24
  // keeps the first step from being clamped.
  p->resize(400, 300);
  QScrollBar* bar = p->ScrollBox()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 24);
  QWidget* viewport = p->ScrollBox()->viewport();
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &e);
  };
  wheel(-240);
  EXPECT_EQ(bar->value(), 24);
  wheel(120);
  EXPECT_EQ(bar->value(), 12);
  wheel(1200);
  EXPECT_EQ(bar->value(), 0);
}

// Each build button makes one correction document of type 31, so the four clicks leave four of
// them in the storage.
TEST_F(RequisitePagesTest, CorrectionPageBuildsEachGeneration) {
  Open<TfmFNOperation2>();
  // With correction type 0 the document number is disabled; it is filled only after type 1 is
  // chosen.
  EXPECT_FALSE(page->findChild<QLineEdit*>("edtDocNumber")->isEnabled());
  SetText("edtSumm1", "10");
  Click("btnBuildV1");
  EXPECT_TRUE(MemoText().contains("Номер ФД")) << MemoText().toStdString();
  EXPECT_EQ(LastDocument().type, 31);
  Select("cbTaxSystem", 3);  // ЕНВД
  SetText("edtSumm2", "10");
  Click("btnBuildV2");
  // Index 3 of the tax system list is sent as tax type 8.
  EXPECT_EQ(LastDocument().receipt.taxType, 8);
  SetText("edtSumm16", "0.65");
  Click("btnBuildV3");
  // Sum 16 is typed as 0.65 and stored in hundredths as 65, at index 9 of the taxes.
  EXPECT_EQ(LastDocument().receipt.taxes[9], 65);
  Select("cbCorrectionType", 1);
  SetText("edtDocNumber", "12");
  page->findChild<QDateEdit*>("dtpDate")->setDate(QDate(2024, 3, 1));
  Click("btnBuildWithBasis");
  const emu::TFnDocument& doc = LastDocument();
  // Building with a basis adds 1179, holding the typed number as text, and then 1178 with the
  // date.
  ASSERT_EQ(Numbers(doc.receipt.tags), (std::vector<int>{1179, 1178}));
  EXPECT_EQ(doc.receipt.tags[0].value, "12");
  EXPECT_EQ(doc.receipt.correctionType, 1);
  const QStringList lines = MemoText().split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].trimmed().startsWith("Номер чека")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QString::number(doc.number))) << lines[1].toStdString();
  int corrections = 0;
  for (const auto& d : model.Snapshot().fn.documents) corrections += d.type == 31;
  EXPECT_EQ(corrections, 4);
}

// Sends one VLN tag and one rejected byte value, checks which editors each type enables, then asks
// for a tag description.
TEST_F(RequisitePagesTest, TagPageSendsCheckedValuesAndDescribesTags) {
  Open<TfmFNTag>();
  OpenReceipt();
  Select("cbTagType", 3);  // VLN
  for (const char* name : {"edtTagValueInt", "edtTagValueStr", "edtTagValueFVLN"})
    EXPECT_FALSE(page->findChild<QLineEdit*>(name)->isEnabled()) << name;
  EXPECT_FALSE(page->findChild<QDateEdit*>("dtpTagDate")->isEnabled());
  SetText("edtTagNumber", "1082");
  SetText("edtTagValueBin", "258");
  // 258 as a two-byte VLN is stored little-endian: 258 = 0x0102 gives 02 01, the value checked
  // once the receipt closes.
  SetText("edtTagValueLength", "2");
  Click("btnFNSendTag");
  Select("cbTagType", 0);  // byte
  SetText("edtTagNumber", "1057");
  SetText("edtTagValueInt", "256");
  Click("btnFNSendTag");
  // 256 does not fit a byte, so the page shows an error and sends nothing; the receipt keeps only
  // the VLN tag.
  ASSERT_EQ(dialogs::Shown().size(), 1u) << "256 is not a byte";
  Select("cbTagType", 6);  // UnixTime
  EXPECT_TRUE(page->findChild<QDateEdit*>("dtpTagDate")->isEnabled());
  EXPECT_FALSE(page->findChild<QLineEdit*>("edtTagValueBin")->isEnabled());
  const emu::TReceiptContent& r = CloseReceipt();
  ASSERT_EQ(r.tags.size(), 1u);
  EXPECT_EQ(r.tags[0].value, std::string("\x02\x01", 2));

  SetText("edtTagNumber", "1178");
  Click("btnFNGetTagDescription");
  // The description of 1178 sets the type list to index 6 and the length field to 4.
  EXPECT_EQ(page->findChild<QComboBox*>("cbTagType")->currentIndex(), 6);
  EXPECT_EQ(page->findChild<QLineEdit*>("edtTagValueLength")->text(), "4");
  EXPECT_FALSE(page->findChild<QLineEdit*>("edtTagDescription")->text().isEmpty());
}

}  // namespace
}  // namespace zel::tb
