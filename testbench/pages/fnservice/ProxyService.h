#pragma once
// The state of the OFD exchange proxy service, as systemd tells it: the unit's
// LoadState and ActiveState from `systemctl show`, asked within a time limit.
#include <QString>

#include "fiscal/ServiceState.h"

namespace zel::tb {

inline constexpr char kProxyServiceUnit[] = "pellorin.service";
inline constexpr int kServiceQueryTimeoutMs = 5000;

// No systemctl, a failing or overdue query: not installed. The query is
// killed when its time is up.
EServiceState QueryServiceState(const QString& unit = kProxyServiceUnit, int timeoutMs = kServiceQueryTimeoutMs);
// "Служба не установлена", "Служба запущена" or "Служба остановлена" (translated).
QString ServiceStateText(EServiceState state);

}  // namespace zel::tb
