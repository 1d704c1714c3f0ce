// Page list ownership, button switching, the handler pattern and the saving
// of control values, on small hand-built pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <stdexcept>

#include "qtkit/Dialogs.h"
#include "testbench/core/ControlValues.h"
#include "testbench/core/Controls.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/Pages.h"
#include "testbench/core/TabbedPage.h"

namespace zel::tb {
namespace {

// The list counts the group as well as the pages, and removes any page that is destroyed.
TEST(PagesTest, ListOwnsPagesAndDestroyedPagesLeaveIt) {
  auto pages = std::make_unique<TPages>();
  auto* group = new TfmTabbedPage;
  // The group registers in the list too, so it takes index 0.
  group->SetOwner(pages.get());
  QPointer<TPage> first = new TPage;
  QPointer<TPage> second = new TPage;
  for (TPage* p : {first.data(), second.data()}) {
    p->SetOwner(pages.get());
    group->AddPage(p);
  }
  // The group plus two pages.
  EXPECT_EQ(pages->Count(), 3);
  // Indexes follow the order of registration: group 0, first 1, second 2.
  EXPECT_EQ(second->GetIndex(), 2);
  // Tab places in the group are separate from list indexes; second is tab 1 there.
  EXPECT_EQ(group->PageAt(1), second.data());
  EXPECT_EQ(pages->PageByClass<TfmTabbedPage>(), group);

  // Deleting a page removes it from the list and renumbers the pages after it.
  delete first.data();
  EXPECT_EQ(pages->Count(), 2);
  EXPECT_EQ(second->GetIndex(), 1);
  // Valid indexes are 0 to Count()-1; -1 and Count() fall outside.
  EXPECT_TRUE(pages->ValidIndex(1));
  EXPECT_FALSE(pages->ValidIndex(2));
  EXPECT_FALSE(pages->ValidIndex(-1));

  pages->Clear();  // the group goes first and takes its page along
  EXPECT_EQ(pages->Count(), 0);
  // QPointer goes null once its page is destroyed.
  EXPECT_TRUE(second.isNull());
  // PageByClass finds nothing once the list is empty.
  EXPECT_EQ(pages->PageByClass<TfmTabbedPage>(), nullptr);
}

// Three buttons, the last disabled by design.
template <class Form>
struct TButtons {
  // The form under test; buttons are placed inside it through a group box.
  Form form;
  // Three buttons, the last set disabled by design.
  QPushButton* b[3];
  TButtons() {
    auto* layout = new QVBoxLayout(&form);
    auto* box = new QGroupBox;  // buttons inside a child are reached too
    auto* inner = new QVBoxLayout(box);
    for (auto*& button : b) inner->addWidget(button = new QPushButton("b"));
    layout->addWidget(box);
    // Only this button starts disabled.
    b[2]->setEnabled(false);
  }
  // True only when every button has the given enabled state.
  bool All(bool enabled) const {
    for (auto* button : b)
      if (button->isEnabled() != enabled) return false;
    return true;
  }
};

// A page enables every button and notifies the result line; a dialog brings back only the buttons
// it turned off and notifies nothing.
TEST(PagesTest, PageSwitchesEveryButtonButDialogRestoresOnlyWhatItDisabled) {
  TButtons<TPage> page;
  std::vector<bool> notified;
  PageNotifier().OnChange = [&](bool v) { notified.push_back(v); };
  page.form.EnableButtons(false);
  EXPECT_TRUE(page.All(false));
  page.form.EnableButtons(true);
  // Enabling a page also turns on the button its design left off.
  EXPECT_TRUE(page.All(true));  // the design-disabled one too
  // The page reported false and then true to the notifier.
  EXPECT_EQ(notified, (std::vector<bool>{false, true}));

  // Same buttons, but a base form takes the dialog role.
  TButtons<TBaseForm> dialog;
  dialog.form.EnableButtons(false);
  EXPECT_TRUE(dialog.All(false));
  dialog.form.EnableButtons(true);
  EXPECT_TRUE(dialog.b[0]->isEnabled());
  // The dialog left this button off, so it stays off.
  EXPECT_FALSE(dialog.b[2]->isEnabled());
  EXPECT_EQ(notified.size(), 2u);  // dialogs do not touch the result line
  // Cleared so that later tests do not write into this test's vector.
  PageNotifier().OnChange = nullptr;
}

// A page whose one button runs the action under test.
class TActionPage : public TPage {
 public:
  // The edit is bound to "ComNumber" and starts with "abc", text that fails when it is written as
  // the bound value.
  explicit TActionPage(std::function<void()> action) {
    TPageBuilder b(this);
    b.Edit("edtComNumber", "COM:", "ComNumber", "abc");
    // Records whether the button was already off when the action began, then runs the action.
    FButton = b.Button("btnRun", "Run", [this, action] {
      FDisabledInside = !FButton->isEnabled();
      action();
    });
  }
  // The page's only button; its handler reads this field.
  QPushButton* FButton;
  // Set inside the handler; true means the button was off while the action ran.
  bool FDisabledInside = false;
};

// Each case must bring the buttons and cursor back. A message box is shown only for a real
// failure, not for the silent abort.
TEST(PagesTest, HandlerRestoresButtonsAndShowsOnlyRealFailures) {
  struct Case {
    const char* Name;
    std::function<void(TPage&)> Action;
    const char* Message;  // nullptr: no message box
  };
  const Case cases[] = {
      {"ok", [](TPage&) {}, nullptr},
      {"silent abort", [](TPage&) { Check(-1); }, nullptr},
      {"failure", [](TPage&) { throw std::runtime_error("boom"); }, "boom"},
      {"bad bound value", [](TPage& p) { p.WriteBoundProperties(); },
       "Поле «COM»: некорректное значение"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    dialogs::ClearShown();
    // The action needs the page, but the page needs the action to be built. The pointer is set
    // after construction and read by reference when the button runs.
    TActionPage* page = nullptr;
    Qt::CursorShape inside = Qt::ArrowCursor;
    TActionPage holder([&] {
      inside = page->window()->cursor().shape();
      c.Action(*page);
    });
    page = &holder;
    // The cursor before the click, to compare with the one after it.
    const Qt::CursorShape before = page->cursor().shape();
    std::vector<bool> notified;
    PageNotifier().OnChange = [&](bool v) { notified.push_back(v); };
    page->FButton->click();
    // The handler turned the button off before the action ran.
    EXPECT_TRUE(page->FDisabledInside);
    // It is turned back on even when the action threw.
    EXPECT_TRUE(page->FButton->isEnabled());
    EXPECT_EQ(inside, Qt::BusyCursor);  // the window shows the call is running, and after it not
    EXPECT_EQ(page->cursor().shape(), before);
    // The notifier gets false and then true in every case, failures included.
    EXPECT_EQ(notified, (std::vector<bool>{false, true}));
    if (c.Message) {
      ASSERT_EQ(dialogs::Shown().size(), 1u);
      EXPECT_EQ(dialogs::Shown()[0].Text.toStdString(), c.Message);
    } else {
      EXPECT_TRUE(dialogs::Shown().empty());
    }
  }
  PageNotifier().OnChange = nullptr;
  // The bound-value case reaches the driver, so it is freed here.
  FreeDriver();
}

// One control of every saved kind, a read-only one and a Tag 1000 box.
struct TForm {
  // Named "fmTest", the first segment of every key.
  QWidget top;
  QLineEdit* edit;
  // Set read-only; its value must not be saved.
  QLineEdit* readOnly;
  // Sits inside the group box marked not saved, so it is skipped along with its box.
  QLineEdit* hidden;
  QPlainTextEdit* memo;
  QSpinBox* spin;
  QComboBox* combo;
  QCheckBox* check;
  QRadioButton* radio;
  // A radio group with items "a", "b" and "c", saved as the index of the chosen item.
  TRadioGroup* group;
  QDateTimeEdit* date;

  TForm() {
    top.setObjectName("fmTest");
    auto* layout = new QVBoxLayout(&top);
    // It puts an empty segment into every key, for example "fmTest..edtText".
    auto* panel = new QWidget;  // unnamed: an empty segment
    auto* inner = new QVBoxLayout(panel);
    for (QWidget* w : std::initializer_list<QWidget*>{
             edit = new QLineEdit, readOnly = new QLineEdit, memo = new QPlainTextEdit,
             spin = new QSpinBox, combo = new QComboBox, check = new QCheckBox,
             radio = new QRadioButton, group = new TRadioGroup("g", {"a", "b", "c"}),
             date = new QDateTimeEdit})
      inner->addWidget(w);
    auto* excluded = new QGroupBox;
    excluded->setObjectName("grpExcluded");
    // This Tag keeps the box and everything inside it out of the saved values.
    excluded->setProperty("Tag", kTagNotSaved);
    (new QVBoxLayout(excluded))->addWidget(hidden = new QLineEdit);
    inner->addWidget(excluded);
    layout->addWidget(panel);
    // Given in the same order as the controls in the list below.
    const char* names[] = {"edtText", "edtOut", "memText", "seCount", "cbKind",
                           "chbFlag", "rbOne", "rgChoice", "dtpWhen"};
    int i = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{edit, readOnly, memo, spin, combo, check, radio,
                                                      group, date})
      w->setObjectName(names[i++]);
    hidden->setObjectName("edtHidden");
    readOnly->setReadOnly(true);
    // QSpinBox allows only 0 to 99 by default; raised to 1000 so that 321 fits.
    spin->setRange(0, 1000);
    // Three items, so valid indexes are 0 to 2.
    combo->addItems({"x", "y", "z"});
  }
};

TEST(ControlValuesTest, EveryKindRoundTripsUnderItsChainName) {
  QTemporaryDir dir;
  QSettings settings(dir.filePath("values.ini"), QSettings::IniFormat);
  // A leap day, so the date must come back exactly.
  const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
  {
    TForm f;
    // 5000 characters, more than the 4096 that are saved.
    f.edit->setText(QString(5000, 'a'));
    f.readOnly->setText("out");
    f.hidden->setText("secret");
    f.memo->setPlainText("line1\nline2");
    f.spin->setValue(321);
    f.combo->setCurrentIndex(2);
    f.check->setChecked(true);
    f.radio->setChecked(true);
    f.group->SetItemIndex(1);
    f.date->setDateTime(when);
    // Saving happens before f is destroyed at the end of the block.
    SaveControls(&f.top, settings);
  }
  // Longer text is cut to 4096 characters when saved.
  EXPECT_EQ(settings.value("fmTest..edtText").toString().size(), 4096);
  EXPECT_EQ(settings.value("fmTest..seCount").toInt(), 321);
  EXPECT_FALSE(settings.contains("fmTest..edtOut"));
  EXPECT_FALSE(settings.contains("fmTest..grpExcluded.edtHidden"));
  // Nine named controls minus the read-only one give 8 keys; the excluded box adds none.
  EXPECT_EQ(settings.allKeys().size(), 8);

  TForm g;
  // The design text must survive loading, since the hidden field has no saved key.
  g.hidden->setText("design");
  LoadControls(&g.top, settings);
  EXPECT_EQ(g.edit->text(), QString(4096, 'a'));
  EXPECT_EQ(g.memo->toPlainText(), "line1\nline2");
  EXPECT_EQ(g.spin->value(), 321);
  EXPECT_EQ(g.combo->currentIndex(), 2);
  EXPECT_TRUE(g.check->isChecked());
  EXPECT_TRUE(g.radio->isChecked());
  EXPECT_EQ(g.group->ItemIndex(), 1);
  EXPECT_EQ(g.date->dateTime(), when);
  // The hidden field was not loaded, so it keeps the text it had.
  EXPECT_EQ(g.hidden->text(), "design");
}

// Each value is outside the three items (indexes 0 to 2) or is not a number.
TEST(ControlValuesTest, StoredIndexesOutsideTheItemsGiveTheFirst) {
  QTemporaryDir dir;
  QSettings settings(dir.filePath("values.ini"), QSettings::IniFormat);
  for (const char* stored : {"3", "-1", "x"}) {
    SCOPED_TRACE(stored);
    settings.setValue("fmTest..cbKind", stored);
    settings.setValue("fmTest..rgChoice", stored);
    TForm f;
    // Set to a non-zero index first, so the test can see that loading moved it to 0.
    f.combo->setCurrentIndex(1);
    f.group->SetItemIndex(2);
    LoadControls(&f.top, settings);
    // A stored index outside the items gives the first item for both the combo and the radio
    // group.
    EXPECT_EQ(f.combo->currentIndex(), 0);
    EXPECT_EQ(f.group->ItemIndex(), 0);
  }
}

// The date, time, progress and label helpers: named, bound where asked, and
// only the edits are values (saved, restored and written to the driver).
class TDatePage : public TPage {
 public:
  // Date and time edits bound to driver properties, plus a progress bar and a label that have no
  // binding.
  TDatePage() {
    setObjectName("fmDates");
    TPageBuilder b(this);
    // The bound property name also becomes the control's tooltip.
    date = b.Date("dtpDate", "Дата:", "Date");
    time = b.Time("dtpTime", "Время:", "Time");
    // A maximum of 10.
    progress = b.Progress("pbDone", 10);
    label = b.Label("lblState", "idle");
  }
  QDateEdit* date;
  QTimeEdit* time;
  QProgressBar* progress;
  QLabel* label;
};

TEST(PageBuilderTest, DateTimeProgressAndLabelHelpers) {
  QTemporaryDir dir;
  QSettings settings(dir.filePath("values.ini"), QSettings::IniFormat);
  {
    TDatePage page;
    EXPECT_EQ(page.date->objectName(), "dtpDate");
    // The tooltip shows the property the edit is bound to.
    EXPECT_EQ(page.date->toolTip(), "Date");
    EXPECT_EQ(page.time->objectName(), "dtpTime");
    EXPECT_EQ(page.time->toolTip(), "Time");
    EXPECT_EQ(page.progress->objectName(), "pbDone");
    EXPECT_EQ(page.progress->maximum(), 10);
    EXPECT_EQ(page.label->objectName(), "lblState");
    // A label is not bound, so it gets no tooltip.
    EXPECT_TRUE(page.label->toolTip().isEmpty());
    // A new date edit starts at today's date.
    EXPECT_EQ(page.date->date(), QDate::currentDate());
    page.date->setDate(QDate(2030, 6, 15));
    page.time->setTime(QTime(10, 20, 30));
    page.progress->setValue(4);
    page.label->setText("busy");
    SaveControls(&page, settings);
    // Sends the two bound values to the driver, where the checks below read them back.
    page.WriteBoundProperties();
  }
  // Only the date and time are saved; the progress bar and label add no keys.
  EXPECT_EQ(settings.allKeys().size(), 2);

  TDatePage restored;
  LoadControls(&restored, settings);
  EXPECT_EQ(restored.date->date(), QDate(2030, 6, 15));
  EXPECT_EQ(restored.time->time(), QTime(10, 20, 30));
  std::string date, time;
  ASSERT_TRUE(Driver().GetPropertyText("Date", date));
  ASSERT_TRUE(Driver().GetPropertyText("Time", time));
  // The driver's date text begins with day.month.year, here "15.06.2030".
  EXPECT_EQ(date.substr(0, 10), "15.06.2030");
  // The last eight characters of the time text hold the time of day.
  EXPECT_EQ(time.substr(time.size() - 8), "10:20:30");
  // WriteBoundProperties used the driver, so it is freed before the test ends.
  FreeDriver();
}

}  // namespace
}  // namespace zel::tb
