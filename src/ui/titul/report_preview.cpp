/*
 * Shows the title page in a modal Qt print preview titled for the title page. Each time the
 * preview asks for pages, the report is painted again onto the printer the preview hands over.
 */
#include "ui/titul/report_preview.h"

#include "platform/report/report_painter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace ui {

void ShowReportPreview(QPrinter &printer, core::TNoWord &report, QWidget *parent) {
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("TitulPreview"));
    preview.setWindowTitle(QStringLiteral("Титульный лист"));
    // The report is captured by reference. That holds because exec ends before this function
    // returns.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&report](QPrinter *p) { platform::PrintReport(report, *p); });
    preview.resize(800, 900);
    preview.exec();
}

} // namespace ui
