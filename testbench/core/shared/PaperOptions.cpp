/*
 * Keeps the six paper options' definitions in one static table, builds their check boxes onto a
 * page in two rows of three, and writes their checked states to the driver as "true" or "false"
 * text properties, in table order.
 */
#include "testbench/core/shared/PaperOptions.h"

#include <QCheckBox>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"

namespace zel::tb {

const std::array<TPaperOptionDef, kPaperOptionCount>& PaperOptionDefs() {
  static const std::array<TPaperOptionDef, kPaperOptionCount> kDefs = {{
      {"chbReceiptRibbon", "Чековая лента", "UseReceiptRibbon", true},
      {"chbJournalRibbon", "Контрольная лента", "UseJournalRibbon", true},
      {"chbSlipDocument", "ПД", "UseSlipDocument", true},
      {"chbCarryStrings", "Переносить строки", "CarryStrings", false},
      {"chbDelayedPrint", "Отложенная печать", "DelayedPrint", false},
      {"chbSlipCheck", "Слип-чек", "UseSlipCheck", false},
  }};
  return kDefs;
}

void TPaperOptions::Write(TDriver& driver, int count) const {
  // The count may be smaller, such as five for calls without the slip check, and is capped at the
  // table's six entries, so a count of 8 writes six.
  for (int i = 0; i < count && i < kPaperOptionCount; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    driver.SetPropertyText(PaperOptionDefs()[idx].Property, Boxes[idx]->isChecked() ? "true" : "false");
  }
}

TPaperOptions AddPaperOptions(TPageBuilder& b) {
  TPaperOptions o;
  b.Group("grpPaperOptions", QTr("Параметры печати"));
  b.Row();
  for (std::size_t i = 0; i < o.Boxes.size(); ++i) {
    const TPaperOptionDef& d = PaperOptionDefs()[i];
    if (i == 3) {  // two rows of three
      b.End();
      b.Row();
    }
    // Each box gets the table's name, translated caption and property, then the table's default
    // checked state.
    o.Boxes[i] = b.CheckBox(d.Name, QTr(d.Caption), d.Property);
    o.Boxes[i]->setChecked(d.Checked);
  }
  b.End();
  // The two End calls close the last row and then the group opened above.
  b.End();
  return o;
}

}  // namespace zel::tb
