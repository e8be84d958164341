/*
 * Drives the launch in a fixed order. It checks resources, repairs Win.ini, raises the splash,
 * opens the collection, then makes settings and the main window, checks for a second instance,
 * places the window, holds the splash and shows the main window. Each failing step sets the status
 * and message, shows the message through the hook and returns at once, with the splash dropped
 * first. ExitCode turns Failed and LowResources into 1.
 */
#include "ui/startup/startup.h"

#include "core/archive/fileinput.h"
#include "core/common/messages.h"
#include "core/search/search_window_model.h"
#include "core/startup/startup_rules.h"

#include "platform/instance_channel.h"
#include "platform/message_sink.h"
#include "platform/qt_settings_store.h"
#include "platform/qt_text.h"

#include "ui/controls/ui_texts.h"
#include "ui/main/form_main.h"
#include "ui/startup/form_start.h"
#include "ui/startup/startup_probe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ui {

using platform::FromCp1251;
using platform::PathToCp1251;

namespace {

void DefaultShowMessage(const QString &text) {
    platform::ShowMessage(platform::TMessageKind::Error, text);
}

QSize ScreenSize() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, placement works on 1024 by 768.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

TStartup::TStartup(TStartupOptions options) : m_options(std::move(options)) {
    // Empty hooks get defaults here, so later code calls ShowMessage and MakeSettings without
    // checking.
    if (!m_options.ShowMessage)
        m_options.ShowMessage = DefaultShowMessage;
    if (!m_options.MakeSettings)
        m_options.MakeSettings = [](const std::string &name) {
            return std::make_unique<platform::TQtSettingsStore>(name);
        };
}

TStartup::~TStartup() = default;

int TStartup::ExitCode() const {
    // Every other status gives 0, SecondInstance included.
    return m_status == TStatus::Failed || m_status == TStatus::LowResources ? 1 : 0;
}

QString TStartup::ProgramFolderFor(const QStringList &arguments, const QString &executableFolder) {
    // The first argument, when given, names the program folder, made absolute; otherwise the
    // executable's folder is used. cleanPath drops any trailing slash, so "C:/Reader" and
    // "C:/Reader/" both end as "C:/Reader/".
    QString folder = arguments.isEmpty() ? executableFolder : QFileInfo(arguments.first()).absoluteFilePath();
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TStartup::Fail(const QString &message) {
    m_status = TStatus::Failed;
    m_error = message;
    // Also written to stderr, so the failure is seen even with a test's message hook.
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    m_options.ShowMessage(message);
}

TStartup::TStatus TStartup::Start(const QStringList &arguments) {
    // Checked before anything is built, so nothing is opened when the system is short.
    if (!core::LaunchResourcesSufficient(m_options.ResourceQuery)) {
        m_status = TStatus::LowResources;
        m_error = FromCp1251(core::messages::LowResourcesAtLaunch());
        m_options.ShowMessage(m_error);
        return m_status;
    }

    // The font substitution lives in Win.ini only where there is a Windows folder.
    const QString windir = qEnvironmentVariable("WINDIR");
    if (!windir.isEmpty()) {
        try {
            // A true result means the file was changed; the reader asks for a reboot and goes on.
            if (core::RepairWinIni(PathToCp1251(QDir(windir).filePath(QStringLiteral("win.ini")))))
                m_options.ShowMessage(FromCp1251(core::messages::RebootForFonts()));
        } catch (const core::EFOpenError &) {
            // An unreadable Win.ini does not stop the reader.
        }
    }

    const QString exeFolder =
        m_options.ExecutableFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_options.ExecutableFolder;
    const QString programFolder = ProgramFolderFor(arguments, exeFolder);
    const std::filesystem::path program = platform::FsPath(programFolder);

    // The splash goes up first; the collection opens and the main window is built while it shows.
    std::unique_ptr<TfStart> splash;
    QElapsedTimer shown;
    shown.start();
    if (m_options.ShowSplash) {
        splash = std::make_unique<TfStart>(program);
        splash->show();
        ProbeMark("splash");
        // ExcludeUserInputEvents lets the splash paint without passing clicks or keys on before
        // the main window exists.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    if (core::ListDatFiles(program).empty()) {
        // The splash goes before Fail, so the message box is not hidden behind it.
        splash.reset();
        Fail(texts::NoArchiveInFolder(programFolder));
        return m_status;
    }
    try {
        core::TOpenOptions open;
        open.DataFolder = platform::FsPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        open.SystemTemp = platform::FsPath(QDir::tempPath());
        m_collection = core::OpenCollection(program, open);
        ProbeMark("opened");
    } catch (const core::EFOpenError &e) {
        splash.reset();
        Fail(platform::ErrorText(e));
        return m_status;
    } catch (const core::ELoadError &e) {
        splash.reset();
        Fail(platform::ErrorText(e));
        return m_status;
    }
    const core::TCollection &c = *m_collection;
    if (splash)
        splash->SetTitle(FromCp1251(c.CollectionTitle));
    // Temporary files never go into the program folder (see TempFolderFor); the folder may be new.
    std::error_code ec;
    // The error_code overload does not throw when the folder cannot be made.
    std::filesystem::create_directories(c.TempFolder, ec);

    QApplication::setApplicationDisplayName(FromCp1251(c.CollectionTitle));
    // Settings are named by the collection's registry name, so they are made only after the open.
    m_settings = m_options.MakeSettings(c.MainOpt.RegistryName);
    m_main = std::make_unique<TFormMain>(*m_collection, *m_settings);
    // The instance check lives in the main window, so it runs after the window is built.
    if (m_main->AnotherInstance()) {
        m_status = TStatus::SecondInstance;
        // The running reader comes to the front; this one ends either way.
        platform::TInstanceChannel::SendRaise(FromCp1251(c.CollectionTitle));
        return m_status;
    }
    // Listening starts only once this instance is known to be the first; a later launch's raise
    // request then calls BringToFront.
    m_channel = std::make_unique<platform::TInstanceChannel>(FromCp1251(c.CollectionTitle));
    QObject::connect(m_channel.get(), &platform::TInstanceChannel::RaiseRequested, m_main.get(),
                     [this] { BringToFront(); });
    m_channel->Listen();

    ProbeMark("built");
    PlaceMainWindow();
    if (splash) {
        // The SplashMs count starts when the splash went up, so opening time counts. With SplashMs
        // 2000 and an open of 1500 ms, about 500 ms more pass here.
        while (shown.elapsed() < m_options.SplashMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (m_options.SplashSeen)
            m_options.SplashSeen(*splash);
        splash.reset();
    }
    m_main->show();
    if (const int reopen = core::SearchWindowReopenCount(m_collection->Options); reopen > 0)
        QTimer::singleShot(0, m_main.get(), [main = m_main.get(), reopen] { main->ReopenSearch(reopen); });
    m_status = TStatus::Running;
    return m_status;
}

void TStartup::EndRun() {
    // With a main window, the window ends the run; after a failed start the event loop exits with
    // 0.
    if (m_main)
        m_main->EndRun();
    else
        QCoreApplication::exit(0);
}

void TStartup::BringToFront() {
    if (!m_main)
        return;
    ProbeMark("raised");
    if (m_main->isMinimized())
        m_main->setWindowState(m_main->windowState() & ~Qt::WindowMinimized);
    m_main->show();
    m_main->raise();
    m_main->activateWindow();
}

void TStartup::PlaceMainWindow() {
    const QSize screen = ScreenSize();
    TFormMain &w = *m_main;
    if (w.StartLastWin()) {
        core::TSavedPlacement saved = core::ReadSavedPlacement(*m_settings);
        // All four of Left, Top, Width and Height must be kept; otherwise the window is centred.
        if (saved.Left && saved.Top && saved.Width && saved.Height) {
            // The place is taken before the state is read: a missing state still keeps the size.
            const auto state = saved.State;
            saved.State = 0;
            const auto b = core::RestoredBounds(saved, screen.width(), screen.height());
            w.move(b->Left, b->Top);
            w.resize(b->Width, b->Height);
            // A kept state is applied over the restored bounds, and the return skips centring.
            if (state) {
                w.SetSkinWindowState(*state);
                return;
            }
        }
    }
    // Also reached when the saved place had no state: the window keeps the restored size but is
    // centred.
    const core::TBounds c = core::CenteredBounds(screen.width(), screen.height(), w.width(), w.height());
    w.move(c.Left, c.Top);
}

} // namespace ui
