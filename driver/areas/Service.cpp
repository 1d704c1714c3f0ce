// Service: every method is one catalogue command (catalogue/commands/Service.cpp);
// a method that needs logic gets its handler here.
#include "driver/core/Handlers.h"

namespace zel {

void AddServiceHandlers(THandlerList&) {}

}  // namespace zel
