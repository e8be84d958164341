// Qt's own dialog texts follow the reader's language.
#include "html_viewer_fixture.h"

#include "platform/qt_translations.h"

#include <QFileInfo>
#include <QLibraryInfo>

#include <gtest/gtest.h>

namespace {

TEST(QtTranslations, qtsDialogButtonsSpeakRussian_andEnglishComesBackWithoutTheTranslation) {
    QApplication &app = viewertest::App();
    // The Russian catalogue is looked up in Qt's own translations folder; when the package is not
    // installed there is nothing to load, so the test skips instead of failing.
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    QTranslator *translator = platform::InstallQtRussianTexts(app);
    ASSERT_NE(translator, nullptr);
    // What QMessageBox and QDialogButtonBox show on their standard buttons.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    // For "&Yes" the test only checks that the text differs, so it holds whatever the Russian
    // wording or accelerator key is.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    // The test owns the returned translator: it is taken out of the application's list first, and
    // only then deleted, after which translate() falls back to the source text.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
