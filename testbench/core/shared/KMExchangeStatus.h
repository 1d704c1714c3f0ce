#pragma once
// The block of the notification transfer state, shown by "КТ 2" and "ОФД"
// after FNGetKMServerExchangeStatus.
#include <string>
#include <vector>

namespace zel::tb {

class TDriver;

// Lines from the driver's answer properties of FNGetKMServerExchangeStatus.
std::vector<std::string> KMExchangeStatusLines(const TDriver& d);

}  // namespace zel::tb
