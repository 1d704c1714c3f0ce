#pragma once
// Closing a receipt (ReceiptClose.cpp) is the one place where a receipt or a
// correction receipt becomes an FN document: it numbers and signs the
// document, moves the non-resettable sums, runs the close hooks of the areas
// that react to a closed receipt and prints it.
#include <cstdint>

#include "emulator/model/DeviceState.h"
#include "emulator/model/FieldValues.h"

namespace zel::emu {

class TOpContext;

TFnDocument& CloseReceipt(TOpContext& c, TReceiptContent content, int documentType);
// The closing commands: Summ1..Summ16 paid, RoundingSumm, TaxValue1..TaxValue<taxRates>.
std::uint8_t CloseWithPayments(TOpContext& c, const TFieldValues& in, TFieldValues& out, int taxRates);
// A correction receipt built in one step from `sums` Summ fields (Corrections.cpp).
std::uint8_t BuildCorrection(TOpContext& c, const TFieldValues& in, TFieldValues& out, int sums);
// A receipt on the tape with the requisites the mask of table 17 field 12
// selects, or its copy (ReceiptPrint.cpp).
void PrintReceipt(TOpContext& c, const TFnDocument& doc, bool copy);

// The close hooks, each defined by its area; they run with the lock held,
// after the document is stored and before it is printed.
void UpdateWareRegisters(TOpContext& c, const TFnDocument& doc);   // department and operation registers (reports/)
void MakeSaleNotification(TOpContext& c, const TFnDocument& doc);  // the codes sold (marking/)

}  // namespace zel::emu
