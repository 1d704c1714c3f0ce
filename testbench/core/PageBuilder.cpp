/*
 * Fills a page with controls in nested layouts, kept as a stack of levels, each a grid or a
 * horizontal line. Group and Row place a holder in the current level and push its layout; End pops
 * back. Each control method creates the widget, sets its object name and tool tip through Bind,
 * and places it in the level on top. Button handlers run through the page's Run, RunGuarded, or,
 * for stop buttons, directly.
 */
#include "testbench/core/PageBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <string>

#include "qtkit/Guarded.h"
#include "testbench/core/ControlValues.h"
#include "testbench/core/Controls.h"
#include "testbench/core/Driver.h"
#include "testbench/core/Pages.h"

namespace zel::tb {

TPageBuilder::TPageBuilder(TPage* page) : FPage(page) {
  // The root grid on the page is the bottom of the stack and End never pops it.
  FStack.push_back({new QGridLayout(page), nullptr});
}

void TPageBuilder::Bind(QWidget* w, const char* name, const char* property) {
  w->setObjectName(QString::fromUtf8(name));
  // The tool tip carries the driver property name, which field messages fall back to when a
  // control has no label.
  if (property) w->setToolTip(QString::fromUtf8(property));
}

namespace {
// The label names the control in the field readers' messages.
QLabel* LabelFor(QWidget* w, const QString& text) {
  auto* label = new QLabel(text);
  label->setBuddy(w);
  return label;
}
}  // namespace

// In a line the label and widget follow each other; in a grid each call starts a new row at
// rowCount, label in column 0 and widget in column 1, or an unlabelled widget across both.
void TPageBuilder::Place(QWidget* w, const QString& label, bool stretch) {
  TLevel& level = FStack.back();
  if (level.Line) {
    if (!label.isEmpty()) level.Line->addWidget(LabelFor(w, label));
    level.Line->addWidget(w, stretch ? 1 : 0);
    return;
  }
  QGridLayout* grid = level.Grid;
  const int row = grid->rowCount();
  if (label.isEmpty()) {
    grid->addWidget(w, row, 0, 1, 2);
  } else {
    grid->addWidget(LabelFor(w, label), row, 0);
    grid->addWidget(w, row, 1);
  }
  // The row takes the spare height, as a memo's row does.
  if (stretch) grid->setRowStretch(row, 1);
}

TPageBuilder& TPageBuilder::Group(const char* name, const QString& caption) {
  auto* box = new QGroupBox(caption);
  box->setObjectName(QString::fromUtf8(name));
  // The box is placed in the current level before its own grid is pushed, so what follows goes
  // inside it.
  Place(box, {});
  FStack.push_back({new QGridLayout(box), nullptr});
  return *this;
}

TPageBuilder& TPageBuilder::Row() {
  auto* holder = new QWidget;  // layout only: not part of saved value names
  MarkPathless(holder);
  auto* line = new QHBoxLayout(holder);
  line->setContentsMargins(0, 0, 0, 0);
  Place(holder, {});
  FStack.push_back({nullptr, line});
  return *this;
}

TPageBuilder& TPageBuilder::End() {
  if (FStack.size() > 1) {
    // The trailing stretch packs the line's widgets to the left; End on the root level does
    // nothing.
    if (FStack.back().Line) FStack.back().Line->addStretch(1);
    FStack.pop_back();
  }
  return *this;
}

TPageBuilder& TPageBuilder::Stretch() {
  TLevel& level = FStack.back();
  if (level.Line)
    level.Line->addStretch(1);
  else
    level.Grid->setRowStretch(level.Grid->rowCount(), 1);
  return *this;
}

QLineEdit* TPageBuilder::Edit(const char* name, const QString& label, const char* property,
                              const QString& text) {
  auto* e = new QLineEdit(text);
  Bind(e, name, property);
  Place(e, label);
  return e;
}

QLineEdit* TPageBuilder::Output(const char* name, const QString& label, const char* property) {
  QLineEdit* e = Edit(name, label, property);
  e->setReadOnly(true);
  return e;
}

QSpinBox* TPageBuilder::Spin(const char* name, const QString& label, int min, int max, int value,
                             const char* property) {
  auto* s = new QSpinBox;
  s->setRange(min, max);
  s->setValue(value);
  Bind(s, name, property);
  Place(s, label);
  return s;
}

QComboBox* TPageBuilder::Combo(const char* name, const QString& label, const QStringList& items,
                               const char* property) {
  auto* c = new QComboBox;
  c->addItems(items);
  Bind(c, name, property);
  Place(c, label);
  return c;
}

QCheckBox* TPageBuilder::CheckBox(const char* name, const QString& caption, const char* property) {
  auto* c = new QCheckBox(caption);
  Bind(c, name, property);
  Place(c, {});
  return c;
}

TRadioGroup* TPageBuilder::Radio(const char* name, const QString& caption, const QStringList& items,
                                 const char* property) {
  auto* r = new TRadioGroup(caption, items);
  // Starts with the first item chosen.
  r->SetItemIndex(0);
  Bind(r, name, property);
  Place(r, {});
  return r;
}

QDateEdit* TPageBuilder::Date(const char* name, const QString& label, const char* property) {
  auto* d = new QDateEdit(QDate::currentDate());
  d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  d->setCalendarPopup(true);
  Bind(d, name, property);
  Place(d, label);
  return d;
}

QTimeEdit* TPageBuilder::Time(const char* name, const QString& label, const char* property) {
  auto* t = new QTimeEdit(QTime::currentTime());
  t->setDisplayFormat(QStringLiteral("hh:mm:ss"));
  Bind(t, name, property);
  Place(t, label);
  return t;
}

QProgressBar* TPageBuilder::Progress(const char* name, int max) {
  auto* p = new QProgressBar;
  p->setRange(0, max);
  p->setValue(0);
  Bind(p, name, nullptr);
  Place(p, {});
  return p;
}

QLabel* TPageBuilder::Label(const char* name, const QString& text) {
  auto* l = new QLabel(text);
  Bind(l, name, nullptr);
  Place(l, {});
  return l;
}

QPlainTextEdit* TPageBuilder::Memo(const char* name, bool readOnly) {
  auto* m = new QPlainTextEdit;
  m->setReadOnly(readOnly);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Bind(m, name, nullptr);
  // Passes stretch so the memo's row takes the page's spare height.
  Place(m, {}, true);
  return m;
}

QPushButton* TPageBuilder::Button(const char* name, const QString& caption,
                                  std::function<void()> handler) {
  auto* b = new QPushButton(caption);
  Bind(b, name, nullptr);
  TPage* page = FPage;
  QObject::connect(b, &QPushButton::clicked, page,
                   [page, handler = std::move(handler)] { page->Run(handler); });
  Place(b, {});
  return b;
}

QPushButton* TPageBuilder::PlainButton(const char* name, const QString& caption,
                                       std::function<void()> handler) {
  auto* b = new QPushButton(caption);
  Bind(b, name, nullptr);
  TPage* page = FPage;
  QObject::connect(b, &QPushButton::clicked, page,
                   [page, handler = std::move(handler)] { RunGuarded(page, handler); });
  Place(b, {});
  return b;
}

QPushButton* TPageBuilder::StopButton(const char* name, const QString& caption,
                                      std::function<void()> onClick) {
  auto* b = new QPushButton(caption);
  Bind(b, name, nullptr);
  // Connected directly, not through Run, so a click is handled even while a loop runs; TGuiLoop
  // turns on the stop button it is given only for its lifetime.
  QObject::connect(b, &QPushButton::clicked, FPage, std::move(onClick));
  b->setEnabled(false);
  FPage->AddStopButton(b);
  Place(b, {});
  return b;
}

QPushButton* TPageBuilder::MethodButton(const char* name, const QString& caption, const char* method) {
  TPage* page = FPage;
  // The button writes the bound properties to the driver, calls the named method, passes its
  // result to TPage::Check and then reads the bound properties back.
  return Button(name, caption, [page, m = std::string(method)] {
    page->WriteBoundProperties();
    TPage::Check(Driver().Call(m));
    page->ReadBoundProperties();
  });
}

}  // namespace zel::tb
