// reader_shot PROGRAM_DIR STEP...
// Starts the reader on a collection as the program does (same look, same settings), then runs the
// steps one after another, STEP_MS apart (default 500), and ends. The steps keep running while a
// modal window of the reader is up, so they can fill it in and grab it. Steps:
//   command:NAME   posts the reader command NAME (showtext, showfind, showabout, ...)
//   select:N       focuses the entry of index N in the current contents tree and opens its text
//   expand         expands the current contents tree
//   type:TEXT      types TEXT into the focused control
//   key:NAME       presses a key there (Return, Escape, Tab, Down)
//   shot:FILE      writes a PNG of the screen area that the visible windows cover
#include "platform/application.h"

#include "ui/controls/style.h"
#include "ui/main/form_main.h"
#include "ui/startup/startup.h"
#include "ui/tree/form_tree_control.h"
#include "ui/tree/tree_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <iostream>

namespace {

void SendKey(int key, const QString &text = {}) {
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

int KeyNamed(const QString &name) {
    if (name == QLatin1String("Return"))
        return Qt::Key_Return;
    if (name == QLatin1String("Escape"))
        return Qt::Key_Escape;
    if (name == QLatin1String("Tab"))
        return Qt::Key_Tab;
    if (name == QLatin1String("Down"))
        return Qt::Key_Down;
    return 0;
}

bool Shot(const QString &file) {
    QRect area;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized())
            area |= w->frameGeometry();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty())
        return false;
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file, "PNG");
}

bool RunStep(ui::TFormMain &main, const QString &step) {
    const QString kind = step.section(QLatin1Char(':'), 0, 0);
    const QString value = step.section(QLatin1Char(':'), 1);
    ui::TTreeList *tree = main.TreeWindows() ? main.TreeWindows()->TreeList() : nullptr;
    if (kind == QLatin1String("command")) {
        ui::TFormMain::PostCommand(&main, value.toStdString());
    } else if (kind == QLatin1String("select") && tree) {
        tree->SelectByIndex(value.toInt());
        tree->OpenFocused();
    } else if (kind == QLatin1String("expand") && tree) {
        tree->FullExpand();
    } else if (kind == QLatin1String("type")) {
        for (const QChar c : value)
            SendKey(0, QString(c));
    } else if (kind == QLatin1String("key") && KeyNamed(value)) {
        SendKey(KeyNamed(value));
    } else if (kind == QLatin1String("shot")) {
        if (!Shot(value)) {
            std::cerr << "reader_shot: cannot write " << value.toStdString() << "\n";
            return false;
        }
    } else {
        std::cerr << "reader_shot: unknown step " << step.toStdString() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    platform::TApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvantis"));
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    ui::ApplyCalmStyle(app);

    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        std::cerr << "usage: reader_shot PROGRAM_DIR STEP...\n";
        return 2;
    }
    ui::TStartupOptions options;
    options.ShowSplash = false;
    ui::TStartup startup(options);
    if (startup.Start({args.takeFirst()}) != ui::TStartup::TStatus::Running)
        return 1;
    ui::TFormMain &main = *startup.MainWindow();

    const int stepMs = qEnvironmentVariableIsSet("STEP_MS") ? qEnvironmentVariableIntValue("STEP_MS") : 500;
    int next = 0;
    int failed = 0;
    QTimer timer;
    timer.setInterval(stepMs);
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        if (next >= args.size()) {
            timer.stop();
            startup.EndRun();
            return;
        }
        if (!RunStep(main, args.at(next++)))
            ++failed;
    });
    timer.start();
    QApplication::exec();
    return failed ? 1 : 0;
}
