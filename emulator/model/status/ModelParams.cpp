/*
 * Builds the numbered model parameter list for one identity. A base table of number and value
 * pairs, some taken from the identity (cash core, cutter, model id) and its table layout, is
 * overlaid by a second table drawn from the variant definition. Each parameter defined in
 * kModelParams then takes the last value listed for its number, or 0 when none is listed. The
 * result follows kModelParams' order and count.
 */
#include "emulator/model/status/ModelParams.h"

#include "catalogue/RegisterFacts.h"
#include "emulator/model/TableDefs.h"
#include "emulator/model/variants/Variant.h"

namespace zel::emu {

namespace {

// One parameter number paired with the value this model gives it.
struct TValue {
  int number;
  std::int64_t value;
};

}  // namespace

std::vector<TModelParam> ModelParams(const TIdentity& id) {
  using namespace ModelParam;
  // Values shared by every model; a number listed here may be replaced by variantValues, because
  // the lookup below keeps the last match.
  const TValue values[] = {
      {CapRecSensor, 1}, {CapRecOpticalSensor, 1}, {CapRecLeverSensor, 1}, {CapCoverSensor, 1},
      {CapTaxCalc, 1}, {TaxCalcField, 1}, {CapNonfiscalDocument, 1},
      {Font1Width, 48}, {Font2Width, 36}, {FirstDrawLine, 1},
      {CapCashCore, id.cashCore ? 1 : 0}, {InnDigitCount, 12}, {RnmDigitCount, 16},
      {GetModelID, id.modelId}, {CapCutterPresent, id.cutter ? 1 : 0}, {DefaultSysPassword, kSysAdmin},
      {LongRnmDigitCount, 20}, {LongSerialDigitCount, 20}, {CapInnLeadingZeros, 1}, {CapRnmLeadingZeros, 1},
      {CapAltProtocol, 1}, {CapWrapNonFiscalString, 1}, {CapWrapWithFontNonFiscapString, 1},
      {CapWrapFiscalString, 1}, {CapWrapWithFontFiscalString, 1}, {CapLastPrintResult, 1},
      {CapLoadBlockGraphics, 1}, {CapErrorDescription, 1}, {MaxCmdLength, 255}, {CapPrintFlagsGraphics, 1},
      {MaxLineWidth, 72},  // a dot line of the whole 576-dot head
      {CapFN, 1}, {FSTableNumber, TableLayoutOf(id).fsTable}, {OFDTableNumber, table::kOfd},
      {VendingTableNumber, VendingTable(id.cashCore)}, {WiredTableNumber, WiredTable(id.cashCore)},
      // the receipt presenter and its paper sensors
      {CapPresenter, 1}, {CapPresenterCommands, 1}, {CapPrsPaperInSensor, 1}, {CapPrsPaperOutSensor, 1},
  };
  // What the model variant changes.
  const TVariantDef& variant = VariantDef(id.variant);
  // Scanned after values, so these win: CapFN, 1 in the base table, becomes 0 when the variant has
  // fiscal memory.
  const TValue variantValues[] = {
      {CapFN, variant.FiscalMemory ? 0 : 1},
      {CapTaxPasswordLock, variant.TaxPasswordLock ? 1 : 0},
      {CapSKNO, variant.SKNO ? 1 : 0},
      {DefaultTaxPassword, 0},
  };
  std::vector<TModelParam> params;
  // One entry per definition, so numbers listed above but missing from kModelParams are dropped;
  // each definition scans both tables in full.
  for (const TModelParamDef& def : kModelParams) {
    std::int64_t value = 0;  // parameters not listed are off or 0
    for (const TValue& v : values)
      if (v.number == def.Number) value = v.value;
    for (const TValue& v : variantValues)
      if (v.number == def.Number) value = v.value;
    // isBool comes from the definition and later decides whether the value is sent as a boolean or
    // an integer.
    params.push_back({def.Number, def.Name, value, def.IsBool});
  }
  return params;
}

}  // namespace zel::emu
