#pragma once
// The screenshot programs' common steps: a page shown at a size, its fields set
// and buttons pressed, "<file>: result N text" printed and its picture saved.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "testbench/core/Driver.h"

namespace zel::test {

// One picture: <folder>/<prefix><File>.png of the widget Make() builds.
struct TShot {
  const char* File;
  std::function<QWidget*()> Make;
  std::vector<const char*> Buttons;           // pressed in this order
  std::function<void(QWidget*)> Before = {};  // before the buttons, or empty
  std::function<int(QWidget*)> After = {};    // after the buttons, or empty; returns the failures it saw
};

// Clicks the push button called name (or says there is none), then lets events run.
inline void PressButton(QWidget* page, const char* name) {
  if (auto* b = page->findChild<QPushButton*>(name)) b->click();
  else std::fprintf(stderr, "no button %s\n", name);
  QApplication::processEvents();
}

// Sets the line edit called name to the UTF-8 text, when the page has one.
inline void SetText(QWidget* page, const char* name, const char* text) {
  if (auto* e = page->findChild<QLineEdit*>(name)) e->setText(QString::fromUtf8(text));
}

// Resizes and shows w, then lets it lay out.
inline void ShowAt(QWidget* w, QSize size) {
  w->resize(size);
  w->show();
  QApplication::processEvents();
}

// Saves a picture of w into file; false, said on stderr, when it cannot be written.
inline bool SaveGrab(QWidget* w, const QString& file) {
  if (w->grab().save(file)) return true;
  std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
  return false;
}

// Each shot in turn: shown at size, Before, its buttons, After, its result line on
// stdout and its picture. Returns the number of failures.
inline int TakeShots(const std::vector<TShot>& shots, const QString& folder, const QString& prefix, QSize size) {
  int failures = 0;
  for (const TShot& s : shots) {
    std::unique_ptr<QWidget> page(s.Make());
    ShowAt(page.get(), size);
    if (s.Before) s.Before(page.get());
    for (const char* b : s.Buttons) PressButton(page.get(), b);
    if (s.After) failures += s.After(page.get());
    std::printf("%s: result %d %s\n", s.File, static_cast<int>(tb::Driver().get_ResultCode()),
                tb::Driver().get_ResultCodeDescription().c_str());
    if (!SaveGrab(page.get(), folder + "/" + prefix + s.File + ".png")) ++failures;
  }
  return failures;
}

}  // namespace zel::test
