// The fiscal storage: every method is one catalogue command (catalogue/commands/Fn.cpp);
// a method that needs logic gets its handler here.
#include "driver/core/Handlers.h"

namespace zel {

void AddFnHandlers(THandlerList&) {}

}  // namespace zel
