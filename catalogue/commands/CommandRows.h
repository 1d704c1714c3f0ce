#pragma once
// For the files of catalogue/commands/: each appends the rows of one area to
// the command list (Commands.cpp keeps the order of the areas). Field helpers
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

// One per file of catalogue/commands/.
void AddStatusRows(TRows& c);
void AddPrintingRows(TRows& c);
void AddRegisterRows(TRows& c);
void AddTableRows(TRows& c);
void AddClockRows(TRows& c);
void AddReceiptRows(TRows& c);
void AddFnRows(TRows& c);
void AddDumpRows(TRows& c);
void AddDocumentRows(TRows& c);
void AddMarkingRows(TRows& c);  // marking codes
// service, fiscal memory, tax inspector, EKLZ and SKNO
void AddServiceRows(TRows& c);
// graphics and barcodes
void AddGraphicsRows(TRows& c);
// reports, the Z report buffer, wares, loader
void AddReportRows(TRows& c);
void AddFnDocumentRows(TRows& c);  // fndocs: documents as TLV

}  // namespace zel::rows
