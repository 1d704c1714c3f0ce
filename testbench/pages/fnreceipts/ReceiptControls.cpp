/*
 * Helpers the receipt pages share: putting numbered amounts on the driver, filling code combos and
 * reading amounts from edits.
 */
#include "testbench/pages/fnreceipts/ReceiptControls.h"

#include <QComboBox>
#include <QLineEdit>

#include "fiscal/Amount.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"

namespace zel::tb {
namespace {

using TPut = void (*)(TDriver&, double);
#define ZEL_PUT(name) [](TDriver& d, double v) { d.put_##name(v); }
// Holds one setter per numbered driver property, so a run-time number picks the property.
constexpr TPut kSumms[16] = {ZEL_PUT(Summ1),  ZEL_PUT(Summ2),  ZEL_PUT(Summ3),  ZEL_PUT(Summ4),
                             ZEL_PUT(Summ5),  ZEL_PUT(Summ6),  ZEL_PUT(Summ7),  ZEL_PUT(Summ8),
                             ZEL_PUT(Summ9),  ZEL_PUT(Summ10), ZEL_PUT(Summ11), ZEL_PUT(Summ12),
                             ZEL_PUT(Summ13), ZEL_PUT(Summ14), ZEL_PUT(Summ15), ZEL_PUT(Summ16)};
constexpr TPut kTaxValues[12] = {ZEL_PUT(TaxValue1), ZEL_PUT(TaxValue2),  ZEL_PUT(TaxValue3),  ZEL_PUT(TaxValue4),
                                 ZEL_PUT(TaxValue5), ZEL_PUT(TaxValue6),  ZEL_PUT(TaxValue7),  ZEL_PUT(TaxValue8),
                                 ZEL_PUT(TaxValue9), ZEL_PUT(TaxValue10), ZEL_PUT(TaxValue11), ZEL_PUT(TaxValue12)};
#undef ZEL_PUT

}  // namespace

// n is 1-based: PutSumm(d, 3, v) calls kSumms[2], which is put_Summ3.
void PutSumm(TDriver& d, int n, double value) { kSumms[n - 1](d, value); }
void PutTaxValue(TDriver& d, int n, double value) { kTaxValues[n - 1](d, value); }

void FillCodes(QComboBox* combo, std::span<const TCodeText> codes) {
  combo->clear();
  for (const TCodeText& c : codes) combo->addItem(QTr(c.Text), static_cast<qlonglong>(c.Code));
  combo->setCurrentIndex(0);
}

int SelectedCode(const QComboBox* combo) {
  // Reads the code that FillCodes stored as item data; with no selection it returns 0.
  return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

double SummOf(const QLineEdit* edit, const std::string& field) { return GetSumm(edit->text().toStdString(), field); }

}  // namespace zel::tb
