// Older models and tax units: every method is one catalogue command
// (catalogue/commands/Variants.cpp); a method that needs logic gets its handler here.
#include "driver/core/Handlers.h"

namespace zel {

void AddVariantsHandlers(THandlerList&) {}

}  // namespace zel
