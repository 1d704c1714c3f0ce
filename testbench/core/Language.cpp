/*
 * Keeps the interface language in an INI file in the per-user generic data folder and binds the
 * translation catalogue to it; ChosenLanguage caches its first read for the whole run, so
 * WriteLanguage only changes what the next start picks.
 */
#include "testbench/core/Language.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "common/Translate.h"

namespace zel::tb {

namespace {
QString DataFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return base + "/Veltrona/Zelvox";
}

QString ReadLanguage() {
  QDir().mkpath(DataFolder());
  QSettings ini(LocaleIniPath(), QSettings::IniFormat);
  // A missing key reads as an empty string, so it falls back to "RU" like any other value.
  return ini.value("Locale/Lang").toString() == "EN" ? "EN" : "RU";
}
}  // namespace

QString LocaleIniPath() { return DataFolder() + "/locale.ini"; }

QString ChosenLanguage() {
  static const QString lang = ReadLanguage();
  return lang;
}

void WriteLanguage(const QString& lang) {
  QDir().mkpath(DataFolder());
  QSettings ini(LocaleIniPath(), QSettings::IniFormat);
  ini.setValue("Locale/Lang", lang);
  ini.sync();
}

void ApplyLanguage() {
  SetTextDomain("ZelvoxTst");
  SetLanguage(ChosenLanguage() == "EN" ? "en" : "ru");
}

}  // namespace zel::tb
