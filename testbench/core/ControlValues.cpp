/*
 * Walk visits the editable value controls under a root, ControlPath names each one, and
 * SaveControls and LoadControls write or read QSettings under those names. Values only find their
 * controls again when the widget tree and its object names are the same on both sides.
 */
#include "testbench/core/ControlValues.h"

#include <QComboBox>
#include <QDateTime>
#include <QSettings>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "testbench/core/Controls.h"

namespace zel::tb {

namespace {
const char* const kPathless = "zelPathless";
// Longer text is cut to this many characters when saved.
constexpr int kMaxSavedText = 4096;

bool IsPathless(const QWidget* w) {
  return w->objectName().startsWith(QLatin1String("qt_")) || w->property(kPathless).toBool();
}

// A widget without a "Tag" property gives 0 here, so it is saved.
bool IsNotSaved(const QWidget* w) { return w->property("Tag").toInt() == kTagNotSaved; }

// Saved controls, depth first; neither controls nor Tag 1000 subtrees are entered.
void Walk(QWidget* parent, const std::function<void(QWidget*)>& fn) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // Child windows such as dialogs are not entered, so their controls never mix into the root's
    // names.
    if (!w || w->isWindow() || IsNotSaved(w)) continue;
    if (IsValueControl(w)) {
      if (!IsReadOnlyControl(w)) fn(w);
      continue;
    }
    Walk(w, fn);
  }
}
}  // namespace

QString ControlPath(const QWidget* control) {
  QStringList names;
  for (const QWidget* w = control; w; w = w->parentWidget()) {
    // The control's own name is always kept, even when it is pathless; pathless ancestors are
    // skipped. The chain stops at the first window, so the top window's name is the first segment.
    if (w != control && IsPathless(w)) continue;
    names.prepend(w->objectName());
    if (w->isWindow()) break;
  }
  return names.join(QLatin1Char('.'));
}

void MarkPathless(QWidget* w) { w->setProperty(kPathless, true); }

void SaveControls(QWidget* root, QSettings& settings) {
  Walk(root, [&](QWidget* w) {
    QVariant value = ControlValue(w);
    // A date-time is stored as ISO text, and SetControlValue parses it back with Qt::ISODate when
    // toDateTime fails.
    if (value.typeId() == QMetaType::QString)
      value = value.toString().left(kMaxSavedText);
    else if (value.typeId() == QMetaType::QDateTime)
      value = value.toDateTime().toString(Qt::ISODate);
    settings.setValue(ControlPath(w), value);
  });
}

void LoadControls(QWidget* root, QSettings& settings) {
  Walk(root, [&](QWidget* w) {
    const QString name = ControlPath(w);
    if (settings.contains(name)) SetControlValue(w, settings.value(name));
  });
}

void ResetCombos(QWidget* root) {
  // Only widgets whose meta-object is QComboBox's own are reset, and empty combo boxes are left
  // alone.
  for (QComboBox* c : root->findChildren<QComboBox*>())
    if (c->metaObject() == &QComboBox::staticMetaObject && c->count() > 0) c->setCurrentIndex(0);
}

}  // namespace zel::tb
