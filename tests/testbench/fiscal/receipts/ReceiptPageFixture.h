/*
 * Sets up receipt page tests on the base page fixture with a registered register and an open
 * shift. SetUp clears the dialog log and the saved control values, registers with INN 7707083893,
 * tax type 1 and work mode 0, and opens a shift. It then clears `sent`, so the test starts with
 * none of SetUp's entries. SetText and Select fail the test when the named control is missing.
 * LastDocument takes a fresh model snapshot into `state` and returns a reference to its last FN
 * document. That reference is valid only until the next LastDocument call replaces `state`.
 */
#pragma once
// The receipt pages against a registered in-process virtual register with an open shift.
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>

#include "qtkit/Dialogs.h"
#include "testbench/core/MainWindow.h"

#include "tests/testbench/pages/PageFixture.h"

namespace zel::tb {

class ReceiptPageFixture : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    dialogs::ClearShown();
    {  // no saved control values from an earlier test
      QSettings settings(TfmMain::ParamsFile(), QSettings::IniFormat);
      settings.remove(TfmMain::ParamsGroup);
    }
    TDriver& d = Driver();
    d.put_ReportTypeInt(0);
    ASSERT_EQ(d.FNBeginRegistrationReport(), 0);
    d.put_INN("7707083893");
    d.put_KKTRegistrationNumber("0000000001012345");
    d.put_TaxType(1);
    d.put_WorkMode(0);
    ASSERT_EQ(d.FNBuildRegistrationReport(), 0);
    ASSERT_EQ(d.OpenSession(), 0);
    sent.clear();
  }
  void SetText(const char* name, const QString& text) {
    auto* e = page->findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name;
    e->setText(text);
  }
  void Select(const char* name, int index) {
    auto* c = page->findChild<QComboBox*>(name);
    ASSERT_NE(c, nullptr) << name;
    c->setCurrentIndex(index);
  }
  const emu::TFnDocument& LastDocument() {
    state = model.Snapshot();
    return state.fn.documents.back();
  }
  emu::TDeviceState state;
};

}  // namespace zel::tb
