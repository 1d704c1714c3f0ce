#pragma once
// The virtual register's operations, one row per driver method it serves.
// Each area of catalogue/Areas.def keeps its rows and their operations in
// emulator/model/<folder>/<Id>Ops.cpp and adds them with its Add<Id>Ops; the
// table collects every area's rows, so a new command of an area touches only
// that area's files.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/Areas.h"
#include "emulator/model/FieldValues.h"

namespace zel::emu {

class TOpContext;

// An operation: request fields in, answer fields out, the answer's result byte back.
using TOp = std::uint8_t (*)(TOpContext& c, const TFieldValues& in, TFieldValues& out);

// The password an operation takes (field Password). The table checks it before
// the operation runs; a refused one answers kWrongPassword.
enum class EPassword {
  None,      // any, or the operation checks its own
  Operator,  // any operator's
  Admin,     // the system administrator's
};

struct TOpRow {
  const char* name;                      // the driver method it serves
  TOp op;
  EPassword password = EPassword::None;
  bool busyExempt = false;               // answers even while the printer is busy
  EArea area = EArea::Count;             // set when the rows are collected
};
using TOpRows = std::vector<TOpRow>;

inline constexpr bool kBusyExempt = true;

#define ZEL_AREA(id, folder, summary) void Add##id##Ops(TOpRows& rows);
#include "catalogue/Areas.def"
#undef ZEL_AREA

// Every area's rows, in the order of catalogue/Areas.def.
const TOpRows& OpRows();
// nullptr for a name no area serves.
const TOpRow* FindOp(const std::string& name);

}  // namespace zel::emu
