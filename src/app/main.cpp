#include "platform/application.h"

#include "ui/controls/style.h"
#include "ui/main/form_main.h"
#include "ui/startup/startup.h"
#include "ui/startup/startup_probe.h"

int main(int argc, char **argv) {
    platform::TApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvantis"));
    QApplication::setApplicationName(QStringLiteral("Quillmark"));

    ui::ApplyCalmStyle(app);

    ui::TStartup startup;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (startup.Start(args) != ui::TStartup::TStatus::Running)
        return startup.ExitCode();
    ui::InstallStartupProbe(startup.MainWindow());
    return QApplication::exec();
}
