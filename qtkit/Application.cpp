#include "qtkit/Application.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <cstdlib>

namespace zel {

namespace {

// A locale name ("ru_RU.UTF-8", "ru:en") down to its language ("ru").
QString LanguageOf(const char* value) {
  if (!value || !*value) return {};
  QString name = QString::fromLocal8Bit(value).section(':', 0, 0);
  name = name.section('.', 0, 0).section('@', 0, 0);
  if (name == "C" || name == "POSIX") return {};
  return name.section('_', 0, 0).toLower();
}

QPointer<QTranslator>& Installed() {
  static QPointer<QTranslator> translator;
  return translator;
}

bool IsValueField(QObject* o) { return qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QComboBox*>(o); }

// A field takes the wheel only while it has the focus; otherwise the turn goes
// to the scroll area the field sits in. Nor does the wheel give such a field
// the focus (Qt's default for them), or the first turn would change it.
class TWheelGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish && IsValueField(watched)) {
      auto* field = static_cast<QWidget*>(watched);
      if (field->focusPolicy() == Qt::WheelFocus) field->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    if (event->type() != QEvent::Wheel || !IsValueField(watched)) return false;
    auto* field = static_cast<QWidget*>(watched);
    if (field->hasFocus()) return false;
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
      if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        QCoreApplication::sendEvent(area->viewport(), event);
        break;
      }
    return true;
  }
};

}  // namespace

QString UiLanguage(const QString& language) {
  if (!language.isEmpty()) return language.toLower();
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    // gettext takes LANGUAGE only beside a real locale; an empty result there
    // falls through to the locale variables
    const QString lang = LanguageOf(value);
    if (!lang.isEmpty()) return lang;
  }
  return {};
}

bool LoadQtTranslations(const QString& language) {
  if (Installed()) {
    QCoreApplication::removeTranslator(Installed());
    delete Installed();
  }
  if (UiLanguage(language) == "en") return false;
  const QString lang = "ru";
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load("qtbase_" + lang, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  Installed() = translator;
  return true;
}

void InstallWheelGuard() {
  static QPointer<TWheelGuard> guard;
  if (!guard) {
    guard = new TWheelGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
  }
}

void SetUpApplication(const QString& language) {
  LoadQtTranslations(language);
  InstallWheelGuard();
}

}  // namespace zel
