#pragma once
// Pieces the receipt pages share: the driver's numbered sums and code lists in combo boxes.
#include <span>

#include "fiscal/FNCodeTables.h"

class QComboBox;

namespace zel::tb {

class TDriver;

// Summ1..Summ16 and TaxValue1..TaxValue12 of the driver by number.
void PutSumm(TDriver& d, int n, double value);
void PutTaxValue(TDriver& d, int n, double value);

// Fills the list with the translated texts, each item carrying its code; the first is selected.
void FillCodes(QComboBox* combo, std::span<const TCodeText> codes);
// The code of the selected item (0 when none is).
int SelectedCode(const QComboBox* combo);

}  // namespace zel::tb
