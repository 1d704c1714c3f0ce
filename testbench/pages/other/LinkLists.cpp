/*
 * Builds the combo contents the link pages share and maps combo indexes to driver values. The
 * position of a speed in kSpeeds is the driver's speed index.
 */
#include "testbench/pages/other/LinkLists.h"

#include <QComboBox>
#include <array>

#include "qtkit/QtText.h"

namespace zel::tb {

namespace {
constexpr std::array kSpeeds{2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
}

void SelectItem(QComboBox* combo, std::int64_t index) {
  // A negative or too large index leaves the combo's current choice unchanged.
  if (index >= 0 && index < combo->count()) combo->setCurrentIndex(static_cast<int>(index));
}

QStringList PortItems() {
  QStringList items;
  items.reserve(256);
  for (int i = 1; i <= 256; ++i) items << QString("COM%1").arg(i);
  return items;
}

QStringList SpeedItems() {
  QStringList items;
  for (int s : kSpeeds) items << QString::number(s);
  return items;
}

int SpeedOfIndex(int index) {
  // For example, index 2 gives 9600, and index 10 gives 0.
  return index >= 0 && index < static_cast<int>(kSpeeds.size()) ? kSpeeds[static_cast<std::size_t>(index)] : 0;
}

QStringList InterfaceItems() {
  QStringList items;
  for (const TInterfaceDef& i : kInterfaces) items << QTr(i.Caption);
  return items;
}

}  // namespace zel::tb
