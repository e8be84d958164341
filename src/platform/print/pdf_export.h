#pragma once
// A text's printable HTML written as a PDF, page for page as the reader prints it: the same layout
// and page breaks as the preview, at a print zoom and orientation, a page range, with or without
// the page header. Needs a QGuiApplication (the offscreen platform will do).
#include "core/print/print_texts.h"
#include "core/print/printer_metrics.h"

#include <QMarginsF>
#include <QPageSize>
#include <QString>

namespace platform {

class TPrintDocument;

struct TPdfOptions {
    float Zoom = 1.0f;
    core::TPageOrientation Orientation = core::TPageOrientation::Portrait;
    core::TPageRange Range{1, core::kAllPagesLast};
    bool PageNumbers = false;
    QPageSize Paper = QPageSize(QPageSize::A4);
    QMarginsF MarginsMm{0, 0, 0, 0}; // the part of the sheet a printer cannot reach
    int Resolution = 1200;
    QString Title;
};

struct TPdfResult {
    bool Ok = false;
    int PageCount = 0;    // of the text at this zoom and orientation
    int PagesWritten = 0; // of the range
    QString Error;        // what failed, for the user
};

// Writes the pages to outFile: a new file beside it first, renamed over outFile when complete, so a
// failure leaves any old file as it was. A range with no page of the text is an error.
TPdfResult WritePrintPdf(TPrintDocument &doc, const QString &outFile, const TPdfOptions &options);

} // namespace platform
