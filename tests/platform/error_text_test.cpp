// The one way from a caught exception to the text a window shows: core's Russian Windows-1251
// text arrives unbroken, and nothing English of the run time reaches the screen.
#include "core/archive/archive_writer.h"
#include "core/common/error.h"

#include "platform/qt_text.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

TEST(ErrorText, aFileCoreCouldNotWrite_isNamedInRussianWithItsCyrillicPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = QDir(dir.path()).filePath(QStringLiteral("Архивы/сборник.dat"));
    QString shown;
    try {
        core::TArchiveWriter().Write(platform::FsPath(target));
    } catch (const std::exception &e) {
        shown = platform::ErrorText(e);
        EXPECT_NE(QString::fromLocal8Bit(e.what()), shown) << "the locale's reading garbles Windows-1251";
    }
    EXPECT_EQ(shown, QStringLiteral("Не удалось сохранить файл \"") + target + QStringLiteral("\": папка недоступна."));
}

TEST(ErrorText, exceptionsOfTheRunTime_becomeRussianTextsOfOurOwn) {
    EXPECT_EQ(platform::ErrorText(std::bad_alloc()), QStringLiteral("Недостаточно памяти для этого действия."));
    EXPECT_EQ(platform::ErrorText(std::runtime_error("vector::_M_range_check")),
              QStringLiteral("Внутренняя ошибка программы."));
    EXPECT_EQ(platform::ErrorText(core::EError(std::string("\xCE\xF8\xE8\xE1\xEA\xE0"))), QStringLiteral("Ошибка"));
}

} // namespace
