/*
 * Scans `systemctl show` output for its LoadState and ActiveState keys and maps the pair to an
 * EServiceState.
 */
#include "testbench/fn/ServiceState.h"

#include <string>

#include "common/Text.h"

namespace zel {

EServiceState ServiceStateOf(std::string_view showOutput) {
  std::string load, active;
  for (const std::string& raw : SplitLines(showOutput)) {
    const std::string line = Trim(raw);
    // Lines are trimmed first, so indentation does not hide a key; a repeated key keeps its last
    // value.
    if (line.rfind("LoadState=", 0) == 0) load = line.substr(10);
    if (line.rfind("ActiveState=", 0) == 0) active = line.substr(12);
  }
  if (load.empty() || load == "not-found") return EServiceState::NotInstalled;
  return active == "active" ? EServiceState::Running : EServiceState::Stopped;
}

}  // namespace zel
