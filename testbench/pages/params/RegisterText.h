#pragma once
// What the register and device-parameter pages compute: register list lines,
// operation register pair totals, the quantity registers among the extended
// cash registers and the minimisation flags of table 17 field 28.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zel::tb {

// The 32-bit total of an operation register pair: the second register's low
// 16 bits above the first's, read as a signed number.
std::int32_t PairTotal(std::int64_t first, std::int64_t second);
// Operation registers whose line carries the pair total (the second of a pair),
// and those that start a pair; they depend on whether the model has an FN.
bool IsPairFirst(int number, bool capFN);
bool IsPairSecond(int number, bool capFN);

// Extended cash registers that count (shown as whole numbers).
bool IsQuantityRegister(int number);

// A register list: the caption block and a register's line " %3d.%-Ns : %s".
QStringList RegisterCaption(const QString& caption);
QString RegisterLine(int number, const QString& name, int nameWidth, const QString& value);

// The minimisation flags: bit number and the check box caption (message id).
struct TMinimizeFlag {
  int Bit;
  const char* Caption;
};
const std::vector<TMinimizeFlag>& MinimizeFlags();
// The value of the checked bits, and whether a bit is set in a value.
std::int64_t MinimizeValue(const std::vector<int>& checkedBits);
bool MinimizeBit(std::int64_t value, int bit);

}  // namespace zel::tb
