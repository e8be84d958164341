#pragma once
// Formatting a print document into pages and drawing them: one code path for the preview's
// recorded pages, the printer and the PDF, so that all three break pages at the same places.
//
// A page is drawn in printer dots with the origin at the printable area's top-left corner (where a
// QPainter on a QPrinter starts). The text is scaled from document pixels by the print zoom and
// placed by core::PageFrame: at zoom 1 it keeps 20 mm from every edge of the sheet.
#include "core/print/print_texts.h"
#include "core/print/printer_metrics.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace platform {

class TPageRecorder;
class TPrintDocument;

core::TPrinterMetrics MetricsOf(const QPageLayout &layout, int resolution);
core::TPrinterMetrics MetricsOf(const QPrinter &printer, int resolution);

// Called with 0 before the first page and with each page number (from 1) once the page is done;
// setting abort stops the run after that page.
using TPageProgress = std::function<void(int pageNumber, bool &abort)>;

// Lays the document out for the metrics at the print zoom; the number of pages (at least 1: an
// empty text has one empty page).
int LayOutPages(TPrintDocument &doc, const core::TPrinterMetrics &metrics, float zoom);

// Draws page `index` (from 0) of the document as laid out by LayOutPages, with the page header
// when asked.
void DrawPage(TPrintDocument &doc, QPainter &painter, const core::TPrinterMetrics &metrics, float zoom, int index,
              bool header);

// The page header: "Страница N" in Arial 8 pt, ending at x = width - 50, its top at y = 40, in the
// page's logical units (document pixels from the printable area's corner; width: the printable
// width in those units). The painter is already scaled to those units.
void PrintPageHeader(QPainter &painter, int pageNumber, double printableWidth);

// Records every page into the recorder at the zoom, with headers when its PrintPageNumbers is
// set. Returns true when aborted: by the progress, or because no printer can be reached. The pages
// recorded before an abort stay.
bool RecordPages(TPrintDocument &doc, TPageRecorder &recorder, float zoom, const TPageProgress &progress);

enum class TPrintResult { Printed, Aborted, NothingToPrint, Failed };

// Prints the pages of `range` (1-based, clamped to the text) to a printer or PDF writer, without
// page headers unless asked. `error` gets what failed.
TPrintResult PrintPages(TPrintDocument &doc, QPagedPaintDevice &device, int resolution, float zoom,
                        core::TPageRange range, bool headers, const TPageProgress &progress, QString *error = nullptr);

} // namespace platform
