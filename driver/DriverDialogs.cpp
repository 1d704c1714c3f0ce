/*
 * Keeps one process-wide dialogs pointer, set and read atomically across threads; it never owns
 * the object.
 */
#include "driver/DriverDialogs.h"

#include <atomic>

namespace zel {

namespace {
std::atomic<IDriverDialogs*> gDialogs{nullptr};
}

void SetDriverDialogs(IDriverDialogs* dialogs) { gDialogs = dialogs; }
IDriverDialogs* DriverDialogs() { return gDialogs; }

}  // namespace zel
