// The limit of the start-up benchmark: a minimal Qt widget program that shows one HTML file in a
// QTextBrowser, with the reader's start-up probe (see bench/startup.sh).
#include "ui/startup/startup_probe.h"

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTextBrowser browser;
    browser.resize(800, 600);
    browser.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    browser.show();
    ui::InstallStartupProbe(&browser);
    return QApplication::exec();
}
