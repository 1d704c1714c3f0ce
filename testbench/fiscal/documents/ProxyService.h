#pragma once
// The state of the OFD exchange proxy service, as systemd tells it: the unit's
// LoadState and ActiveState from `systemctl show`, asked within a time limit.
#include <QString>

namespace zel::tb {

enum class EServiceState { NotInstalled, Running, Stopped };

inline constexpr char kProxyServiceUnit[] = "pellorin.service";
inline constexpr int kServiceQueryTimeoutMs = 5000;

// From the "Key=value" lines of `systemctl show`: a unit that is not found
// (or output without its LoadState) is not installed; "active" runs; any
// other state is stopped.
EServiceState ServiceStateOf(const QString& showOutput);
// No systemctl, a failing or overdue query: not installed. The query is
// killed when its time is up.
EServiceState QueryServiceState(const QString& unit = kProxyServiceUnit, int timeoutMs = kServiceQueryTimeoutMs);
// "Служба не установлена", "Служба запущена" or "Служба остановлена" (translated).
QString ServiceStateText(EServiceState state);

}  // namespace zel::tb
