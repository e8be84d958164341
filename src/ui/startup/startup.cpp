#include "ui/startup/startup.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/layout/read_struct.h"
#include "core/startup/globals.h"
#include "core/startup/open_collection.h"
#include "core/startup/startup_rules.h"
#include "platform/message_sink.h"
#include "platform/qt_settings_store.h"
#include "platform/qt_text.h"
#include "ui/main/form_main.h"
#include "ui/startup/form_start.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <cstdio>

namespace ui {

using platform::FromCp1251;
using platform::PathToCp1251;

namespace {

void DefaultShowMessage(const QString &text) {
    platform::ShowMessage(platform::TMessageKind::Error, text);
}

QSize ScreenSize() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

TStartup::TStartup(TStartupOptions options) : m_options(std::move(options)) {
    if (!m_options.ShowMessage)
        m_options.ShowMessage = DefaultShowMessage;
    if (!m_options.MakeSettings)
        m_options.MakeSettings = [](const std::string &name) {
            return std::make_unique<platform::TQtSettingsStore>(name);
        };
}

TStartup::~TStartup() = default;

int TStartup::ExitCode() const { return m_status == TStatus::Failed || m_status == TStatus::LowResources ? 1 : 0; }

QString TStartup::ProgramFolderFor(const QStringList &arguments, const QString &executableFolder) {
    QString folder = arguments.isEmpty() ? executableFolder : QFileInfo(arguments.first()).absoluteFilePath();
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TStartup::Fail(const QString &message) {
    m_status = TStatus::Failed;
    m_error = message;
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    m_options.ShowMessage(message);
}

TStartup::TStatus TStartup::Start(const QStringList &arguments) {
    auto &g = core::Globals();

    if (!core::LaunchResourcesSufficient(m_options.ResourceQuery)) {
        m_status = TStatus::LowResources;
        m_error = FromCp1251(core::kLowResourcesAtLaunch);
        m_options.ShowMessage(m_error);
        return m_status;
    }

    // The font substitution lives in Win.ini only where there is a Windows folder.
    const QString windir = qEnvironmentVariable("WINDIR");
    if (!windir.isEmpty()) {
        try {
            if (core::RepairWinIni(PathToCp1251(QDir(windir).filePath(QStringLiteral("win.ini")))))
                m_options.ShowMessage(FromCp1251(core::kRebootForFonts));
        } catch (...) {
            // An unreadable Win.ini does not stop the reader.
        }
    }

    const QString exeFolder =
        m_options.ExecutableFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_options.ExecutableFolder;
    const QString programFolder = ProgramFolderFor(arguments, exeFolder);
    g.ProgramFolder = PathToCp1251(programFolder);

    std::unique_ptr<TfStart> splash;
    if (m_options.ShowSplash) {
        splash = std::make_unique<TfStart>(QString());
        splash->show();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < m_options.SplashMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    try {
        if (!core::CollectionCodeFromNames(core::ListDatFiles(g.ProgramFolder))) {
            splash.reset();
            Fail(QStringLiteral("В папке нет архива коллекции (*_bin.dat): ") + programFolder);
            return m_status;
        }
        core::OpenCollection(g.ProgramFolder);
    } catch (const std::exception &e) {
        splash.reset();
        Fail(FromCp1251(e.what()));
        return m_status;
    }
    // A Windows drive path means nothing here: the work folder moves to the user's data folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    g.WorkFolder = core::PortableDrivePath(g.WorkFolder, PathToCp1251(data + QLatin1Char('/')));

    QApplication::setApplicationDisplayName(FromCp1251(g.CollectionTitle));
    m_settings = m_options.MakeSettings(g.MainOpt.RegistryName);
    m_main = std::make_unique<TFormMain>(*m_settings);
    if (m_main->AnotherInstance()) {
        m_status = TStatus::SecondInstance;
        return m_status;
    }

    PlaceMainWindow();
    splash.reset();
    m_main->show();
    m_status = TStatus::Running;
    return m_status;
}

void TStartup::PlaceMainWindow() {
    const QSize screen = ScreenSize();
    TFormMain &w = *m_main;
    if (w.StartLastWin()) {
        core::TSavedPlacement saved;
        saved.Left = m_settings->ReadInteger("MainLeft");
        saved.Top = m_settings->ReadInteger("MainTop");
        saved.Width = m_settings->ReadInteger("MainWidth");
        saved.Height = m_settings->ReadInteger("MainHeight");
        if (saved.Left && saved.Top && saved.Width && saved.Height) {
            // The place is taken before the state is read: a missing state still keeps the size.
            saved.State = 0;
            const auto b = core::RestoredBounds(saved, screen.width(), screen.height());
            w.move(b->Left, b->Top);
            w.resize(b->Width, b->Height);
            if (const auto state = m_settings->ReadInteger("MainState")) {
                w.SetSkinWindowState(*state);
                return;
            }
        }
    }
    const core::TBounds c = core::CenteredBounds(screen.width(), screen.height(), w.width(), w.height());
    w.move(c.Left, c.Top);
}

} // namespace ui
