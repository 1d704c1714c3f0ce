// Receipt methods with logic; the others are single device commands (catalogue rows).
#include "common/Text.h"
#include "driver/Zelvox.h"
#include "driver/ZelvoxInternal.h"

namespace zel {

// A position: with DivisionalQuantity the quantity is Numerator / Denominator
// (decimal texts), otherwise Quantity and both fraction fields go as 0.
int TZelvox::DoFNOperation() {
  TFieldMap fraction{{"Numerator", std::int64_t{0}}, {"Denominator", std::int64_t{0}}};
  if (FProps.GetBool(TPropId::DivisionalQuantity)) {
    const std::pair<const char*, TPropId> parts[] = {{"Numerator", TPropId::Numerator},
                                                     {"Denominator", TPropId::Denominator}};
    for (auto [name, id] : parts) {
      const std::optional<std::int64_t> v = ParseInt(Trim(FProps.GetText(id)));
      if (!v || *v <= 0 || *v > 0xFFFFFFFFLL) RaiseCode(kBadValue, name);
      fraction[name] = *v;
    }
  }
  return Run("FNOperation", fraction);
}

void TZelvox::AddReceiptHandlers(THandlerRows& rows) {
  rows.insert(rows.end(), {
      {TMethodId::FNOperation, &TZelvox::DoFNOperation},
  });
}

}  // namespace zel
