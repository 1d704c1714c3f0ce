#pragma once
// The command catalogue and the result codes as Lua tables for the Wireshark
// dissector (capture/zelvox.lua.in takes them where it says @TABLES@).
#include <string>

namespace zel {

// Result and mode texts: the English of the libraries' catalogue (LibTr) when
// it has them, the Russian message ids beside them; the language must be English.
std::string DissectorTables();

// The template with @TABLES@ and @VERSION@ filled in.
std::string FillDissectorTemplate(const std::string& luaTemplate, const std::string& tables);

}  // namespace zel
