// "Расширенное" against the virtual register: the tag tree and the service calls.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "qtkit/Dialogs.h"
#include "testbench/pages/other/ExtendedServicePage.h"
#include "testbench/pages/other/TagTree.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

using ExtendedServiceTest = PageFixture;

// Only an STLV tag may be the root: a Text root is refused with a dialog. Later tags go under the
// root and are shown as "number [Kind]: value".
TEST_F(ExtendedServiceTest, TagTreeRulesAndNoPartialStructure) {
  auto* p = Open<TfmExtendedService>();
  dialogs::ClearShown();
  p->AddNode({1224, TTagKind::Text, 0, "x"});
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_EQ(dialogs::Shown().back().Text, "Only STLV tag is root.");
  p->AddNode({1224, TTagKind::STLV, 0, {}});
  p->AddNode({1225, TTagKind::Text, 0, "ООО Поставщик"});
  p->AddNode({1171, TTagKind::Text, 0, "+79990000000"});
  EXPECT_EQ(p->Tree()->topLevelItem(0)->child(0)->text(0), "1225 [Text]: ООО Поставщик");

  // TLV sends are recognised by their first two bytes.
  constexpr std::uint8_t kSendTLV[] = {0xFF, 0x0C};
  auto tlvSends = [&] {
    int n = 0;
    for (const Bytes& c : sent) n += c.size() > 1 && c[0] == kSendTLV[0] && c[1] == kSendTLV[1];
    return n;
  };
  // A tag the driver refuses (its number does not fit) stops the sending.
  p->AddNode({99999999, TTagKind::Byte, 1, {}});
  sent.clear();
  Click("btnSendTags");
  // One bad tag stops the whole tree, so not even the valid part is sent.
  EXPECT_EQ(tlvSends(), 0);
  EXPECT_NE(Driver().get_ResultCode(), 0);

  // Once the bad tag is cleared, the same valid tree is sent as exactly one TLV command.
  Click("btnClearTags");
  p->AddNode({1224, TTagKind::STLV, 0, {}});
  p->AddNode({1225, TTagKind::Text, 0, "ООО Поставщик"});
  sent.clear();
  Click("btnSendTags");
  EXPECT_EQ(tlvSends(), 1);
}

TEST_F(ExtendedServiceTest, ServiceSwitchKeepsThePasswordAndOSUAnswer) {
  Open<TfmExtendedService>();
  // Switching the FN timeout must leave the password set before it unchanged.
  Driver().put_Password(30);
  Click("btnFNTimeout30");
  EXPECT_EQ(Driver().get_Password(), 30);
  Click("btnOSUSupport");
  EXPECT_FALSE(page->findChild<QLineEdit*>("edtOSUSupport")->text().isEmpty());

  // 150 characters of Cyrillic text must come back into the answer memo unchanged.
  const QString text = QString("Длинная строка ").repeated(10);
  page->findChild<QPlainTextEdit*>("memLongData")->setPlainText(text);
  Click("btnSendLongData");
  EXPECT_EQ(MemoText("memLongAnswer"), text);
}

}  // namespace
}  // namespace zel::tb
