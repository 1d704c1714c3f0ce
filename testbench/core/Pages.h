#pragma once
// Page framework: TBaseForm (dialogs), TPage (every test page and every
// group), the owning page list TPages and the process-wide PageNotifier that
// tells the main window when a driver call starts and ends. Handlers outside
// the pages run through RunGuarded (qtkit/Guarded.h).
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "qtkit/Guarded.h"
#include "qtkit/PageList.h"

class QPushButton;

namespace zel::tb {

class TBaseForm : public QWidget {
 public:
  explicit TBaseForm(QWidget* parent = nullptr);
  // Dialog flavour: only buttons that were enabled get disabled (and marked
  // with Tag 1); only marked ones come back.
  virtual void EnableButtons(bool value);

 protected:
  // Depth first, children before the control itself.
  static void ForEachButton(QWidget* root, const std::function<void(QPushButton*)>& fn);
  QPointer<QPushButton> FFocusedButton;
};

class TPages;

class TPage : public TBaseForm {
 public:
  explicit TPage(QWidget* parent = nullptr);
  ~TPage() override;

  // Every button off (the focused one remembered) or every button on.
  void EnableButtons(bool value) override;
  virtual void Initialize() {}
  virtual void UpdatePage() {}
  virtual void UpdateObject() {}

  // Silent abort when resultCode is not 0.
  static void Check(int resultCode);
  void SetOwner(TPages* list);
  TPages* Owner() const { return FOwner; }
  int GetIndex() const;

  // The handler of a button that calls the driver: buttons off, the action,
  // buttons on in every case; a silent abort ends it quietly, any other
  // failure is shown in a message box once the buttons are back.
  void Run(const std::function<void()>& action);
  bool Running() const { return FRunning; }

  // Driver binding: controls whose tool tip names a driver property.
  // Writes every enabled input control's value to its property; a value the
  // property cannot take raises an error naming the field.
  void WriteBoundProperties();
  // Shows each bound read-only field's property value.
  void ReadBoundProperties();

  // A button that a loop of the page turns on while it runs; when the
  // page's buttons come back, it stays off.
  void AddStopButton(QPushButton* stop);

 private:
  TPages* FOwner = nullptr;
  bool FRunning = false;
  std::vector<QPointer<QPushButton>> FStopButtons;
};

// The main window's pages (groups and the pages outside any group).
class TPages : public TPageList<TPage> {};

class TPageNotifier {
 public:
  std::function<void(bool)> OnChange;
  void DoChange(bool value) {
    if (OnChange) OnChange(value);
  }
};

TPageNotifier& PageNotifier();

// Dynamic property of a control outside the pages that calls the driver (the
// main window's properties button and menu item): a running loop disables it
// along with the other pages.
inline constexpr char kDriverControl[] = "DriverControl";

}  // namespace zel::tb
