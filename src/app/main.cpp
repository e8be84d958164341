#include "core/startup/startup_rules.h"

#include "platform/application.h"
#include "platform/qt_text.h"
#include "platform/qt_translations.h"
#include "platform/signal_watcher.h"

#include "ui/controls/style.h"
#include "ui/main/form_main.h"
#include "ui/startup/startup.h"
#include "ui/startup/startup_probe.h"

#include <QDir>
#include <QSessionManager>

namespace {

// The program folder when none is given: the binary's own when a collection lies beside it (a
// build, or a collection copied with the program), else the one installed with the reader.
QString DefaultProgramFolder() {
    QString own = QCoreApplication::applicationDirPath();
    if (!core::ListDatFiles(platform::FsPath(own)).empty())
        return own;
    const QString installed = QDir::cleanPath(QDir(own).filePath(QString::fromUtf8(QM_INSTALLED_COLLECTION)));
    return QDir(installed).exists() ? installed : own;
}

} // namespace

int main(int argc, char **argv) {
    platform::TApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvantis"));
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmark"));
    platform::InstallQtRussianTexts(app);

    ui::ApplyCalmStyle(app);

    ui::TStartupOptions options;
    options.ExecutableFolder = DefaultProgramFolder();
    ui::TStartup startup(options);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (startup.Start(args) != ui::TStartup::TStatus::Running)
        return startup.ExitCode();
    ui::InstallStartupProbe(startup.MainWindow());

    // A termination signal or the end of the desktop session ends the reader as closing its window
    // does, with everything it keeps written.
    platform::TSignalWatcher endSignals;
    QObject::connect(&endSignals, &platform::TSignalWatcher::Received, &app, [&startup] { startup.EndRun(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&startup](QSessionManager &) { startup.EndRun(); });
    return QApplication::exec();
}
