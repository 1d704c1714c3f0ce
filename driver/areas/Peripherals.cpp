// Peripheral methods with logic: the token. The presenter, the IBM printer,
// the drawer and the screen are catalogue rows.
#include <iomanip>
#include <random>
#include <sstream>

#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"

namespace zel {

namespace {

constexpr int kTokenBytes = 16;

// Token: the register's serial number, "-" and 32 hexadecimal digits of
// random; a failed call leaves it empty.
int DoGenerateMonoToken(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  p.SetText(TPropId::Token, "");
  const TFieldMap serial = core.Query("ReadSerialNumber");
  const auto it = serial.find("SerialNumber");
  const std::string number = it == serial.end() ? std::string() : std::get<std::string>(it->second);
  if (number.empty()) RaiseCode(kBadValue, "SerialNumber");
  std::random_device random;
  std::ostringstream token;
  token << number << '-' << std::hex << std::setfill('0');
  for (int i = 0; i < kTokenBytes; ++i) token << std::setw(2) << (random() & 0xFF);
  p.SetText(TPropId::Token, token.str());
  return 0;
}

}  // namespace

void AddPeripheralsHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::GenerateMonoToken, DoGenerateMonoToken},
  });
}

}  // namespace zel
