/*
 * Shows a group's pages as tabs of a QTabWidget, each page inside its own sheet widget. AddPage
 * adds tabs with signals blocked and keeps FTabIndex as the last shown tab. On a tab switch,
 * TabChanged calls UpdateObject on the page being left and then UpdatePage on the new one, under
 * RunGuarded. The group's own UpdatePage and UpdateObject pass to the active tab's page.
 */
#include "testbench/core/TabbedPage.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zel::tb {

TfmTabbedPage::TfmTabbedPage(QWidget* parent) : TPage(parent), FPageControl(new QTabWidget(this)) {
  FPageControl->setObjectName("PageControl");
  FPageControl->setUsesScrollButtons(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageControl);
  QObject::connect(FPageControl, &QTabWidget::currentChanged, this,
                   [this](int index) { TabChanged(index); });
}

void TfmTabbedPage::AddPage(TPage* page) {
  auto* sheet = new QWidget;
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);  // shown with its sheet: no layout work for pages not on screen
  const bool blocked = FPageControl->blockSignals(true);
  FPageControl->addTab(sheet, page->windowTitle());
  FPageControl->blockSignals(blocked);
  // currentChanged is blocked, so the index is copied by hand: after the first addTab it goes from
  // -1 to 0.
  FTabIndex = FPageControl->currentIndex();
}

TPage* TfmTabbedPage::PageAt(int tab) const {
  QWidget* sheet = FPageControl->widget(tab);
  if (!sheet) return nullptr;
  // The page is the sheet's first widget child; the sheet's layout is not a QWidget and is
  // skipped.
  for (QObject* o : sheet->children())
    if (auto* w = qobject_cast<QWidget*>(o)) return dynamic_cast<TPage*>(w);
  return nullptr;
}

TPage* TfmTabbedPage::ActivePage() const { return PageAt(FPageControl->currentIndex()); }

void TfmTabbedPage::UpdatePage() {
  if (TPage* p = ActivePage()) p->UpdatePage();
}

void TfmTabbedPage::UpdateObject() {
  if (TPage* p = ActivePage()) p->UpdateObject();
}

void TfmTabbedPage::TabChanged(int index) {
  TPage* old = FTabIndex != index ? PageAt(FTabIndex) : nullptr;
  FTabIndex = index;
  RunGuarded(this, [&] {
    if (old) old->UpdateObject();
    if (TPage* p = PageAt(index)) p->UpdatePage();
  });
}

}  // namespace zel::tb
