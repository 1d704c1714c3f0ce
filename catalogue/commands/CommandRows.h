#pragma once
// For the files of catalogue/commands/: each appends the rows of one area to
// the command list, in the order of catalogue/Areas.def. Field helpers
// by codec: U(name, size), Txt(name, size), TxtEnd(name), ...
#include <vector>

#include "catalogue/Commands.h"

namespace zel::rows {

using TRows = std::vector<TCommandDef>;

inline TFieldDef U(const char* name, std::uint8_t size) { return {name, TCodec::UInt, size}; }
inline TFieldDef Txt(const char* name, std::uint8_t size) { return {name, TCodec::Text, size}; }
inline TFieldDef TxtEnd(const char* name) { return {name, TCodec::TextToEnd, 0}; }
inline TFieldDef Raw(const char* name) { return {name, TCodec::BytesToEnd, 0}; }
inline TFieldDef Amount(const char* name) { return {name, TCodec::Amount, 0}; }
inline TFieldDef D(const char* name) { return {name, TCodec::Date, 0}; }
inline TFieldDef T(const char* name) { return {name, TCodec::Time, 0}; }
inline TFieldDef Milli(const char* name, std::uint8_t size) { return {name, TCodec::Milli, size}; }
inline TFieldDef Var(const char* name) { return {name, TCodec::Variant, 0}; }

inline const TFieldDef kPwd = U("Password", 4);
inline const TFieldDef kOp = U("OperatorNumber", 1);

// One per area of catalogue/Areas.def, each in catalogue/commands/<Area>.cpp.
#define ZEL_AREA(id, folder, summary) void Add##id##Rows(TRows& c);
#include "catalogue/Areas.def"
#undef ZEL_AREA

}  // namespace zel::rows
