#pragma once
// Result bytes of the virtual register's answers: the catalogue's result codes.
#include "catalogue/RegisterFacts.h"

namespace zel::emu {

using EResult = zel::result::EResult;
using enum zel::result::EResult;

}  // namespace zel::emu
