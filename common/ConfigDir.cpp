/*
 * Chooses the configuration folder from the environment, treating a set but empty variable as
 * absent.
 */
#include "common/ConfigDir.h"

#include <cstdlib>

namespace zel {

std::string UserConfigDir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
  return ".";
}

}  // namespace zel
