#include "platform/print/pdf_export.h"

#include "platform/print/page_formatter.h"
#include "platform/print/print_document.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

namespace platform {

TPdfResult WritePrintPdf(TPrintDocument &doc, const QString &outFile, const TPdfOptions &options) {
    TPdfResult result;
    if (options.Range.First < 1 || options.Range.Empty()) {
        result.Error =
            QStringLiteral("Неверный диапазон страниц: %1–%2.").arg(options.Range.First).arg(options.Range.Last);
        return result;
    }
    QSaveFile file(outFile);
    if (!file.open(QIODevice::WriteOnly)) {
        result.Error = QStringLiteral("Не удалось создать файл %1: %2").arg(outFile, file.errorString());
        return result;
    }
    QPdfWriter writer(&file);
    writer.setResolution(options.Resolution);
    writer.setCreator(QStringLiteral("Quillmark"));
    writer.setTitle(options.Title);
    const QPageLayout::Orientation orientation =
        options.Orientation == core::TPageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    writer.setPageLayout(QPageLayout(options.Paper, orientation, options.MarginsMm, QPageLayout::Millimeter));

    const core::TPrinterMetrics metrics = MetricsOf(writer.pageLayout(), options.Resolution);
    result.PageCount = LayOutPages(doc, metrics, options.Zoom);
    const core::TPageRange pages = core::ClampRange(options.Range, result.PageCount);
    if (pages.Empty()) {
        result.Error = QStringLiteral("В тексте %1 стр.: страниц %2–%3 в нём нет.")
                           .arg(result.PageCount)
                           .arg(options.Range.First)
                           .arg(options.Range.Last);
        file.cancelWriting();
        return result;
    }
    QString error;
    const TPrintResult printed =
        PrintPages(doc, writer, options.Resolution, options.Zoom, pages, options.PageNumbers, {}, &error);
    if (printed != TPrintResult::Printed) {
        result.Error = error;
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.Error = QStringLiteral("Не удалось записать файл %1: %2").arg(outFile, file.errorString());
        return result;
    }
    result.Ok = true;
    result.PagesWritten = pages.Last - pages.First + 1;
    return result;
}

} // namespace platform
