/*
 * Decides which firmware-update safety questions to ask from the facts read from the register,
 * treating any fact that could not be read as the risky case. UpdateQuestions combines the link,
 * FN and shift steps. ComplexUpdatePlan uses only the FN and shift steps, and turns a shift known
 * to be open into a stop rather than a question. QuestionLines gives each question number its
 * text.
 */
#include "testbench/pages/service/UpdatePlan.h"

namespace zel::tb {

namespace {
constexpr int kSerialInterface = 0;
constexpr int kUsbInterface = 3;
}  // namespace

bool IsFn12Compatible(const std::string& v) {
  // A plain substring search that is case-sensitive, so "FN 1.2" does not match.
  return v.find("fn 1.2") != std::string::npos || v.find("fn_v_1_2") != std::string::npos;
}

std::optional<int> LinkQuestion(std::optional<int> interface, std::optional<int> table14) {
  // An unread or serial interface gives Q1. USB gives Q2 unless table 14 was read as 0, which
  // gives Q3; for example, interface 3 with table14 0 gives 3. Any other interface gives no link
  // question.
  if (!interface || *interface == kSerialInterface) return 1;
  if (*interface == kUsbInterface) return !table14 || *table14 != 0 ? 2 : 3;
  return std::nullopt;
}

bool AskFnQuestion(const std::optional<std::string>& fnVersion) { return !fnVersion || !IsFn12Compatible(*fnVersion); }

// An unread mode asks the question; only a mode equal to kShiftClosedMode skips it.
bool AskShiftQuestion(std::optional<int> mode) { return !mode || *mode != kShiftClosedMode; }

std::vector<int> UpdateQuestions(const TUpdateFacts& f) {
  std::vector<int> q;
  if (const auto link = LinkQuestion(f.Interface, f.Table14)) q.push_back(*link);
  if (AskFnQuestion(f.FnVersion)) q.push_back(4);
  if (AskShiftQuestion(f.Mode)) q.push_back(5);
  return q;
}

TComplexPlan ComplexUpdatePlan(const TUpdateFacts& f) {
  TComplexPlan plan;
  if (AskFnQuestion(f.FnVersion)) plan.Questions.push_back(4);
  // Unlike AskShiftQuestion, a mode that was read and is not closed sets ShiftOpen instead of
  // adding Q5. Only an unread mode adds Q5.
  if (!f.Mode)
    plan.Questions.push_back(5);
  else if (*f.Mode != kShiftClosedMode)
    plan.ShiftOpen = true;
  return plan;
}

const std::vector<const char*>& QuestionLines(int question) {
  static const std::vector<std::vector<const char*>> kLines = {
      {"Данный тип подключения не поддерживает прошивку по dfu.", "Выберите xmodem или подключите аппарат по USB.",
       "Все равно продолжить?"},
      {"Данный тип подключения не поддерживает прошивку по dfu.", "Следует подключиться к УМ напрямую по MicroUSB",
       "или установите карту памяти", "и прошейте через меню \"10. Сервис - SD-Карта\".", "Все равно продолжить?"},
      {"Данный тип подключения не поддерживает прошивку по dfu.", "Прошейте через меню \"10. Сервис - SD-Карта",
       "или подключите напрямую к УМ кабель MicroUSB", "Все равно продолжить?"},
      {"Установленная в ККТ версия ФН скорее всего", "несовместима c прошивкой для ФФД 1.2.",
       "Если вы пытаетесь установить прошивку ", "для ФФД 1.2, то это может привести к ", "блокировке ККТ.",
       "Вы уверены, что хотите продолжить?"},
      {"Смена не закрыта. Продолжить?"},
  };
  // Question numbers start at 1. at() throws std::out_of_range for any number outside 1..5.
  return kLines.at(static_cast<std::size_t>(question - 1));
}

}  // namespace zel::tb
