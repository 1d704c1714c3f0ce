#pragma once
// The fiscal storage's own switch, and what its operations share with the
// other areas: a stored document as answer fields, and the storage's
// replacement by the operator.
#include <string>

#include "emulator/model/DeviceState.h"
#include "emulator/model/FieldValues.h"

namespace zel::emu {

class TOpContext;

struct TFnModel {
  // FNGetOSUSupportStatus answers this result (51 or 55: the firmware lacks
  // the modes) instead of its status; 0 answers normally.
  int osuAnswer = 0;
};

// A stored document's number, fiscal sign, date and time.
void DocumentOut(const TFnDocument& d, TFieldValues& out);
// The same with the requisites of a registration.
void FiscalizationOut(const TFnDocument& d, TFieldValues& out);

// A fresh storage with this serial (up to 16 digits) goes in; the register
// keeps its tables. False, and nothing changes, for a bad serial.
bool ReplaceFn(TOpContext& c, const std::string& serial);

}  // namespace zel::emu
