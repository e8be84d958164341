// preview_shot HTML_FILE OUT.pdf [--zoom-index N] [--two] [--page N] [--print-zoom-clicks K]
//              [--page-numbers] [--landscape]
// Writes the PDF of a printable HTML file (pictures and style sheets beside it) and then shows the
// print preview of it on the same A4 paper, so that a person (or a screenshot) compares the two.
// The preview stays up until it is closed.
#include "core/print/preview_zoom.h"

#include "platform/print/pdf_export.h"
#include "platform/print/print_document.h"
#include "platform/print/printer_provider.h"
#include "platform/qt_text.h"

#include "ui/print/preview_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QToolButton>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::cerr << "usage: preview_shot HTML_FILE OUT.pdf [--zoom-index N] [--two] [--page N] "
                     "[--print-zoom-clicks K] [--page-numbers] [--landscape]\n";
        return 2;
    }
    const QString htmlFile = args[1];
    const QString pdf = args[2];
    const auto value = [&](const QString &name, int fallback) {
        const qsizetype at = args.indexOf(name);
        return at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
    };
    QFile file(htmlFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "cannot read " << htmlFile.toStdString() << "\n";
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const QDir folder = QFileInfo(htmlFile).absoluteDir();
    // Program paths are relative to the HTML file's folder here.
    const platform::TResourceReader reader = [folder](const std::string &path) -> std::optional<std::string> {
        QString native = platform::PathFromCp1251(path);
        native.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QFile f(folder.filePath(native));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll().toStdString();
    };
    const std::string name = platform::PathToCp1251(QFileInfo(htmlFile).fileName());
    auto doc = platform::CreatePrintViewer(bytes.toStdString(), reader, name);

    platform::TPdfOptions options;
    options.PageNumbers = args.contains(QStringLiteral("--page-numbers"));
    options.Orientation = args.contains(QStringLiteral("--landscape")) ? core::TPageOrientation::Landscape
                                                                       : core::TPageOrientation::Portrait;
    for (int k = value(QStringLiteral("--print-zoom-clicks"), 0); k > 0; --k)
        options.Zoom = core::PrintZoomClick(options.Zoom, core::TClickButton::Left);
    const platform::TPdfResult written = platform::WritePrintPdf(*doc, pdf, options);
    if (!written.Ok) {
        std::cerr << written.Error.toStdString() << "\n";
        return 1;
    }
    std::cout << "pdf: " << written.PagesWritten << " pages\n";

    platform::TPdfPrinters printers(QDir::temp().filePath(QStringLiteral("preview_shot_printer.pdf")));
    bool aborted = true;
    ui::TPreviewForm form(nullptr, 0, 0, false, aborted, *doc, printers);
    if (aborted)
        return 1;
    form.show();
    // Without a window manager (Xvfb) the maximised state alone does not size the window.
    form.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    if (options.Orientation == core::TPageOrientation::Landscape)
        form.findChild<QToolButton *>(QStringLiteral("PageOrientationBut"))->click();
    for (int k = value(QStringLiteral("--print-zoom-clicks"), 0); k > 0; --k) {
        // As the print-zoom tool's left clicks do.
        form.SelectTool(ui::TPreviewForm::TTool::PrintZoom);
        form.PageMouseDown(0, Qt::LeftButton, QPoint(10, 10));
        form.PageMouseUp(0, Qt::LeftButton);
    }
    if (options.PageNumbers)
        form.findChild<QToolButton *>(QStringLiteral("NumberIsBut"))->click();
    if (args.contains(QStringLiteral("--two")))
        form.TwoPagesClick();
    const int zoomIndex = value(QStringLiteral("--zoom-index"), -1);
    if (zoomIndex >= 0) {
        form.ZoomBox()->setCurrentIndex(zoomIndex);
        form.ZoomChange();
    }
    form.ShowPage(std::clamp(value(QStringLiteral("--page"), 1) - 1, 0, form.PageCount() - 1));
    form.UpdateNavigation();
    std::cout << "preview: " << form.PageCount() << " pages" << std::endl;
    return form.exec();
}
