/*
 * Runs systemctl show for a unit within a time limit and maps its output to a service state, or
 * gives the display text for a state.
 */
#include "testbench/pages/fnservice/ProxyService.h"

#include <QProcess>
#include <QStringList>

#include "qtkit/QtText.h"

namespace zel::tb {

EServiceState QueryServiceState(const QString& unit, int timeoutMs) {
  QProcess query;
  // Standard error stays on its own channel, so only standard output is parsed.
  query.setProcessChannelMode(QProcess::SeparateChannels);
  query.start("systemctl", {"show", unit, "--property=LoadState,ActiveState", "--no-pager"});
  if (!query.waitForStarted(timeoutMs)) return EServiceState::NotInstalled;
  if (!query.waitForFinished(timeoutMs)) {
    query.kill();
    // The wait after kill lets the process end before QProcess goes out of scope.
    query.waitForFinished(timeoutMs);
    return EServiceState::NotInstalled;
  }
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return EServiceState::NotInstalled;
  return ServiceStateOf(query.readAllStandardOutput().toStdString());
}

QString ServiceStateText(EServiceState state) {
  switch (state) {
    case EServiceState::Running:
      return QTr("Служба запущена");
    case EServiceState::Stopped:
      return QTr("Служба остановлена");
    case EServiceState::NotInstalled:
      break;
  }
  // NotInstalled, and any value outside the three cases, gets this text.
  return QTr("Служба не установлена");
}

}  // namespace zel::tb
