#pragma once
// Declares a page's controls in a few lines. Each control gets its component
// name as objectName, and a driver-bound control the driver property name as
// its tool tip, which is what saving and the driver binding go by:
//
//   TPageBuilder b(this);
//   b.Group("grpStatus", QTr("Состояние"));
//   b.Edit("edtTimeout", QTr("Таймаут:"), "Timeout");
//   b.Row();
//   b.MethodButton("btnBeep", QTr("Гудок"), "Beep");
//   b.End();
//   b.End();
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QWidget;

namespace zel::tb {

class TPage;
class TRadioGroup;

class TPageBuilder {
 public:
  explicit TPageBuilder(TPage* page);

  // A titled, named box; what follows goes into it until End().
  TPageBuilder& Group(const char* name, const QString& caption);
  // Controls side by side until End().
  TPageBuilder& Row();
  TPageBuilder& End();
  // Pushes what follows to the top (in a row: to the left).
  TPageBuilder& Stretch();

  QLineEdit* Edit(const char* name, const QString& label, const char* property = nullptr,
                  const QString& text = {});
  // A read-only field; with a property it shows the driver's value after a call.
  QLineEdit* Output(const char* name, const QString& label, const char* property = nullptr);
  QSpinBox* Spin(const char* name, const QString& label, int min, int max, int value,
                 const char* property = nullptr);
  QComboBox* Combo(const char* name, const QString& label, const QStringList& items,
                   const char* property = nullptr);
  QCheckBox* CheckBox(const char* name, const QString& caption, const char* property = nullptr);
  TRadioGroup* Radio(const char* name, const QString& caption, const QStringList& items,
                     const char* property = nullptr);
  // Date (dd.MM.yyyy, with a calendar) and time (hh:mm:ss) edits, showing now.
  QDateEdit* Date(const char* name, const QString& label, const char* property = nullptr);
  QTimeEdit* Time(const char* name, const QString& label, const char* property = nullptr);
  // Progress of a long run, 0..max; not a saved value.
  QProgressBar* Progress(const char* name, int max = 100);
  // A text the page sets as it works (a count, a state); not a saved value.
  QLabel* Label(const char* name, const QString& text = {});
  // A memo in a fixed-pitch font without word wrap, taking the free height.
  QPlainTextEdit* Memo(const char* name, bool readOnly = true);
  // A control of the page's own kind, named and placed like the others.
  template <class W>
  W* Add(W* w, const char* name, const QString& label = {}) {
    Bind(w, name, nullptr);
    Place(w, label);
    return w;
  }
  // A button whose handler runs through TPage::Run.
  QPushButton* Button(const char* name, const QString& caption, std::function<void()> handler);
  // A button outside the handler pattern, for work that is not a driver call:
  // a failure goes straight to the error box, the result line stays as it is.
  QPushButton* PlainButton(const char* name, const QString& caption, std::function<void()> handler);
  // The button that stops a loop of the page ("Прервать"): its click runs
  // outside the handler pattern, as it must work while the loop runs; it is
  // off until a loop turns it on, and the page's buttons coming back leave
  // it off (TPage::AddStopButton).
  QPushButton* StopButton(const char* name, const QString& caption, std::function<void()> onClick);
  // Writes the bound inputs, calls the driver method, checks its result and
  // shows the bound outputs.
  QPushButton* MethodButton(const char* name, const QString& caption, const char* method);

 private:
  struct TLevel {
    QGridLayout* Grid = nullptr;
    QHBoxLayout* Line = nullptr;
  };
  void Place(QWidget* w, const QString& label, bool stretch = false);
  static void Bind(QWidget* w, const char* name, const char* property);

  TPage* FPage;
  std::vector<TLevel> FStack;
};

}  // namespace zel::tb
