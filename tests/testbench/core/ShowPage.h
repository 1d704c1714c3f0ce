#pragma once
// Brings a page of the test bench's main window to the front: its group in
// the group list and its tab (or the tab holding it). The page, or nullptr
// when no such page exists or it cannot be shown.
#include <QCoreApplication>
#include <QListWidget>
#include <QTabWidget>

#include "testbench/core/MainWindow.h"
#include "testbench/core/TabbedPage.h"

namespace zel::test {

inline QWidget* ShowPage(tb::TfmMain& window, const char* objectName) {
  QWidget* page = window.findChild<QWidget*>(objectName);
  if (!page) return nullptr;
  for (int i = 0; i < window.GroupCount(); ++i) {
    tb::TfmTabbedPage* group = window.Group(i);
    if (!group || !group->isAncestorOf(page)) continue;
    window.GroupList()->setCurrentRow(i);
    QTabWidget* tabs = group->PageControl();
    for (int t = 0; t < tabs->count(); ++t)
      if (tabs->widget(t) == page || tabs->widget(t)->isAncestorOf(page)) tabs->setCurrentIndex(t);
  }
  QCoreApplication::processEvents();
  return page->isVisible() ? page : nullptr;
}

}  // namespace zel::test
