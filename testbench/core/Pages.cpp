#include "testbench/core/Pages.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "qtkit/Dialogs.h"
#include "testbench/core/Controls.h"
#include "testbench/core/Driver.h"

namespace zel::tb {

// ---- TBaseForm

TBaseForm::TBaseForm(QWidget* parent) : QWidget(parent) {}

void TBaseForm::ForEachButton(QWidget* root, const std::function<void(QPushButton*)>& fn) {
  for (QObject* o : root->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    ForEachButton(w, fn);
    if (auto* b = qobject_cast<QPushButton*>(w)) fn(b);
  }
}

void TBaseForm::EnableButtons(bool value) {
  ForEachButton(this, [&](QPushButton* b) {
    if (!value) {
      if (!b->isEnabled()) return;
      if (b->hasFocus()) FFocusedButton = b;
      b->setProperty("Tag", 1);
      b->setEnabled(false);
    } else if (b->property("Tag").toInt() == 1) {
      b->setProperty("Tag", 0);
      b->setEnabled(true);
    }
  });
  if (value && FFocusedButton && FFocusedButton->isEnabled() && FFocusedButton->isVisible())
    FFocusedButton->setFocus();
}

// ---- TPage

TPage::TPage(QWidget* parent) : TBaseForm(parent) {}

TPage::~TPage() { SetOwner(nullptr); }

void TPage::EnableButtons(bool value) {
  // The buttons go off before the notifier lets pending events run, so a
  // click already queued cannot start a second call inside this one.
  if (!value) {
    ForEachButton(this, [&](QPushButton* b) {
      if (b->hasFocus()) FFocusedButton = b;
      b->setEnabled(false);
    });
    PageNotifier().DoChange(false);
    return;
  }
  PageNotifier().DoChange(true);
  ForEachButton(this, [](QPushButton* b) { b->setEnabled(true); });
  if (FFocusedButton && FFocusedButton->isVisible()) FFocusedButton->setFocus();
  for (QPushButton* stop : FStopButtons)
    if (stop) stop->setEnabled(false);
}

void TPage::AddStopButton(QPushButton* stop) { FStopButtons.emplace_back(stop); }

void TPage::Check(int resultCode) { tb::Check(resultCode); }

void TPage::SetOwner(TPages* list) {
  if (FOwner == list) return;
  if (FOwner) FOwner->Remove(this);
  FOwner = list;
  if (FOwner) FOwner->Add(this);
}

int TPage::GetIndex() const { return FOwner ? FOwner->IndexOf(this) : -1; }

void TPage::Run(const std::function<void()>& action) {
  if (FRunning) return;
  FRunning = true;
  // A call may take seconds: the window says it is busy. (Message boxes the
  // handler opens are windows of their own and keep their usual cursor.)
  const QPointer<QWidget> top = window();
  const bool ownCursor = top->testAttribute(Qt::WA_SetCursor);
  const QCursor cursor = top->cursor();
  top->setCursor(Qt::BusyCursor);
  EnableButtons(false);
  QString error = GuardedFailure([&] {
    // The whole call sequence under the driver's lock: a loop worker's calls
    // cannot come in between, and the instance outlives the handler.
    const std::shared_ptr<TDriver> driver = DriverShared();
    const TDriver::TLock lock = driver->Lock();
    action();
  });
  EnableButtons(true);
  if (top) {
    if (ownCursor)
      top->setCursor(cursor);
    else
      top->unsetCursor();
  }
  FRunning = false;
  if (!error.isEmpty()) dialogs::ShowError(this, error);
}

namespace {
// The text form the driver takes for a control's value.
std::string BoundText(const QWidget* w) {
  const QVariant v = ControlValue(w);
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? "1" : "0";
    case QMetaType::QDateTime: return v.toDateTime().toString("dd.MM.yyyy hh:mm:ss").toStdString();
    default: return v.toString().toStdString();
  }
}

template <class F>
void ForEachBound(QWidget* root, F fn) {
  for (QWidget* w : root->findChildren<QWidget*>())
    if (!w->toolTip().isEmpty() && IsValueControl(w)) fn(w, w->toolTip().toStdString());
}
}  // namespace

void TPage::WriteBoundProperties() {
  ForEachBound(this, [](QWidget* w, const std::string& name) {
    if (!w->isEnabled() || IsReadOnlyControl(w)) return;
    if (!Driver().SetPropertyText(name, BoundText(w))) RefuseField(w, kFieldInvalid);
  });
}

void TPage::ReadBoundProperties() {
  ForEachBound(this, [](QWidget* w, const std::string& name) {
    if (!IsReadOnlyControl(w)) return;
    std::string text;
    if (Driver().GetPropertyText(name, text)) SetControlValue(w, QString::fromStdString(text));
  });
}

TPageNotifier& PageNotifier() {
  static TPageNotifier notifier;
  return notifier;
}

}  // namespace zel::tb
