#pragma once
// The state of a systemd unit from the "Key=value" lines of `systemctl show`.
#include <string_view>

namespace zel {

enum class EServiceState { NotInstalled, Running, Stopped };

// A unit that is not found, or output without its LoadState, is not
// installed; ActiveState "active" runs; any other state is stopped.
EServiceState ServiceStateOf(std::string_view showOutput);

}  // namespace zel
