/*
 * Keeps a most-recent-first list of host names under one key of the test bench's INI parameters
 * file. AskHostName offers this list in an editable combo, and an accepted name is saved through
 * RememberHostName.
 */
#include "testbench/pages/other/HostNamePrompt.h"

#include <QInputDialog>
#include <QSettings>

#include "qtkit/QtText.h"
#include "testbench/core/MainWindow.h"

namespace zel::tb {

namespace {
constexpr int kHistorySize = 20;
const char* const kHistoryKey = "Tests/Zelvox/A4/HostNames";
}  // namespace

QStringList HostNameHistory() {
  return QSettings(TfmMain::ParamsFile(), QSettings::IniFormat).value(kHistoryKey).toStringList();
}

void RememberHostName(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return;
  QStringList names = HostNameHistory();
  // Removing the name before prepending moves a repeated name to the front instead of duplicating
  // it. For example, [b, a, c] plus a gives [a, b, c]. Names beyond the twentieth are then dropped
  // from the end.
  names.removeAll(trimmed);
  names.prepend(trimmed);
  while (names.size() > kHistorySize) names.removeLast();
  QSettings(TfmMain::ParamsFile(), QSettings::IniFormat).setValue(kHistoryKey, names);
}

QString AskHostName(QWidget* parent, const QString& current) {
  QStringList names = HostNameHistory();
  // The field's current text goes first in the offered list so that item 0 preselects it. It is
  // only saved if the dialog is accepted.
  if (!current.trimmed().isEmpty()) {
    names.removeAll(current.trimmed());
    names.prepend(current.trimmed());
  }
  bool ok = false;
  const QString name = QInputDialog::getItem(parent, QTr("Укажите имя компьютера"), QTr("Имя компьютера:"),
                                             names, 0, true, &ok)
                           .trimmed();
  if (!ok || name.isEmpty()) return {};
  RememberHostName(name);
  return name;
}

}  // namespace zel::tb
