/*
 * Turns a nonzero driver result code into an EDriverCheck carrying "code, description" text.
 */
#include "wizard/device/search/DriverCheck.h"

#include "common/Translate.h"
#include "driver/Zelvox.h"

namespace zel::wiz {

std::string DriverErrorText(int code, const std::string& description) {
  return Tr("Ошибка ") + std::to_string(code) + ", " + description;
}

void DriverCheck(const TZelvox& driver, int resultCode) {
  if (resultCode == 0) return;
  // The description is read from the driver at throw time, so it must still describe this call.
  throw EDriverCheck(resultCode, DriverErrorText(resultCode, driver.get_ResultCodeDescription()));
}

}  // namespace zel::wiz
