#include "ui/main/form_main.h"

#include "core/archive/compr_stream.h"
#include "core/layout/read_struct.h"
#include "core/startup/globals.h"
#include "platform/qt_text.h"
#include "platform/single_instance.h"
#include "ui/startup/check_mess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

namespace ui {

using platform::FromCp1251;

TFormMain::TFormMain(core::TSettingsStore &settings, QWidget *parent) : QMainWindow(parent), m_settings(settings) {
    setObjectName(QStringLiteral("FormMain"));
    FormCreate();
}

TFormMain::~TFormMain() { FormDestroy(); }

void TFormMain::FormCreate() {
    auto &g = core::Globals();
    const QString title = FromCp1251(g.CollectionTitle);
    setWindowTitle(title);

    // Temporary files never go into the program folder.
    QString temp = QDir::tempPath();
    if (!temp.endsWith(QLatin1Char('/')))
        temp += QLatin1Char('/');
    g.TempFolder = platform::PathToCp1251(temp);
    if (g.TempFolder == g.ProgramFolder) {
        g.TempFolder = g.WorkFolder + "Temp/";
        QDir().mkpath(platform::PathFromCp1251(g.TempFolder));
    }

    for (const core::RData &r : core::Layout()) {
        if (r.Kind == core::kKindMainWin) {
            if (r.Point.X > 0 && r.Point.Y > 0)
                resize(r.Point.X, r.Point.Y);
            break;
        }
    }
    QApplication::setApplicationDisplayName(title);

    m_instance = std::make_unique<platform::TSingleInstance>(title);
    if (!m_instance->TryAcquire()) {
        m_anotherInstance = true;
        return;
    }

    m_checkMess = new TCheckMess(this);
    m_startLastWin = m_settings.ReadBool("StartLastWin").value_or(false);
    setMinimumSize(700, 300);
    LoadIcon();
}

void TFormMain::LoadIcon() {
    try {
        core::TComprStream s(core::Globals().ProgramFolder + "MAINICON.ico");
        QPixmap pix;
        if (pix.loadFromData(reinterpret_cast<const uchar *>(s.Data()), static_cast<uint>(s.Size()), "ICO")) {
            setWindowIcon(QIcon(pix));
            QApplication::setWindowIcon(QIcon(pix));
        }
    } catch (...) {
        // The default icon stays.
    }
}

int TFormMain::SkinWindowState() const {
    if (isMinimized())
        return wsMinimized;
    if (isMaximized())
        return wsMaximized;
    return wsNormal;
}

void TFormMain::SetSkinWindowState(int state) {
    switch (state) {
    case wsMaximized:
        setWindowState(Qt::WindowMaximized);
        break;
    case wsMinimized:
        setWindowState(Qt::WindowMinimized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }
}

void TFormMain::closeEvent(QCloseEvent *event) {
    FormDestroy();
    QMainWindow::closeEvent(event);
}

void TFormMain::FormDestroy() {
    if (m_destroyed || m_anotherInstance)
        return;
    m_destroyed = true;
    if (!m_startLastWin)
        return;
    m_settings.WriteInteger("MainState", SkinWindowState());
    setWindowState(Qt::WindowNoState);
    // Left and top of the frame, size of the client: the same pair that move() and resize() take back.
    m_settings.WriteInteger("MainLeft", pos().x());
    m_settings.WriteInteger("MainTop", pos().y());
    m_settings.WriteInteger("MainWidth", width());
    m_settings.WriteInteger("MainHeight", height());
}

} // namespace ui
