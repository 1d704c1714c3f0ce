// The receipt pages off their happy path, in the main window against a
// zelvox-emu process: a failed lookup leaves nothing stale, a value the
// register cannot take is refused in the user's language, and the wheel over
// a scrolled page scrolls it without touching a field.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <map>

#include "qtkit/Application.h"
#include "testbench/pages/fnreceipts/CheckAttributesPage.h"
#include "tests/testbench/core/EmuWindowTest.h"

namespace zel::tb {
namespace {

constexpr int kCom = 219;

class OffPathEmuTest : public test::TEmuWindowTest {
 protected:
  int Com() const override { return kCom; }
  bool RegisteredFirst() const override { return true; }
  void SetUp() override {
    InstallWheelGuard();  // as the program's start does, before any field is made
    TEmuWindowTest::SetUp();
  }
};

TEST_F(OffPathEmuTest, AFailedTagLookupLeavesTheDescriptionFieldsEmpty) {
  QWidget* tags = Open("fmFNTag");
  ASSERT_NE(tags, nullptr);
  Set(tags, "edtTagNumber", "1082");
  Press(tags, "btnFNGetTagDescription");
  ASSERT_FALSE(tags->findChild<QLineEdit*>("edtTagDescription")->text().isEmpty());

  Set(tags, "edtTagNumber", "9999");
  Click(tags, "btnFNGetTagDescription");
  EXPECT_FALSE(Result().startsWith("(0) ")) << Result().toStdString();
  EXPECT_EQ(tags->findChild<QLineEdit*>("edtTagDescription")->text(), "");
  EXPECT_EQ(tags->findChild<QLineEdit*>("edtTagValueLength")->text(), "");
  EXPECT_EQ(tags->findChild<QComboBox*>("cbTagType")->currentIndex(), -1);
}

// The page refuses a negative price itself; a caller of the driver that does
// not gets the driver's refusal, in the same language as the rest of it.
TEST_F(OffPathEmuTest, AValueTheRegisterCannotTakeIsRefusedInTheUsersLanguage) {
  QWidget* receipt = Open("fmFNOperation");
  ASSERT_NE(receipt, nullptr);
  Press(receipt, "btnOpenCheck");
  TDriver& d = Driver();
  d.put_Price(-5);
  EXPECT_EQ(d.FNOperation(), -6);
  EXPECT_EQ(d.get_ResultCodeDescription(), "Недопустимое значение параметра: значение -500 не помещается в поле Price");
}

TEST_F(OffPathEmuTest, TheWheelOverAScrolledPageScrollsItAndLeavesEveryFieldAlone) {
  auto* page = dynamic_cast<TfmFNCheckAttributes*>(Open("fmFNCheckAttributes"));
  ASSERT_NE(page, nullptr);
  window->resize(900, 400);
  QScrollBar* bar = page->ScrollBox()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the page must scroll for this test";
  const auto values = [page] {
    std::map<QString, QString> v;
    for (auto* w : page->findChildren<QAbstractSpinBox*>()) v[w->objectName()] = w->text();
    for (auto* w : page->findChildren<QComboBox*>()) v[w->objectName()] = QString::number(w->currentIndex());
    return v;
  };
  const auto before = values();
  ASSERT_FALSE(before.empty());
  int turns = 0;
  const auto fields = page->findChildren<QWidget*>();
  for (QWidget* field : fields) {
    if (!qobject_cast<QAbstractSpinBox*>(field) && !qobject_cast<QComboBox*>(field)) continue;
    SCOPED_TRACE(field->objectName().toStdString());
    bar->setValue(bar->maximum() / 2);
    for (const int delta : {-120, 120}) {
      const int at = bar->value();
      QWheelEvent e(QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(field, &e);
      EXPECT_NE(bar->value(), at) << "the page scrolls";
      ++turns;
    }
  }
  EXPECT_GT(turns, 0);
  EXPECT_EQ(values(), before);
}

}  // namespace
}  // namespace zel::tb
