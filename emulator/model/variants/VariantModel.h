#pragma once
// What the model variants add to the register's work: whether it has fiscal
// memory, the tax inspector's password and the lock a wrong one sets on the
// models that have it (mode 5, where only the status and the tax inspector's
// commands answer), the totals a closed shift leaves in the fiscal memory,
// and the variant's part of the full status.
#include <cstdint>

#include "emulator/model/FieldValues.h"

namespace zel::emu {

class TOpContext;

bool HasFiscalMemory(const TOpContext& c);
// kOk when Password is the tax inspector's (which lifts a lock); otherwise
// kWrongPassword, and a lock on models that have one.
std::uint8_t CheckTaxPassword(TOpContext& c, const TFieldValues& in);
// True while a lock refuses this operation.
bool TaxLockRefuses(const TOpContext& c, const char* operation);
// A shift closed on a registered model leaves its totals in the fiscal memory.
void KeepShiftTotals(TOpContext& c);
void VariantStatus(const TOpContext& c, TFieldValues& out);

}  // namespace zel::emu
