#pragma once
// The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config,
// else the working folder. Settings, keys and lists of the programs live
// below it (in "Veltrona/...").
#include <string>

namespace zel {

std::string UserConfigDir();

}  // namespace zel
