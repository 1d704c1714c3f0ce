// What every Qt program sets up at its start: Qt's own texts in the user's
// language, fields that leave the wheel to the page unless focused, and the
// message boxes' preselected answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdlib>
#include <string>

#include "qtkit/Application.h"
#include "qtkit/Dialogs.h"

namespace zel {
namespace {

// The locale variables set for one test, and put back after it.
class TLocaleEnv {
 public:
  // Saves each of the four variables, or its absence, in kNames order and unsets them all before
  // setting the given pairs, so a case sees none of the shell's or an earlier case's values.
  TLocaleEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      FSaved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name, value, 1);
  }
  // Restores by index, since FSaved follows kNames; a variable absent before is unset again rather
  // than set empty.
  ~TLocaleEnv() {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      if (FSaved[i])
        setenv(kNames[i], FSaved[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> FSaved;
};

// LANG decides when nothing else is set, and a choice of "EN" overrides it, coming back as "en".
// LC_MESSAGES ru beats LANG de, and LC_ALL=C does not hide LANG ru. The first entry of "en:ru"
// wins, and a C locale or no variables give "".
TEST(QtTranslationsTest, TheLanguageComesFromTheChoiceOrTheEnvironmentAsGettextReadsIt) {
  struct TCase {
    std::initializer_list<std::pair<const char*, const char*>> Env;
    const char* Choice;
    const char* Expected;
  };
  const TCase cases[] = {
      {{{"LANG", "ru_RU.UTF-8"}}, "", "ru"},
      {{{"LANG", "ru_RU.UTF-8"}}, "EN", "en"},  // the program's own choice wins
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ru_RU"}}, "", "ru"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "C"}}, "", "ru"},
      {{{"LANGUAGE", "en:ru"}, {"LANG", "ru_RU.UTF-8"}}, "", "en"},
      {{{"LANG", "C.UTF-8"}}, "", ""},
      {{}, "", ""},
  };
  for (const TCase& c : cases) {
    // Scoped to one iteration, so each case's variables are put back before the next case sets its
    // own.
    TLocaleEnv env(c.Env);
    EXPECT_EQ(UiLanguage(c.Choice).toStdString(), c.Expected) << c.Choice;
  }
}

TEST(QtTranslationsTest, UnderARussianLocaleTheFileDialogAndStandardButtonsSpeakRussian) {
  {
    // The variables hold only while the catalogue loads; the widgets below are built after they
    // are restored, so they rely on the loaded translation staying installed.
    TLocaleEnv env({{"LANG", "ru_RU.UTF-8"}});
    ASSERT_TRUE(LoadQtTranslations()) << "Qt's Russian catalogue (qt6-translations-l10n) is missing";
  }
  QFileDialog dialog(nullptr, "x");
  // A non-native dialog builds Qt's own widgets, which findChild can then reach.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  auto* box = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  const QString save = box->button(QDialogButtonBox::Save)->text();
  const QString cancel = box->button(QDialogButtonBox::Cancel)->text();
  // Save only has to differ from the English text, while Cancel must match its translation
  // exactly.
  EXPECT_NE(save.toStdString(), "&Save");
  EXPECT_EQ(cancel.toStdString(), "Отмена");
  const auto* lookIn = dialog.findChild<QWidget*>("lookInLabel");
  ASSERT_NE(lookIn, nullptr);
  EXPECT_NE(lookIn->property("text").toString().toStdString(), "Look in:");

  QMessageBox question(QMessageBox::Warning, "x", "y", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(question.button(QMessageBox::Cancel)->text().toStdString(), "Отмена");

  // English: Qt's own texts again
  EXPECT_FALSE(LoadQtTranslations("EN"));
  QMessageBox english(QMessageBox::Warning, "x", "y", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(english.button(QMessageBox::Cancel)->text().toStdString(), "Cancel");
}

// A page taller than its scroll area, with a number, a date and a list field
// under the cursor.
class WheelGuardTest : public ::testing::Test {
 protected:
  // The values 5, the date and index 1 are what the first test checks unchanged. The 2000-pixel
  // spacing makes the page far taller than the 150-pixel area, so the bar gets a positive maximum.
  void SetUp() override {
    InstallWheelGuard();
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    spin = new QSpinBox;
    spin->setValue(5);
    date = new QDateEdit(QDate(2024, 5, 10));
    combo = new QComboBox;
    combo->addItems({"a", "b", "c"});
    combo->setCurrentIndex(1);
    for (QWidget* w : {static_cast<QWidget*>(spin), static_cast<QWidget*>(date), static_cast<QWidget*>(combo)})
      layout->addWidget(w);
    layout->addSpacing(2000);
    area.setWidget(page);
    area.resize(200, 150);
    area.show();
  }
  // Carries only an angle delta at local point (5,5); sendEvent delivers it synchronously, so its
  // effect shows on return. A delta of -120 is one notch down, +120 one notch up.
  static void Wheel(QWidget* w, int delta) {
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
  }

  // The area owns the page and the page owns the fields, so all are freed with the fixture.
  QScrollArea area;
  QSpinBox* spin = nullptr;
  QDateEdit* date = nullptr;
  QComboBox* combo = nullptr;
};

TEST_F(WheelGuardTest, OverUnfocusedFieldsTheWheelScrollsThePageAndChangesNoValue) {
  QScrollBar* bar = area.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  for (QWidget* field : {static_cast<QWidget*>(spin), static_cast<QWidget*>(date), static_cast<QWidget*>(combo)}) {
    EXPECT_EQ(field->focusPolicy(), Qt::StrongFocus) << "the wheel would focus it first";
    const int before = bar->value();
    Wheel(field, -120);
    EXPECT_GT(bar->value(), before) << field->metaObject()->className();
  }
  EXPECT_EQ(spin->value(), 5);
  EXPECT_EQ(date->date(), QDate(2024, 5, 10));
  EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(WheelGuardTest, AFocusedFieldTakesTheWheel) {
  // Without an active window setFocus would not give focus, hence the check before the wheel; one
  // notch up then takes the spin box from 5 to 6.
  QApplication::setActiveWindow(&area);
  spin->setFocus();
  ASSERT_TRUE(spin->hasFocus());
  Wheel(spin, 120);
  EXPECT_EQ(spin->value(), 6);
}

// A Default of 0 names no button, so Ok|Cancel gives Cancel and Yes|No gives No. A named Yes is
// honoured, and a lone Ok answers Ok.
TEST(MessageDefaultsTest, EnterAnswersTheSafeButtonUnlessTheCallerNamesAnother) {
  struct TCase {
    int Buttons, Default, Enter;
  };
  const TCase cases[] = {
      {QMessageBox::Ok | QMessageBox::Cancel, 0, QMessageBox::Cancel},
      {QMessageBox::Yes | QMessageBox::No, 0, QMessageBox::No},
      {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes},
      {QMessageBox::Ok, 0, QMessageBox::Ok},
  };
  for (const TCase& c : cases) {
    dialogs::ClearShown();
    // Scripts the next box to be answered as by Enter, so Message returns its preselected button.
    dialogs::PushEnter();
    EXPECT_EQ(dialogs::Message(nullptr, "x", "y", dialogs::TIcon::Warning, c.Buttons, c.Default), c.Enter) << c.Buttons;
    ASSERT_EQ(dialogs::Shown().size(), 1u);
    EXPECT_EQ(dialogs::Shown()[0].Buttons, c.Buttons);
  }
  dialogs::ClearShown();
}

}  // namespace
}  // namespace zel
