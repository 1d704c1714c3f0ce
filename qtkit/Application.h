#pragma once
// What each of the Qt programs sets up once its QApplication exists: Qt's own
// texts (standard buttons, file dialogs) in the user's language, and number,
// date and list fields that take the mouse wheel only when focused.
#include <QString>

namespace zel {

// The language a program's texts use: `language` ("ru", "en") when given,
// else the environment's as gettext reads it (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG); "" when none names one.
QString UiLanguage(const QString& language = {});
// Installs Qt's translations so that its texts speak as the program does:
// English where the language is English, Russian otherwise (the programs'
// texts are Russian wherever they have no catalogue). False when Qt is left
// in English (English, or Qt's catalogues are not installed). A second call
// replaces the first one's.
bool LoadQtTranslations(const QString& language = {});
// From here on a wheel turned over a number, date or list field that has no
// focus leaves its value alone: it scrolls the page under it, if any.
void InstallWheelGuard();
// Both of the above, once, right after the QApplication is made.
void SetUpApplication(const QString& language = {});

}  // namespace zel
