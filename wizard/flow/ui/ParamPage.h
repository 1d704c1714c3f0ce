#pragma once
// A step page of the wizard and the list that keeps the pages in step order.
#include <QMetaObject>
#include <QWidget>

#include "qtkit/Guarded.h"
#include "qtkit/PageList.h"

namespace zel::wiz {

class TParamPages;

// A page class: its meta-object (descendants match through inherits()).
using TParamPageClass = const QMetaObject*;

class TParamPage : public QWidget {
  Q_OBJECT
 public:
  explicit TParamPage(const char* caption);
  ~TParamPage() override;

  QString Caption() const;  // translated
  TParamPage* PrevPage = nullptr;

  // The main window is closing: stop background work.
  virtual void CloseEvent() {}
  // "Далее": validate, act, set Controller().NextPageClass. Throwing (EWizardError,
  // EAbort) keeps the operator on the page.
  virtual void Next() {}
  // "< Назад": stop background work.
  virtual void Prev() {}
  // The home button was pressed while this page was shown.
  virtual void Home() {}

  // Runs the show handler (busy indication, failures shown); false when the
  // page's reads failed: its fields are not the register's and it must not write.
  bool RunEnter();
  bool ReadFailed() const { return FReadFailed; }
  // The main window runs the show handler itself once the page is on screen.
  void DeferEnter(bool defer) { FDeferEnter = defer; }

  void SetOwner(TParamPages* owner);
  int GetIndex() const;
  bool IsA(TParamPageClass cls) const { return cls && metaObject()->inherits(cls); }

 protected:
  // Runs each time the page is shown; failures are shown and the page stays.
  virtual void Enter() {}
  void showEvent(QShowEvent* event) override;

 private:
  QString FCaption;
  TParamPages* FOwner = nullptr;
  bool FDeferEnter = false;
  bool FReadFailed = false;
};

// The window's pages in step order.
class TParamPages : public TPageList<TParamPage> {
 public:
  // The main window is closing: every page stops its background work.
  void CloseEvent();
};

}  // namespace zel::wiz
