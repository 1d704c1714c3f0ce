#pragma once
// The receipt pages against a registered in-process virtual register with an open shift.
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>

#include "qtkit/Dialogs.h"
#include "testbench/core/MainWindow.h"

#include "tests/testbench/pages/PageFixture.h"
#include "tests/testbench/pages/Registration.h"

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
    ASSERT_NO_FATAL_FAILURE(test::RegisterAndOpenShift());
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
