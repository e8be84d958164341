/*
 * Converts the device's paper into report pixels, lays the report out with the device's font
 * metrics, and draws its visible labels scaled from report pixels to device pixels. PrintReport
 * swaps the report's metrics for the device's only for its own duration. It puts the previous ones
 * back whether or not painting began.
 */
#include "platform/report/report_painter.h"

#include "platform/report/report_metrics.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace platform {

QSize ReportPageSize(const QPagedPaintDevice &device) {
    const QSizeF mm = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Millimetres to inches to report pixels: an A4 sheet of 210 by 297 mm gives 794 by 1123.
    return QSize(static_cast<int>(std::lround(mm.width() / 25.4 * kReportDpi)),
                 static_cast<int>(std::lround(mm.height() / 25.4 * kReportDpi)));
}

void PaintReport(QPainter &painter, const core::TNoWord &report, double dpi) {
    const double s = dpi / kReportDpi;
    painter.save();
    painter.setPen(Qt::black);
    for (const core::TNoWordParagraph &label : report.Labels()) {
        if (!label.Visible)
            continue;
        painter.setFont(ReportQFont(label.Font));
        const int align =
            (label.Alignment == core::TLabelAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
        for (std::size_t i = 0; i < label.Lines.size(); ++i) {
            // Empty lines and lines of spaces only draw nothing, so they are skipped.
            if (label.Lines[i].find_first_not_of(' ') == std::string::npos)
                continue;
            // Line i sits i line heights below the label's top; every report coordinate is
            // multiplied by s.
            const QRectF line(label.Left * s, (label.Top + static_cast<double>(i) * label.LineHeight) * s,
                              label.Width * s, label.LineHeight * s);
            painter.drawText(line, align | Qt::TextSingleLine | Qt::TextDontClip,
                             QString::fromStdString(label.Lines[i]));
        }
    }
    painter.restore();
}

bool PrintReport(core::TNoWord &report, QPagedPaintDevice &device) {
    TReportMetrics metrics(device);
    const core::TFontMetrics &previous = report.Metrics();
    const QSize page = ReportPageSize(device);
    report.SetMetrics(metrics);
    report.SetPage(page.width(), page.height());
    report.LayoutLabels();

    QPainter painter;
    const bool painted = painter.begin(&device);
    if (painted) {
        // Paint from the paper's corner even where the device starts at its margins.
        const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
        // paintRectPixels gives the printable area's offset from the paper's corner. Shifting back
        // by it makes report coordinates count from the paper.
        painter.translate(-paintRect.left(), -paintRect.top());
        PaintReport(painter, report, device.logicalDpiX());
        painter.end();
    }
    report.SetMetrics(previous); // the device's metrics end here
    return painted;
}

} // namespace platform
