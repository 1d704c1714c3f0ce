#pragma once
// The safety questions of the firmware page as plain functions of what was
// read from the register. Something that could not be read (a device error)
// counts as the risky case, so no question is ever skipped for it.
#include <optional>
#include <string>
#include <vector>

namespace zel::tb {

// The FN takes firmware for format 1.2: its software version holds "fn 1.2"
// or "fn_v_1_2" (exact case).
bool IsFn12Compatible(const std::string& fnSoftVersion);

// nullopt: the read failed with a device error.
struct TUpdateFacts {
  std::optional<int> Interface;         // PortNumber of the status
  std::optional<int> Table14;           // table 14, row 1, field 1 (asked on interface 3 only)
  std::optional<std::string> FnVersion;  // FNSoftVersion
  std::optional<int> Mode;              // ECRMode
};

inline constexpr int kShiftClosedMode = 4;

// The three steps of "Начать обновление прошивки": the link (Q1, Q2 or Q3,
// or none), the FN (Q4) and the shift (Q5).
std::optional<int> LinkQuestion(std::optional<int> interface, std::optional<int> table14);
bool AskFnQuestion(const std::optional<std::string>& fnVersion);
bool AskShiftQuestion(std::optional<int> mode);
// Question numbers (1..5) of the three steps, in order.
std::vector<int> UpdateQuestions(const TUpdateFacts& facts);

struct TComplexPlan {
  std::vector<int> Questions;  // asked in order; Cancel ends it
  bool ShiftOpen = false;      // a known open shift: "Смена не закрыта. Закройте смену!" and the end
};
// "Комплексное обновление": the FN question, then the shift.
TComplexPlan ComplexUpdatePlan(const TUpdateFacts& facts);

// The texts of the questions, line by line (message ids); joined with CR LF.
const std::vector<const char*>& QuestionLines(int question);

}  // namespace zel::tb
