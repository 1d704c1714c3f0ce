#pragma once
// The network pages on the register: current settings read from its tables, and
// the operator's settings written there (all checked before the first write).
#include "wizard/flow/core/NetSettings.h"
#include "wizard/flow/registration/DeviceTables.h"

namespace zel::wiz {

// The network cells by their real table numbers: the wired table a cash-core
// register names may carry a number the logical table mapping would move
// (24 would become the machine-number table). Failures raise the DriverCheck text.
class TNetCells {
 public:
  explicit TNetCells(TDeviceTables& dev) : FDev(dev) {}
  std::int64_t ReadInt(int table, int field);
  std::string ReadStr(int table, int field);
  // Writes the decimal text when the register declares the field as text.
  void WriteInt(int table, int field, std::int64_t value);
  void WriteStr(int table, int field, const std::string& value);

 private:
  void Select(int table, int field);
  TDeviceTables& FDev;
};

// The table of the register's wired interface: 16, or on a cash-core register the
// table its model parameter names. Throws EWizardError when a cash-core register
// names none (its table 16 holds the machine number and must not be written).
int WiredTableOf(TDeviceTables& dev);

// The settings the page of this kind shows (port and addresses as text). Disconnects.
TNetSettings ReadNetSettings(TDeviceTables& dev, ENetKind kind);

// Validates s (throws std::runtime_error, nothing written), writes every cell of
// NetWritePlan in order, disconnects, and returns where the check must look.
TCheckTarget ApplyNetSettings(TDeviceTables& dev, const TNetSettings& s);

// The information text shown after writing: the operator restarts the register now.
std::string NetSettingsWrittenText(ENetKind kind);

}  // namespace zel::wiz
