#pragma once
// Qt's own texts (the buttons and labels of its file, print and message dialogs) in Russian, like
// the rest of the reader, whatever the desktop's language.
#include <QCoreApplication>
#include <QTranslator>

namespace platform {

// Loads Qt's Russian translation from Qt's translations folder into the application, which owns it;
// null when it is not installed (Debian's qt6-translations-l10n): Qt's dialogs then stay in English.
QTranslator *InstallQtRussianTexts(QCoreApplication &app);

} // namespace platform
