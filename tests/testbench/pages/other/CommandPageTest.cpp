// "Команда" against the virtual register.
#include <QLineEdit>
#include <QVBoxLayout>
#include <set>

#include "testbench/pages/other/CommandPage.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

using CommandPageTest = PageFixture;

// The scan sends every one-byte code except 0x16, which makes 255 distinct codes. The memo must
// hold a heading and then, in order, the lower-case two-digit hex of each code whose answer
// carried error 55.
TEST_F(CommandPageTest, ScanListsExactlyTheCodesAnswered55AndNever16) {
  Open<TfmCommand>();
  Click("btnUnsupported");
  std::set<int> sentCodes;
  QStringList expected{"Неподдерживаемые команды"};
  for (std::size_t i = 0; i < sent.size(); ++i) {
    ASSERT_EQ(sent[i].size(), 1u);
    sentCodes.insert(sent[i][0]);
    // answers[i] pairs with sent[i]. Byte 1 of an answer is its error code, so an answer shorter
    // than 2 bytes cannot count.
    if (answers[i].size() >= 2 && answers[i][1] == 55) expected << QString::asprintf("%.2x", sent[i][0]);
  }
  EXPECT_EQ(sentCodes.count(0x16), 0u);
  EXPECT_EQ(sentCodes.size(), 255u);
  EXPECT_GT(expected.size(), 10);
  EXPECT_EQ(MemoText().split('\n'), expected);
}

// Code 0x05 gets a one-byte answer under code 0x04. The scan must stop there, at the last command
// sent, and show a negative error code rather than its unsigned hex. The short timeout keeps the
// wait brief.
TEST_F(CommandPageTest, LinkFailureEndsTheScanWithTheSignedCode) {
  Open<TfmCommand>();
  Driver().put_Timeout(50);
  hook = [](const Bytes& c) { return c[0] == 0x05 ? Bytes{0x04} : Bytes{}; };  // an answer under another code
  Click("btnUnsupported");
  const QStringList lines = MemoText().split('\n');
  EXPECT_TRUE(lines.last().startsWith("Error: -")) << lines.last().toStdString();
  EXPECT_FALSE(MemoText().contains("FFFF"));
  EXPECT_EQ(sent.back()[0], 0x05);
}

// The scan lets events through between its commands; none of them may start
// another page's calls in the middle of it.
TEST_F(CommandPageTest, TheOtherPagesAreOffWhileTheScanRuns) {
  // The page is built by hand inside a shared window next to a plain page. This lets the hook
  // check the other page's state at every command.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* scan = new TfmCommand;
  auto* other = new TPage;
  layout->addWidget(scan);
  layout->addWidget(other);
  window.show();
  int sentWhileOtherOn = 0;
  hook = [&](const Bytes&) {
    if (other->isEnabled()) ++sentWhileOtherOn;
    return Bytes{};
  };
  scan->findChild<QPushButton*>("btnUnsupported")->click();
  EXPECT_GT(sent.size(), 200u);
  EXPECT_EQ(sentWhileOtherOn, 0);
  // The other page is switched back on once the scan has ended.
  EXPECT_TRUE(other->isEnabled());
}

TEST_F(CommandPageTest, RawCommandShowsTheAnswer) {
  Open<TfmCommand>();
  // The command is typed as hex. The answer must start with the same code and a zero error byte.
  page->findChild<QLineEdit*>("edtCommand")->setText("13 1e 00 00 00");
  Click("btnSend");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtAnswer")->text().left(5), "13 00");
}

}  // namespace
}  // namespace zel::tb
