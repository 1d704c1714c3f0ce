/*
 * Pages join and leave their list through SetOwner and run Enter through RunEnter, which records
 * whether the page's reads failed.
 */
#include "wizard/flow/ui/ParamPage.h"

#include <QShowEvent>

#include "wizard/flow/ui/Busy.h"
#include "wizard/flow/ui/Title.h"

namespace zel::wiz {

TParamPage::TParamPage(const char* caption) : FCaption(QString::fromUtf8(caption)) {}

TParamPage::~TParamPage() { SetOwner(nullptr); }

// Leaving the old list before joining the new one keeps a page in one list at most; the destructor
// passes null, so a deleted page leaves its list.
void TParamPage::SetOwner(TParamPages* owner) {
  if (FOwner == owner) return;
  if (FOwner) FOwner->Remove(this);
  FOwner = owner;
  if (FOwner) FOwner->Add(this);
}

// The caption is stored untranslated and translated anew on each call.
QString TParamPage::Caption() const { return QTr(FCaption.toUtf8().constData()); }

int TParamPage::GetIndex() const { return FOwner ? FOwner->IndexOf(this) : -1; }

void TParamPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only when the wizard shows the page, not when the window comes back from being minimised.
  if (!event->spontaneous() && !FDeferEnter) RunEnter();
}

bool TParamPage::RunEnter() {
  FReadFailed = !RunBusy(this, [this] { Enter(); });
  return !FReadFailed;
}

void TParamPages::CloseEvent() {
  for (int i = 0; i < Count(); ++i) GetItem(i)->CloseEvent();
}

}  // namespace zel::wiz
