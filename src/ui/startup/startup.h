#pragma once
// The reader's start-up, from the launch to a placed main window. main() only builds the
// application, calls Start() and runs the loop; tests call Start() on a fixture collection.
#include "core/collection/collection.h"
#include "core/settings/settings_store.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class TInstanceChannel;
}

namespace ui {

class TFormMain;
class TfStart;

struct TStartupOptions {
    // Free-resources query of the system (kind 0 system, 1 GDI, 2 USER -> percent); none here.
    std::function<int(int)> ResourceQuery;
    // Shows a fatal or warning text to the user; by default a message box.
    std::function<void(const QString &)> ShowMessage;
    // The settings store of the collection, made once its registry name is known; by default
    // the QSettings store.
    std::function<std::unique_ptr<core::TSettingsStore>(const std::string &registryName)> MakeSettings;
    QString ExecutableFolder; // default: the application's folder
    bool ShowSplash = true;
    // The splash stays at least this long; the collection opens and the main window is built
    // meanwhile.
    int SplashMs = 300;
    // Seen by tests: the splash as it stands just before it goes.
    std::function<void(const TfStart &)> SplashSeen;
};

class TStartup {
public:
    enum class TStatus { Running, SecondInstance, LowResources, Failed };

    explicit TStartup(TStartupOptions options = {});
    ~TStartup();

    // arguments: the command line without the program name; the one optional argument is the
    // program folder.
    TStatus Start(const QStringList &arguments);

    // 0 for a running or second instance, 1 after a failure.
    int ExitCode() const;
    // Ends the run as closing the main window does (place, options and texts written), also from
    // inside a modal window: for a termination signal or the end of the desktop session.
    void EndRun();
    // Shows the main window, un-minimised, in front: a second start of the collection asks for it.
    void BringToFront();
    QString Error() const { return m_error; }
    TFormMain *MainWindow() const { return m_main.get(); }
    core::TSettingsStore *Settings() const { return m_settings.get(); }
    core::TCollection *Collection() const { return m_collection.get(); }

    // The program folder with a trailing '/', native form.
    static QString ProgramFolderFor(const QStringList &arguments, const QString &executableFolder);

private:
    void Fail(const QString &message);
    void PlaceMainWindow();

    TStartupOptions m_options;
    TStatus m_status = TStatus::Failed;
    QString m_error;
    // Declared before the window, which uses them to its end.
    std::unique_ptr<core::TCollection> m_collection;
    std::unique_ptr<core::TSettingsStore> m_settings;
    std::unique_ptr<TFormMain> m_main;
    std::unique_ptr<platform::TInstanceChannel> m_channel;
};

} // namespace ui
