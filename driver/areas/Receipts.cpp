// Receipt methods with logic; the others are single device commands (catalogue
// rows). The tags a receipt carries are sent by the methods of ReceiptsTags.cpp.
#include <chrono>
#include <thread>

#include "catalogue/StatusRec.h"
#include "common/Text.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"

namespace zel {

void AddReceiptsTagsHandlers(THandlerList& list);  // ReceiptsTags.cpp

namespace {

constexpr auto kWaitPause = std::chrono::milliseconds(100);

// A position: with DivisionalQuantity the quantity is Numerator / Denominator
// (decimal texts), otherwise Quantity and both fraction fields go as 0.
int DoFNOperation(TDriverCore& core) {
  const TPropertyStore& p = core.Props();
  TFieldMap fraction{{"Numerator", std::int64_t{0}}, {"Denominator", std::int64_t{0}}};
  if (p.GetBool(TPropId::DivisionalQuantity)) {
    const std::pair<const char*, TPropId> parts[] = {{"Numerator", TPropId::Numerator},
                                                     {"Denominator", TPropId::Denominator}};
    for (auto [name, id] : parts) {
      const std::optional<std::int64_t> v = ParseInt(Trim(p.GetText(id)));
      if (!v || *v <= 0 || *v > 0xFFFFFFFFLL) RaiseCode(kBadValue, name);
      fraction[name] = *v;
    }
  }
  return core.Run("FNOperation", fraction);
}

// Polls the mode until no receipt is open, within ConnectionTimeout (30 s when not set).
int DoWaitForCheckClose(TDriverCore& core) {
  const std::int64_t limit = core.Props().GetInt(TPropId::ConnectionTimeout);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit > 0 ? limit : 30000);
  while (true) {
    if (const int error = core.Run("GetShortECRStatus")) return error;
    if (core.Props().GetInt(TPropId::ECRMode) != kModeReceiptOpen) return 0;
    if (std::chrono::steady_clock::now() >= deadline) RaiseCode(kReceiptWaitTimeout, "");
    std::this_thread::sleep_for(kWaitPause);
  }
}

}  // namespace

void AddReceiptsHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::FNOperation, DoFNOperation},
      {TMethodId::WaitForCheckClose, DoWaitForCheckClose},
  });
  AddReceiptsTagsHandlers(list);
}

}  // namespace zel
