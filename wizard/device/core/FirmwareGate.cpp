/*
 * Fills the translated refusal text with the firmware date.
 */
#include "wizard/device/core/FirmwareGate.h"

#include "common/Translate.h"

namespace zel::wiz {

std::string FirmwareOutdatedText(const std::string& dateText) {
  const std::string format = Tr("Прошивка ККТ устарела (%s).\r\n Требуется обновить прошивку");
  std::string result = format;
  // Only the first "%s" is replaced; without one, the date is left out.
  if (const std::size_t at = result.find("%s"); at != std::string::npos) result.replace(at, 2, dateText);
  return result;
}

}  // namespace zel::wiz
