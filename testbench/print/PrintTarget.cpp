/*
 * Adds a row of three check boxes bound to the driver's ribbon and slip properties and returns
 * them. Only the receipt tape is checked to start.
 */
#include "testbench/print/PrintTarget.h"

#include <QCheckBox>

#include "testbench/core/PageBuilder.h"
#include "qtkit/QtText.h"

namespace zel::tb {

TPrintTarget AddPrintTarget(TPageBuilder& b) {
  // The braces value-initialise the three pointers to null until the builder fills them.
  TPrintTarget t{};
  b.Row();
  t.ReceiptRibbon = b.CheckBox("chbReceiptRibbon", QTr("Чековая лента"), "UseReceiptRibbon");
  t.JournalRibbon = b.CheckBox("chbJournalRibbon", QTr("Контрольная лента"), "UseJournalRibbon");
  t.SlipDocument = b.CheckBox("chbSlipDocument", QTr("Подкладной документ"), "UseSlipDocument");
  b.End();
  t.ReceiptRibbon->setChecked(true);
  return t;
}

}  // namespace zel::tb
