/*
 * Loads qtbase_ru from Qt's translations folder and installs it. If either step fails, the
 * translator is deleted at once instead of staying with the application.
 */
#include "platform/qt_translations.h"

#include <QLibraryInfo>

namespace platform {

QTranslator *InstallQtRussianTexts(QCoreApplication &app) {
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace platform
