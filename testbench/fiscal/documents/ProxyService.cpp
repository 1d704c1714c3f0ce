/*
 * Asks systemd for a unit's LoadState and ActiveState through `systemctl show`, giving each wait
 * the full timeout. It parses the Key=value output into not installed, running or stopped, and
 * turns that state into a translated message.
 */
#include "testbench/fiscal/documents/ProxyService.h"

#include <QProcess>
#include <QStringList>

#include "qtkit/QtText.h"

namespace zel::tb {

EServiceState ServiceStateOf(const QString& showOutput) {
  QString load, active;
  for (const QString& line : showOutput.split('\n')) {
    const QString l = line.trimmed();
    // mid(10) and mid(12) drop the "LoadState=" and "ActiveState=" prefixes; a key seen twice
    // keeps its last value.
    if (l.startsWith("LoadState=")) load = l.mid(10);
    if (l.startsWith("ActiveState=")) active = l.mid(12);
  }
  // For example, "LoadState=loaded" with "ActiveState=inactive" gives Stopped, and with
  // "ActiveState=active" it gives Running.
  if (load.isEmpty() || load == "not-found") return EServiceState::NotInstalled;
  return active == "active" ? EServiceState::Running : EServiceState::Stopped;
}

EServiceState QueryServiceState(const QString& unit, int timeoutMs) {
  QProcess query;
  query.setProcessChannelMode(QProcess::SeparateChannels);
  query.start("systemctl", {"show", unit, "--property=LoadState,ActiveState", "--no-pager"});
  // A systemctl that cannot be started at all counts as not installed.
  if (!query.waitForStarted(timeoutMs)) return EServiceState::NotInstalled;
  if (!query.waitForFinished(timeoutMs)) {
    query.kill();
    // After the kill, the code waits again so the process can exit before the QProcess object goes
    // out of scope.
    query.waitForFinished(timeoutMs);
    return EServiceState::NotInstalled;
  }
  // A crash or a non-zero exit code also counts as not installed.
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return EServiceState::NotInstalled;
  return ServiceStateOf(QString::fromUtf8(query.readAllStandardOutput()));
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
  return QTr("Служба не установлена");
}

}  // namespace zel::tb
