/*
 * Looks up the fixed table of model variants by enum value, number or name, and lists the names
 * for help text.
 */
#include "emulator/model/variants/Variant.h"

#include "catalogue/RegisterFacts.h"

namespace zel::emu {
namespace {
// Each row gives variant, name, model id, description, then the fiscal memory, tax-password lock
// and SKNO flags, help line and FS table; pre-fn, belarus and tajikistan have fiscal memory, only
// pre-fn locks and only belarus has SKNO.
const TVariantDef kVariants[] = {
    {EVariant::Fn, "fn", 17, "ZELVOX-01F", false, false, false, "a register with a fiscal storage (default)", table::kFiscal},
    {EVariant::PreFn, "pre-fn", 6, "ZELVOX-01K", true, true, false,
     "an older register with fiscal memory and EKLZ; a wrong tax inspector's password locks it (mode 5) "
     "until the right one is given", table::kFiscal},
    {EVariant::Belarus, "belarus", 10, "ZELVOX-01BY", true, false, true,
     "a Belarus register: fiscal memory, long serial number and RNM, SKNO (model parameter 57)", table::kFiscal},
    {EVariant::Tajikistan, "tajikistan", 14, "ZELVOX-01TJ", true, false, false,
     "a Tajikistan register: fiscal memory and its RNM", table::kFiscal},
    {EVariant::FnTable25, "fn-table25", 18, "ZELVOX-02F", false, false, false,
     "a register with a fiscal storage whose FS requisites are table 25 (model parameter 72); its table 18 "
     "is an older copy the register no longer reads", 25},
};
}  // namespace

const TVariantDef& VariantDef(EVariant v) { return VariantDef(static_cast<int>(v)); }

// Any number not in the table falls back to the first row, the fn register, so callers always get
// a definition.
const TVariantDef& VariantDef(int v) {
  for (const auto& d : kVariants)
    if (static_cast<int>(d.Variant) == v) return d;
  return kVariants[0];
}

std::optional<EVariant> VariantByName(std::string_view name) {
  for (const auto& d : kVariants)
    if (name == d.Name) return d.Variant;
  return std::nullopt;
}

std::string VariantNames() {
  std::string out;
  for (const auto& d : kVariants) out += (out.empty() ? "" : ", ") + std::string(d.Name);
  return out;
}

}  // namespace zel::emu
