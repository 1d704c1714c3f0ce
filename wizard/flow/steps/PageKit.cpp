/*
 * Builds the pieces the step pages share: a top-aligned vertical layout, labels, captioned edits,
 * buttons and lists added to the page, string conversions between QString and std::string, and the
 * EWizardError throw used to reject input.
 */
#include "wizard/flow/steps/PageKit.h"

#include "wizard/flow/registration/DriverCheck.h"

namespace zel::wiz {

QVBoxLayout* PageLayout(QWidget* page) {
  auto* l = new QVBoxLayout(page);
  l->setAlignment(Qt::AlignTop);
  return l;
}

// Adds to page->layout(), so PageLayout must already have run on the page; the same holds for
// AddEdit and AddList.
QLabel* AddLabel(QWidget* page, const char* name, const char* text) {
  auto* label = new QLabel(QTr(text), page);
  label->setObjectName(name);
  label->setWordWrap(true);
  page->layout()->addWidget(label);
  return label;
}

QPushButton* AddButton(QWidget* page, QLayout* row, const char* name, const char* text) {
  auto* b = new QPushButton(QTr(text), page);
  b->setObjectName(name);
  row->addWidget(b);
  return b;
}

QLineEdit* AddEdit(QWidget* page, const char* name, const char* caption, int maxLength) {
  auto* label = new QLabel(QTr(caption), page);
  page->layout()->addWidget(label);
  auto* edit = new QLineEdit(page);
  edit->setObjectName(name);
  // Zero or a negative value leaves Qt's default maximum length.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  // The buddy link is how EnableField and TfmCloseFN find an edit's caption.
  label->setBuddy(edit);
  page->layout()->addWidget(edit);
  return edit;
}

QListWidget* AddList(QWidget* page, const char* name, std::initializer_list<const char*> items) {
  auto* list = new QListWidget(page);
  list->setObjectName(name);
  for (const char* item : items) list->addItem(QTr(item));
  list->setCurrentRow(0);
  // A double click on any item goes straight to the controller's Next, with the current row as the
  // choice.
  QObject::connect(list, &QListWidget::itemDoubleClicked, page, [] { Controller().Next(); });
  page->layout()->addWidget(list);
  return list;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
std::string Trimmed(const QString& s) { return s.trimmed().toStdString(); }

void Fail(const QString& text) { throw EWizardError(text.toStdString()); }

// For a label such as "ИНН ОФД:" the message reads: Введите значение "ИНН ОФД:"!
void FailMissing(const char* label) { Fail(QTr("Введите значение \"") + QTr(label) + "\"!"); }

void SetTextColor(QLabel* label, const char* color) {
  label->setStyleSheet(QString("color: %1").arg(color));
}

}  // namespace zel::wiz
