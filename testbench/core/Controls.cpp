/*
 * TRadioGroup puts radio buttons in a QButtonGroup whose button ids are the item positions, so it
 * gives an index the way a combo box does. IsValueControl decides which widgets carry a value.
 * ControlValue and SetControlValue read and write that value as a QVariant, testing widget kinds
 * in a fixed order; the save and restore walk relies on all three.
 */
#include "testbench/core/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zel::tb {

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), FGroup(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    // The id is the item's position, so checkedId() is the item index, and -1 when nothing is
    // checked.
    FGroup->addButton(button, i);
    layout->addWidget(button);
  }
}

int TRadioGroup::ItemIndex() const { return FGroup->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  // An index with no button is ignored, and the current choice stays.
  if (QAbstractButton* b = FGroup->button(index)) b->setChecked(true);
}

int TRadioGroup::Count() const { return static_cast<int>(FGroup->buttons().size()); }

bool IsValueControl(const QWidget* w) {
  if (w->objectName().startsWith(QLatin1String("qt_"))) return false;
  // TRadioGroup declares no Q_OBJECT, so it is tested with dynamic_cast rather than qobject_cast.
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
         qobject_cast<const QRadioButton*>(w) || dynamic_cast<const TRadioGroup*>(w) ||
         qobject_cast<const QDateTimeEdit*>(w);
}

bool IsReadOnlyControl(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->isReadOnly();
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->isReadOnly();
  return false;
}

QVariant ControlValue(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
  if (auto* s = qobject_cast<const QSpinBox*>(w)) return s->value();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentIndex();
  // Check boxes and radio buttons both land here as QAbstractButton. A TRadioGroup is a QGroupBox,
  // not a button, so it falls through to the dynamic_cast below.
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isChecked();
  if (auto* r = dynamic_cast<const TRadioGroup*>(w)) return r->ItemIndex();
  if (auto* d = qobject_cast<const QDateTimeEdit*>(w)) return d->dateTime();
  return {};
}

void SetControlValue(QWidget* w, const QVariant& value) {
  bool ok = true;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(value.toString());
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
    m->setPlainText(value.toString());
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    t->setPlainText(value.toString());
  } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
    // A value that is not an integer leaves the spin box unchanged; setValue itself clamps to the
    // box's range.
    int v = value.toInt(&ok);
    if (ok) s->setValue(v);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    int v = value.toInt(&ok);
    // A saved index of 5 on a combo box with 3 items selects item 0, as does non-numeric text.
    if (!ok || v < 0 || v >= c->count()) v = 0;
    c->setCurrentIndex(v);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setChecked(value.toBool());
  } else if (auto* r = dynamic_cast<TRadioGroup*>(w)) {
    int v = value.toInt(&ok);
    if (!ok || v < 0 || v >= r->Count()) v = 0;
    r->SetItemIndex(v);
  } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
    QDateTime dt = value.toDateTime();
    // Covers a QVariant that holds the ISO text written by SaveControls. An unparsable value
    // leaves the edit unchanged.
    if (!dt.isValid()) dt = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (dt.isValid()) d->setDateTime(dt);
  }
}

}  // namespace zel::tb
