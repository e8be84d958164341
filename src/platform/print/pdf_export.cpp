/*
 * Writes a print document to a PDF held in memory, through QPdfWriter and the same LayOutPages and
 * PrintPages path that printing uses. The bytes are then saved with core's atomic file writer. A
 * range that starts before 1 or is empty is rejected before any layout. A range with no page of
 * the laid-out text is rejected before anything is drawn. PageCount is filled in as soon as layout
 * has run, even when a later step fails.
 */
#include "platform/print/pdf_export.h"

#include "core/common/file_io.h"

#include "platform/print/page_formatter.h"
#include "platform/print/print_document.h"
#include "platform/qt_text.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>

namespace platform {

TPdfResult WritePrintPdf(TPrintDocument &doc, const QString &outFile, const TPdfOptions &options) {
    TPdfResult result;
    if (options.Range.First < 1 || options.Range.Empty()) {
        result.Error =
            QStringLiteral("Неверный диапазон страниц: %1–%2.").arg(options.Range.First).arg(options.Range.Last);
        return result;
    }
    // Made in memory, then written whole by core's writer.
    QBuffer file;
    // The buffer is opened before the writer is built on it, and the PDF's bytes collect in
    // file.data().
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setResolution(options.Resolution);
    writer.setCreator(QStringLiteral("Quillmark"));
    writer.setTitle(options.Title);
    const QPageLayout::Orientation orientation =
        options.Orientation == core::TPageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The margins mark what a printer cannot reach, and MetricsOf then reads the printable area
    // from this layout.
    writer.setPageLayout(QPageLayout(options.Paper, orientation, options.MarginsMm, QPageLayout::Millimeter));

    const core::TPrinterMetrics metrics = MetricsOf(writer.pageLayout(), options.Resolution);
    result.PageCount = LayOutPages(doc, metrics, options.Zoom);
    // The clamped range is what PrintPages is given and what PagesWritten counts.
    const core::TPageRange pages = core::ClampRange(options.Range, result.PageCount);
    if (pages.Empty()) {
        result.Error = QStringLiteral("В тексте %1 стр.: страниц %2–%3 в нём нет.")
                           .arg(result.PageCount)
                           .arg(options.Range.First)
                           .arg(options.Range.Last);
        return result;
    }
    QString error;
    const TPrintResult printed =
        PrintPages(doc, writer, options.Resolution, options.Zoom, pages, options.PageNumbers, {}, &error);
    if (printed != TPrintResult::Printed) {
        result.Error = error;
        return result;
    }
    // The buffer is read only after PrintPages has ended its painter, which completes the PDF.
    const QByteArray &pdf = file.data();
    try {
        // Only core::EFileError is caught here and turned into text for the user.
        core::WriteFileAtomically(FsPath(outFile), std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())),
                                  {.MakeFolder = false});
    } catch (const core::EFileError &e) {
        result.Error = ErrorText(e);
        return result;
    }
    result.Ok = true;
    // For example, pages 3–5 give 3.
    result.PagesWritten = pages.Last - pages.First + 1;
    return result;
}

} // namespace platform
