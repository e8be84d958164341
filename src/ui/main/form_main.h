#pragma once
// The main window: owns every controller of the reader and dispatches their commands.
#include "core/settings/settings_store.h"

#include <QMainWindow>

#include <memory>

namespace platform {
class TSingleInstance;
}

namespace ui {

class TCheckMess;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // Runs the window's creation; when another instance of the collection runs, it stops right
    // after the single-instance check and AnotherInstance() is true.
    explicit TFormMain(core::TSettingsStore &settings, QWidget *parent = nullptr);
    ~TFormMain() override;

    bool AnotherInstance() const { return m_anotherInstance; }
    core::TSettingsStore &Settings() { return m_settings; }
    bool StartLastWin() const { return m_startLastWin; }
    TCheckMess *CheckMess() const { return m_checkMess; }

    // Skinned window states as stored in MainState.
    enum TWindowState { wsNormal = 0, wsMaximized = 1, wsMinimized = 2, wsRollUp = 3, wsTray = 4 };
    int SkinWindowState() const;
    void SetSkinWindowState(int state);

    // Stores the place and the last text; called once when the window goes away.
    void FormDestroy();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void LoadIcon();

    core::TSettingsStore &m_settings;
    std::unique_ptr<platform::TSingleInstance> m_instance;
    TCheckMess *m_checkMess = nullptr;
    bool m_anotherInstance = false;
    bool m_startLastWin = false;
    bool m_destroyed = false;
};

} // namespace ui
