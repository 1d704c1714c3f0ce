#pragma once
// Pieces the receipt pages share: code lists in combo boxes and amounts read from edits.
#include <span>
#include <string>

#include "fiscal/FNCodeTables.h"

class QComboBox;
class QLineEdit;

namespace zel::tb {

class TDriver;

// Summ1..Summ16 and TaxValue1..TaxValue12 of the driver by number.
void PutSumm(TDriver& d, int n, double value);
void PutTaxValue(TDriver& d, int n, double value);

// Fills the list with the translated texts, each item carrying its code; the first is selected.
void FillCodes(QComboBox* combo, std::span<const TCodeText> codes);
// The code of the selected item (0 when none is).
int SelectedCode(const QComboBox* combo);
// The edit's amount through GetSumm under the field name.
double SummOf(const QLineEdit* edit, const std::string& field);

}  // namespace zel::tb
