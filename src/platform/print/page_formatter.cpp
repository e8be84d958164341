/*
 * Turns a laid-out print document into pages for three targets: QPictures recorded for the
 * preview, a printer, or a PDF device. MetricsOf reads the sheet and printable rectangles in
 * device dots. LayOutPages sets the document's page size to the usable area that core::PageFrame
 * derives from those metrics and the zoom. DrawPage paints one page by shifting the document up by
 * whole page heights and clipping to that slice. RecordPages and PrintPages both lay out once,
 * call DrawPage per page with the same metrics and zoom, and let a progress callback stop them
 * after any page.
 */
#include "platform/print/page_formatter.h"

#include "platform/print/page_recorder.h"
#include "platform/print/print_document.h"
#include "platform/qt_text.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>

namespace platform {
namespace {

// The header is measured at the resolution the document lays out in, so its width is in the same
// logical units as the page text.
constexpr int kDpi = TPrintDocument::kDocumentDpi;

// The families are tried in order, so the header keeps a sans face where the first one is not
// installed.
QFont HeaderFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("sans-serif")});
    f.setPointSize(8);
    return f;
}

// A device of the document's resolution, so that 8 pt are measured as on the page's text.
const QImage &DocumentDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // There are 0.0254 m per inch. At 96 dpi this is qRound(3779.5…) = 3780 dots per metre on
        // both axes.
        const int dotsPerMeter = qRound(kDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// It returns false in every case. With a null error pointer the text is simply dropped.
bool Report(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

// Both rectangles come from the layout at the given resolution, so all eight values are device
// dots. The paint rectangle's left and top are the printable area's offsets within the full sheet,
// and the same resolution is stored for x and y.
core::TPrinterMetrics MetricsOf(const QPageLayout &layout, int resolution) {
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    return {resolution,   resolution,  full.width(),  full.height(),
            paint.left(), paint.top(), paint.width(), paint.height()};
}

core::TPrinterMetrics MetricsOf(const QPrinter &printer, int resolution) {
    return MetricsOf(printer.pageLayout(), resolution);
}

int LayOutPages(TPrintDocument &doc, const core::TPrinterMetrics &metrics, float zoom) {
    const core::TPageFrame frame = core::PageFrame(metrics, zoom, kDpi);
    // Each side is at least 1, so a frame with no usable area still gives the document a positive
    // page size.
    doc.setPageSize(QSizeF(std::max(frame.Usable.Width, 1), std::max(frame.Usable.Height, 1)));
    // A text that lays out to no pages still counts as one page.
    return std::max(doc.pageCount(), 1);
}

void DrawPage(TPrintDocument &doc, QPainter &painter, const core::TPrinterMetrics &metrics, float zoom, int index,
              bool header) {
    const core::TPageFrame frame = core::PageFrame(metrics, zoom, kDpi);
    // A zero or negative scale leaves the page blank, so the division by the scale below never
    // happens.
    if (frame.ScaleX <= 0 || frame.ScaleY <= 0)
        return;
    const double pageHeight = doc.pageSize().height();
    painter.save();
    painter.translate(frame.OriginX, frame.OriginY);
    painter.scale(frame.ScaleX, frame.ScaleY);
    // Wide tables and pictures may run into the margins, not past the printable area.
    const QRectF visible(-frame.OriginX / frame.ScaleX, index * pageHeight, frame.HeaderWidth, pageHeight);
    // The shift brings that slice to the origin. The clip is set after it in the shifted
    // coordinates, so it still names the same slice.
    painter.translate(0, -index * pageHeight);
    painter.setClipRect(visible);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout draws every line that touches the clip, and the first line of the next page
    // starts right on this page's lower edge (the last one of the page before may end on its upper
    // edge). The painter's clip hides them, but a PDF would still hold their text: the layout is
    // given a clip a hair inside the page.
    constexpr double kEdge = 0.25;
    context.clip = visible.adjusted(0, kEdge, 0, -kEdge);
    // Text with no colour of its own prints black whatever the application palette is.
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    // The painter is restored before the header, so the header is neither shifted by the page
    // offset nor clipped to the slice.
    painter.restore();
    if (header) {
        painter.save();
        // The header is only scaled, not translated by the frame origin, so its placement counts
        // from the printable area's corner.
        painter.scale(frame.ScaleX, frame.ScaleY);
        PrintPageHeader(painter, index + 1, frame.HeaderWidth);
        painter.restore();
    }
}

void PrintPageHeader(QPainter &painter, int pageNumber, double printableWidth) {
    const core::THeaderPlacement at = core::PageHeaderPlacement(printableWidth);
    // It is laid out against the 96 dpi device, so 8 pt get the same pixel size as the document's
    // text. The painter's scale then maps them to dots.
    QTextLayout layout(FromCp1251(core::PageHeaderText(pageNumber)), HeaderFont(), &DocumentDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A very large line width keeps the text on one line, so naturalTextWidth is the width of the
    // whole header.
    line.setLineWidth(1e6);
    layout.endLayout();
    const double width = line.naturalTextWidth();
    painter.save();
    painter.setPen(Qt::black);
    // Starting at Right minus the text width makes the header end exactly at Right.
    layout.draw(&painter, QPointF(at.Right - width, at.Top));
    painter.restore();
}

bool RecordPages(TPrintDocument &doc, TPageRecorder &recorder, float zoom, const TPageProgress &progress) {
    // The provider is asked afresh. Without a reachable printer nothing is cleared or recorded,
    // and the call reports an abort.
    const std::optional<core::TPrinterMetrics> metrics = recorder.DeviceMetrics();
    if (!metrics)
        return true;
    // The old pages are dropped and the metrics remembered, so FollowPrinter can later tell
    // whether the sheet changed.
    recorder.ClearPages(*metrics);
    bool abort = false;
    if (progress)
        progress(0, abort);
    if (abort)
        return true;
    const int count = LayOutPages(doc, *metrics, zoom);
    for (int i = 0; i < count; ++i) {
        QPicture page;
        {
            // The painter lives in its own scope, so it has ended before the picture is stored. A
            // QPicture is only complete once its painter ends.
            QPainter painter(&page);
            DrawPage(doc, painter, *metrics, zoom, i, recorder.PrintPageNumbers);
        }
        recorder.AddPage(page);
        if (progress)
            progress(i + 1, abort);
        if (abort)
            return true;
    }
    // False means every page was recorded.
    return false;
}

TPrintResult PrintPages(TPrintDocument &doc, QPagedPaintDevice &device, int resolution, float zoom,
                        core::TPageRange range, bool headers, const TPageProgress &progress, QString *error) {
    const core::TPrinterMetrics metrics = MetricsOf(device.pageLayout(), resolution);
    bool abort = false;
    if (progress)
        progress(0, abort);
    if (abort)
        return TPrintResult::Aborted;
    const int count = LayOutPages(doc, metrics, zoom);
    // If no page of the range is left after clamping, the message comes from core's text built
    // from the page count and the range as it was asked for.
    const core::TPageRange pages = core::ClampRange(range, count);
    if (pages.Empty()) {
        Report(error, FromCp1251(core::MissingPagesText(count, range)));
        return TPrintResult::NothingToPrint;
    }
    QPainter painter;
    // Painting begins only once the range is known to hold a page, so an empty range never opens
    // the device.
    if (!painter.begin(&device)) {
        Report(error, QStringLiteral("Не удалось начать печать."));
        return TPrintResult::Failed;
    }
    TPrintResult result = TPrintResult::Printed;
    for (int n = pages.First; n <= pages.Last; ++n) {
        // The device is already on its first page when painting begins, so newPage is called only
        // between pages.
        if (n > pages.First && !device.newPage()) {
            Report(error, QStringLiteral("Не удалось начать новую страницу."));
            result = TPrintResult::Failed;
            break;
        }
        // DrawPage takes an index counted from 0, while n counts from 1.
        DrawPage(doc, painter, metrics, zoom, n - 1, headers);
        if (progress)
            progress(n, abort);
        if (abort) {
            result = TPrintResult::Aborted;
            break;
        }
    }
    // end() is called after an abort or a failed newPage too. Its failure replaces the result only
    // when that is not already Failed, so the first error message is kept.
    if (!painter.end() && result != TPrintResult::Failed) {
        Report(error, QStringLiteral("Не удалось передать страницы на печать."));
        result = TPrintResult::Failed;
    }
    return result;
}

} // namespace platform
