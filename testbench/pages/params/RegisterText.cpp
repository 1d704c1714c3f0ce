/*
 * Helpers for the register and parameter pages that touch neither the driver nor any widget. They
 * format register list lines and test register numbers against fixed constant tables. They also
 * join an operation register pair into one 32-bit total and hold the minimisation flag list with
 * its bit arithmetic.
 */
#include "testbench/pages/params/RegisterText.h"

#include <algorithm>
#include <iterator>

namespace zel::tb {

std::int32_t PairTotal(std::int64_t first, std::int64_t second) {
  // Only the low 16 bits of each input count. For example, first = 5 and second = 1 give
  // 0x00010005 = 65541, and both 0xFFFF give -1 after the signed cast.
  const std::uint32_t total =
      (static_cast<std::uint32_t>(second & 0xFFFF) << 16) | static_cast<std::uint32_t>(first & 0xFFFF);
  return static_cast<std::int32_t>(total);
}

namespace {
struct TPair {
  int First, Second;
};
// The pairs differ by model: with an FN the later pairs start at 196 and 198, without one at 195
// and 197. So register 196 starts a pair with an FN and ends one without.
constexpr TPair kPairsFN[] = {{185, 186}, {196, 197}, {198, 199}};
constexpr TPair kPairsNoFN[] = {{185, 186}, {195, 196}, {197, 198}};

template <class F>
bool AnyPair(bool capFN, F&& f) {
  if (capFN) return std::any_of(std::begin(kPairsFN), std::end(kPairsFN), f);
  return std::any_of(std::begin(kPairsNoFN), std::end(kPairsNoFN), f);
}

constexpr int kQuantityRegisters[] = {4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285,
                                      4287, 4289, 4291, 4292, 4293, 4306, 4319, 4332, 4345,
                                      4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361};
}  // namespace

bool IsPairFirst(int number, bool capFN) {
  return AnyPair(capFN, [number](const TPair& p) { return p.First == number; });
}

bool IsPairSecond(int number, bool capFN) {
  return AnyPair(capFN, [number](const TPair& p) { return p.Second == number; });
}

bool IsQuantityRegister(int number) {
  return std::find(std::begin(kQuantityRegisters), std::end(kQuantityRegisters), number) !=
         std::end(kQuantityRegisters);
}

// Three lines: an empty one, the caption, and a rule of 54 dashes after one space.
QStringList RegisterCaption(const QString& caption) { return {QString(), caption, " " + QString(54, '-')}; }

QString RegisterLine(int number, const QString& name, int nameWidth, const QString& value) {
  // The number is right-aligned in three characters, e.g. 7 gives "   7.", and the name is padded
  // to nameWidth. Longer names are not cut.
  return QString(" %1.").arg(number, 3) + name.leftJustified(nameWidth) + " : " + value;
}

const std::vector<TMinimizeFlag>& MinimizeFlags() {
  // A function-local static, so the list is built once on the first call. Bits 6..9 have no entry.
  static const std::vector<TMinimizeFlag> kFlags = {
      {0, "Не формировать тег 1048  \"Наименование пользователя\""},
      {1, "Не формировать тег 1018 \"ИНН пользователя\""},
      {2, "Не формировать тег 1009 \"Адрес расчетов\""},
      {3, "Не формировать тег 1187 \"Место расчетов\""},
      {4, "Не формировать тег 1200 \"Сумма НДС за предмет расчета\""},
      {5, "Не формировать автоматически тег 1212 \"Признак предмета расчета\" (только для ФФД 1.05)"},
      {10, "Не формировать тег 1199 \"Ставка НДС\""},
      {11, "Не формировать тег 1060 \"Адрес сайта ФНС\""},
      {12, "Формировать тег 1200 \"Сумма НДС за предмет расчета\""},
  };
  return kFlags;
}

std::int64_t MinimizeValue(const std::vector<int>& checkedBits) {
  std::int64_t value = 0;
  for (int bit : checkedBits) value |= std::int64_t{1} << bit;
  return value;
}

// For example, value 2049 gives true for bit 11 and false for bit 1.
bool MinimizeBit(std::int64_t value, int bit) { return (value >> bit) & 1; }

}  // namespace zel::tb
