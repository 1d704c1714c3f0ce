/*
 * Prepares receipt page tests. It clears the shown dialogs and removes the saved control group
 * from the parameters INI file, so no values carry over from an earlier test. It then registers
 * and opens a shift, and finally empties the sent list so a test sees only its own commands. The
 * helpers fill line edits and select combo items by object name. They open a one-position sale and
 * close it, returning the receipt taken from a fresh model snapshot.
 */
#pragma once
// The receipt pages against a registered in-process virtual register with an open shift.
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>

#include "qtkit/Dialogs.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"

#include "tests/testbench/core/PageFixture.h"
#include "tests/testbench/core/Registration.h"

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
    // If the helper raises a fatal failure, this stops SetUp. Without the wrapper, SetUp would
    // carry on unregistered.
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
  // A sale receipt with one position of 100.00, open.
  void OpenReceipt() {
    TDriver& d = Driver();
    d.put_CheckType(1);
    d.put_Price(100);
    d.put_Quantity(1);
    d.put_DivisionalQuantity(false);
    ASSERT_EQ(d.FNOperation(), 0);
  }
  const emu::TReceiptContent& CloseReceipt() {
    TDriver& d = Driver();
    // A Summ1 of 100 equals the 100 × 1 position that OpenReceipt adds.
    d.put_Summ1(100);
    d.put_StringForPrinting("");
    EXPECT_EQ(d.FNCloseCheckEx(), 0) << d.get_ResultCodeDescription();
    return LastDocument().receipt;
  }
  const emu::TFnDocument& LastDocument() {
    // The snapshot is kept in the member state, so the returned reference stays valid until the
    // next call. At least one document is required; SetUp's registration and shift opening give
    // two.
    state = model.Snapshot();
    return state.fn.documents.back();
  }
  emu::TDeviceState state;
};

}  // namespace zel::tb
