/*
 * Fills combo boxes with translated code texts that carry their codes as item data, reads the
 * chosen code back, and parses a sum field through the shared amount parser.
 */
#include "testbench/fiscal/receipts/ReceiptControls.h"

#include <QComboBox>
#include <QLineEdit>

#include "fiscal/Amount.h"
#include "qtkit/QtText.h"

namespace zel::tb {

void FillCodes(QComboBox* combo, std::span<const TCodeText> codes) {
  combo->clear();
  for (const TCodeText& c : codes) combo->addItem(QTr(c.Text), static_cast<qlonglong>(c.Code));
  // The first item is selected after filling; an empty list leaves the index at -1.
  combo->setCurrentIndex(0);
}

int SelectedCode(const QComboBox* combo) {
  // No selection (index -1) gives code 0.
  return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

double SummOf(const QLineEdit* edit, const std::string& field) { return GetSumm(edit->text().toStdString(), field); }

}  // namespace zel::tb
