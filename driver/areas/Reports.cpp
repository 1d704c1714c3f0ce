// Reports and registers: every method is one catalogue command
// (catalogue/commands/Reports.cpp); a method that needs logic gets its handler here.
#include "driver/core/Handlers.h"

namespace zel {

void AddReportsHandlers(THandlerList&) {}

}  // namespace zel
