// The office converter: finding LibreOffice, the command line with a stand-in office (nothing
// written, overrunning, asking for a restart, odd file names), and the real LibreOffice when it is
// installed: one office kept for the run and ended with the converter.
#include "html_viewer_fixture.h"

#include "core/export/pictures.h"

#include "platform/office/office_converter.h"
#include "platform/office/office_locate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString &file, const QByteArray &bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// Gives an empty array when the file cannot be opened, so a missing file never matches expected
// content.
QByteArray ReadFile(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stand-in for soffice's command line: what it does is read from the file "mode" beside it.
const char kFakeOffice[] = R"(#!/bin/sh
here=$(dirname "$0")
echo "$#" >> "$here/runs"
for a in "$@"; do printf '%s\n' "$a" >> "$here/args"; done
while [ $# -gt 0 ]; do
    case "$1" in
        --convert-to) conv=$2; shift ;;
        --outdir) out=$2; shift ;;
        -*) ;;
        *) input=$1 ;;
    esac
    shift
done
base=$(basename "$input"); base=${base%.*}; ext=${conv%%:*}
case $(cat "$here/mode") in
    write) printf 'converted' > "$out/$base.$ext" ;;
    nothing) echo "Error: source file could not be loaded" ;;
    hang) exec sleep 60 ;;
    restart)
        if [ ! -e "$here/restarted" ]; then touch "$here/restarted"; exit 81; fi
        printf 'converted' > "$out/$base.$ext" ;;
esac
exit 0
)";

class OfficeCommandLineTest : public ::testing::Test {
protected:
    OfficeCommandLineTest() {
        viewertest::App();
        m_office = m_dir.filePath(QStringLiteral("office/soffice"));
        WriteFile(m_office, kFakeOffice, true);
        m_html = m_dir.filePath(QStringLiteral("in/отчёт.htm"));
        WriteFile(m_html, "<p>x</p>");
        m_target = m_dir.filePath(QStringLiteral("out/report.doc"));
        QDir().mkpath(QFileInfo(m_target).absolutePath());
    }

    // Writes the mode the script will read, then converts by command line only (KeepInstance
    // false), so each call starts the script afresh. timeoutMs limits how long one run may take.
    platform::TOfficeResult Run(const char *mode, int timeoutMs = 60000) {
        WriteFile(m_dir.filePath(QStringLiteral("office/mode")), mode);
        platform::TOfficeOptions options;
        options.Office = m_office;
        options.KeepInstance = false;
        options.ConvertTimeoutMs = timeoutMs;
        platform::TOfficeConverter converter(options);
        // Available must be true because options.Office names an existing executable.
        EXPECT_TRUE(converter.Available());
        return converter.Convert(m_html, m_target, core::TExportFormat::Doc);
    }

    QTemporaryDir m_dir;
    QString m_office, m_html, m_target;
};

TEST_F(OfficeCommandLineTest, written_replacesTheTarget) {
    WriteFile(m_target, "old");
    const auto r = Run("write");
    EXPECT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(ReadFile(m_target), "converted");
    // The script appends each argument on a line of its own to office/args, so splitting on
    // newlines gives the argument list back. The checks cover the target format, the HTML input
    // filter, headless mode and a private user profile given as a file URL.
    const QStringList args =
        QString::fromUtf8(ReadFile(m_dir.filePath(QStringLiteral("office/args")))).split(QLatin1Char('\n'));
    EXPECT_TRUE(args.contains(QStringLiteral("doc:MS Word 97")));
    EXPECT_TRUE(args.contains(QStringLiteral("--headless")));
    EXPECT_TRUE(args.contains(QStringLiteral("--infilter=HTML (StarWriter)")));
    bool privateProfile = false;
    for (const QString &a : args)
        privateProfile = privateProfile || a.startsWith(QStringLiteral("-env:UserInstallation=file://"));
    EXPECT_TRUE(privateProfile);
}

// In mode nothing the script exits 0 without writing anything. The converter must notice the
// missing output on its own, pass on the script's output line in its message and leave the old
// target as it was.
TEST_F(OfficeCommandLineTest, exitZeroButNothingWritten_isAFailure_theOldTargetStays) {
    WriteFile(m_target, "old");
    const auto r = Run("nothing");
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("не записал файл"))) << r.Message.toStdString();
    EXPECT_TRUE(r.Message.contains(QStringLiteral("could not be loaded"))) << "the office's own error line";
    EXPECT_EQ(ReadFile(m_target), "old");
}

// The script execs sleep 60, and the 300 ms limit has to stop it. The message states the limit as
// 1 s for these 300 ms, and no target appears.
TEST_F(OfficeCommandLineTest, overrun_killedWithAClearMessage) {
    const auto r = Run("hang", 300);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, QStringLiteral("LibreOffice Writer не закончил конвертацию за 1 с; конвертация прервана."));
    EXPECT_FALSE(QFileInfo::exists(m_target));
}

// Exit code 81 on the first run makes the converter start the office once more. The runs file gets
// one line per start, so two lines prove exactly one retry.
TEST_F(OfficeCommandLineTest, restartCode_startedOnceMore) {
    const auto r = Run("restart");
    EXPECT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(ReadFile(m_dir.filePath(QStringLiteral("office/runs"))).count('\n'), 2);
    EXPECT_EQ(ReadFile(m_target), "converted");
}

// The names hold spaces, quotes, a semicolon, backticks and $( ) substitutions. Run through a
// shell, touch would create pwned in the working folder or beside the input; neither may exist, so
// the names went to the program as arguments.
TEST_F(OfficeCommandLineTest, fileNamesReachTheOfficeAsTheyAre_noShell) {
    m_html = m_dir.filePath(QStringLiteral("in/a b; $(touch pwned) `x` 'q' \"r\".htm"));
    WriteFile(m_html, "<p>x</p>");
    m_target = m_dir.filePath(QStringLiteral("out/$(touch pwned2).doc"));
    const auto r = Run("write");
    EXPECT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(ReadFile(m_target), "converted");
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("in/pwned"))));
}

// A stand-in for the helper that keeps the office (found as the office's own "python"): the office
// is up at once, and every document it opens then fails to be stored.
const char kFakeHelper[] = R"(#!/bin/sh
printf 'ready\t%s\n' "$$"
while IFS= read -r line; do printf 'error\tstore\tWrite Error\n'; done
)";

TEST(OfficeConverter, storeFails_theMessageNamesTheWordProcessorInUse) {
    viewertest::App();
    QTemporaryDir dir;
    // This soffice only has to exist and exit; the helper is found as python in the same folder.
    WriteFile(dir.filePath(QStringLiteral("office/soffice")), "#!/bin/sh\nexit 0\n", true);
    WriteFile(dir.filePath(QStringLiteral("office/python")), kFakeHelper, true);
    WriteFile(dir.filePath(QStringLiteral("in.htm")), "<p>x</p>");
    platform::TOfficeOptions options;
    options.Office = dir.filePath(QStringLiteral("office/soffice"));
    platform::TOfficeConverter converter(options);
    const auto r = converter.Convert(dir.filePath(QStringLiteral("in.htm")), dir.filePath(QStringLiteral("out.doc")),
                                     core::TExportFormat::Doc);
    // UsesInstance shows that the kept-office path was taken, and the failed store leaves no
    // out.doc behind.
    EXPECT_TRUE(converter.UsesInstance());
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, QStringLiteral("Часть операций не доступна на Вашей версии LibreOffice Writer"))
        << r.Message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.doc"))));
}

// The first list is searched as PATH and the second as install folders. soffice in any PATH folder
// beats libreoffice, even in an earlier one: {a, b} gives b/soffice. Install folders count only
// when PATH has neither, and the result is empty when nothing is found.
TEST(OfficeLocate, pathFirst_sofficeBeforeLibreoffice_thenInstallFolders_orNothing) {
    viewertest::App();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b")),
                  install = dir.filePath(QStringLiteral("opt/program"));
    WriteFile(a + QStringLiteral("/libreoffice"), "#!/bin/sh\n", true);
    WriteFile(b + QStringLiteral("/soffice"), "#!/bin/sh\n", true);
    WriteFile(install + QStringLiteral("/soffice"), "#!/bin/sh\n", true);
    EXPECT_EQ(platform::FindOffice({a}, {install}), a + QStringLiteral("/libreoffice"));
    EXPECT_EQ(platform::FindOffice({a, b}, {install}), b + QStringLiteral("/soffice"));
    EXPECT_EQ(platform::FindOffice({dir.filePath(QStringLiteral("none"))}, {install}),
              install + QStringLiteral("/soffice"));
    EXPECT_TRUE(platform::FindOffice({dir.filePath(QStringLiteral("none"))}, {}).isEmpty());

    // The launcher's link leads to the program folder, where the office itself is started.
    WriteFile(install + QStringLiteral("/soffice.bin"), "", true);
    QDir().mkpath(dir.filePath(QStringLiteral("bin")));
    const QString link = dir.filePath(QStringLiteral("bin/soffice"));
    QFile::link(install + QStringLiteral("/soffice"), link);
    EXPECT_EQ(platform::OfficeProgram(link), install + QStringLiteral("/soffice.bin"));
    EXPECT_EQ(platform::OfficeProgram(a + QStringLiteral("/libreoffice")), a + QStringLiteral("/libreoffice"));
}

TEST(OfficeConverter, noOffice_notAvailable_theMessageSaysWhatToInstall) {
    viewertest::App();
    platform::TOfficeOptions options;
    // A path that does not exist makes Available false, and Convert then returns exactly
    // NotAvailableMessage.
    options.Office = QStringLiteral("/nonexistent/soffice");
    platform::TOfficeConverter converter(options);
    EXPECT_FALSE(converter.Available());
    const QString message = platform::TOfficeConverter::NotAvailableMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("LibreOffice Writer")));
    EXPECT_TRUE(message.contains(QStringLiteral("apt-get install libreoffice-writer")));
    EXPECT_EQ(converter.Convert(QStringLiteral("/x.htm"), QStringLiteral("/y.doc"), core::TExportFormat::Doc).Message,
              message);
}

// The real LibreOffice, when it is installed.
class RealOfficeTest : public ::testing::Test {
protected:
    // These tests skip when FindOffice with its default folders finds nothing. The input is UTF-8
    // HTML with a Cyrillic file name, Cyrillic text and a 40x30 GIF embedded as a base64 data URL.
    void SetUp() override {
        viewertest::App();
        if (platform::FindOffice().isEmpty())
            GTEST_SKIP() << "LibreOffice is not installed";
        const std::string gif = viewertest::PictureBytes(40, 30, "GIF");
        m_html = m_dir.filePath(QStringLiteral("в работе.htm"));
        WriteFile(m_html, QByteArray("<html><head><meta charset=\"utf-8\"></head><body><p>Пётр Первый и Сенат</p>"
                                     "<img src=\"data:image/gif;base64,") +
                              QByteArray::fromStdString(core::Base64(gif)) + "\"></body></html>\n");
    }

    QString Target(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
    QString m_html;
};

// With the default options one office is kept: the second conversion, to another format, must
// report the same pid. kill with signal 0 checks that the process is still alive while the
// converter exists.
TEST_F(RealOfficeTest, oneOfficeKeptForTheRun_endedWithTheConverter) {
    qint64 pid = 0;
    {
        platform::TOfficeConverter converter;
        auto r = converter.Convert(m_html, Target("итог.doc"), core::TExportFormat::Doc);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
        ASSERT_TRUE(converter.UsesInstance()) << "python3-uno is missing";
        pid = converter.InstancePid();
        ASSERT_GT(pid, 0);
        r = converter.Convert(m_html, Target("итог.txt"), core::TExportFormat::Txt);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
        EXPECT_EQ(converter.InstancePid(), pid) << "the same office converts again";
        EXPECT_GT(QFileInfo(Target("итог.doc")).size(), 0);
        EXPECT_TRUE(QString::fromUtf8(ReadFile(Target("итог.txt"))).contains(QStringLiteral("Пётр Первый и Сенат")));
        EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0);
    }
    // Gone, or at most a corpse nobody has reaped yet.
    const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
    EXPECT_TRUE(stat.isEmpty() || stat.contains(") Z ")) << stat.constData();
}

// With KeepInstance false no office is kept, so InstancePid stays 0, yet the text output must
// still hold the document's text.
TEST_F(RealOfficeTest, commandLine_withoutTheKeptOffice) {
    platform::TOfficeOptions options;
    options.KeepInstance = false;
    platform::TOfficeConverter converter(options);
    const auto r = converter.Convert(m_html, Target("итог.txt"), core::TExportFormat::Txt);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(converter.InstancePid(), 0);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(Target("итог.txt"))).contains(QStringLiteral("Пётр Первый и Сенат")));
}

} // namespace
