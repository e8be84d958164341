#pragma once
// The page geometry of printing: a printer's device metrics, the part of the paper a text is laid
// out on at a print zoom, and the start zoom and orientation that fit a picture on one page.
//
// Printer quantities are in printer dots; the document is laid out in document pixels, of which a
// screen shows `screenDpi` per inch. Print zoom 1.0 prints a document pixel at 1/screenDpi inch.
namespace core {

enum class TPageOrientation { Portrait, Landscape };

struct TPrinterMetrics {
    int ResX = 0; // dots per inch
    int ResY = 0;
    int PaperWidth = 0; // the physical sheet
    int PaperHeight = 0;
    int OffsetX = 0; // top-left corner of the printable area on the sheet
    int OffsetY = 0;
    int PageWidth = 0; // the printable area
    int PageHeight = 0;

    bool operator==(const TPrinterMetrics &) const = default;
};

// The same printer turned a quarter: the axes swap.
TPrinterMetrics Rotated(const TPrinterMetrics &m);

struct TAreaSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TAreaSize &) const = default;
};

// The paper less 20 mm at each edge, in document pixels at print zoom `zoom`. Each product with the
// zoom is rounded before it is summed, as the page layout counts them; {0, 0} without a resolution.
TAreaSize UsableArea(const TPrinterMetrics &m, float zoom, int screenDpi);

// Where the document falls on a page at a print zoom: the usable area in document pixels, the
// printer dots per document pixel, and the top-left of the laid-out text in printable-area dots.
struct TPageFrame {
    TAreaSize Usable;
    double ScaleX = 0; // printer dots per document pixel
    double ScaleY = 0;
    int OriginX = 0; // relative to the printable area's top-left corner
    int OriginY = 0;
    // The printable width in document pixels: the page header's coordinates.
    double HeaderWidth = 0;
};
TPageFrame PageFrame(const TPrinterMetrics &m, float zoom, int screenDpi);

// Start print zoom for a picture of width x height pixels; may turn `orientation` so that the
// picture fits one page. `portrait` and `landscape` are the printer's metrics in each orientation.
// A square picture counts as taller than wide; a zero side gives 1.0.
float FitPictureZoom(int width, int height, TPageOrientation &orientation, const TPrinterMetrics &portrait,
                     const TPrinterMetrics &landscape, int screenDpi);

} // namespace core
