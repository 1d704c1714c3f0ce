#pragma once
// The models the virtual register can be, chosen at start: today's register
// with a fiscal storage, an older one with fiscal memory and EKLZ, a Belarus
// model with its tax control unit (SKNO), a Tajikistan model, and a register
// with a fiscal storage that keeps its FS requisites in a table of its own.
#include <optional>
#include <string>
#include <string_view>

namespace zel::emu {

enum class EVariant : int { Fn = 0, PreFn = 1, Belarus = 2, Tajikistan = 3, FnTable25 = 4 };

struct TVariantDef {
  EVariant Variant;
  const char* Name;         // as zelvox-emu --variant takes it
  int ModelId;
  const char* Description;  // UDescription
  bool FiscalMemory;        // fiscal memory instead of a fiscal storage (CapFN false)
  bool TaxPasswordLock;     // a wrong tax inspector's password locks it (mode 5)
  bool SKNO;                // Belarus tax control unit
  const char* Help;         // one line for --help
  int FsTable;              // the table of the FS requisites (model parameter 72)
};

const TVariantDef& VariantDef(EVariant v);
const TVariantDef& VariantDef(int v);  // an unknown number is the FN register
std::optional<EVariant> VariantByName(std::string_view name);
// "fn, pre-fn, belarus, tajikistan, fn-table25"
std::string VariantNames();

}  // namespace zel::emu
