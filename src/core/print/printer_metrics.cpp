/*
 * Turns a printer's device metrics into the document-pixel area a text is laid out in at a print
 * zoom, the dot scale and origin of that area on the page, and the start zoom that fits a picture.
 * The zoom scales the resolution: zoomed dots per inch are rounded half to even, and so is every
 * zoomed offset or margin before it is summed. PageFrame builds on UsableArea. FitPictureZoom
 * calls UsableArea for whichever orientation it has settled on so far.
 */
#include "core/print/printer_metrics.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {

// Ties go to the even neighbour, as the printing layout rounds.
int RoundEven(double v) {
    // nearbyint follows the current rounding mode, so this relies on the mode being left at its
    // default.
    const double r = std::nearbyint(v); // the default rounding mode is to nearest, ties to even
    return static_cast<int>(r);
}

// Dots of a 20 mm margin at a scaled resolution.
int MarginDots(int scaledRes) {
    // 20 mm is 20 / 25.4 inches: at 600 dpi, 472.44 truncates to 472 dots.
    return static_cast<int>(std::trunc(scaledRes * 20 / 25.4));
}

} // namespace

TPrinterMetrics Rotated(const TPrinterMetrics &m) {
    // Each pair swaps: resolution, paper, offset and printable size.
    return {m.ResY, m.ResX, m.PaperHeight, m.PaperWidth, m.OffsetY, m.OffsetX, m.PageHeight, m.PageWidth};
}

TAreaSize UsableArea(const TPrinterMetrics &m, float zoom, int screenDpi) {
    const double z = zoom;
    // The zoomed resolution: zoom 1.1 at 600 dpi gives 660.
    const int rx = RoundEven(z * m.ResX);
    const int ry = RoundEven(z * m.ResY);
    // A zero or negative zoomed resolution gives {0, 0} before anything is divided by it.
    if (rx <= 0 || ry <= 0)
        return {};
    // The unprintable strips on the right and bottom, never below 0.
    const int rightMargin = std::max(m.PaperWidth - m.PageWidth - m.OffsetX, 0);
    const int bottomMargin = std::max(m.PaperHeight - m.PageHeight - m.OffsetY, 0);
    const int mx = MarginDots(rx);
    const int my = MarginDots(ry);
    // The printable size stays unzoomed, the unprintable strips are zoomed, and twice the zoomed
    // margin comes off; e.g. 600 dpi, PageWidth 4800, strips 100 each, zoom 1: 4800 + 100 + 100 -
    // 944 = 4056, and 4056 * 96 / 600 = 648.96 rounds to 649.
    const double w = m.PageWidth + RoundEven(z * m.OffsetX) + RoundEven(z * rightMargin) - 2.0 * mx;
    const double h = m.PageHeight + RoundEven(z * m.OffsetY) + RoundEven(z * bottomMargin) - 2.0 * my;
    return {RoundEven(w * screenDpi / rx), RoundEven(h * screenDpi / ry)};
}

TPageFrame PageFrame(const TPrinterMetrics &m, float zoom, int screenDpi) {
    TPageFrame f;
    const double z = zoom;
    const int rx = RoundEven(z * m.ResX);
    const int ry = RoundEven(z * m.ResY);
    if (rx <= 0 || ry <= 0 || screenDpi <= 0)
        return f;
    f.Usable = UsableArea(m, zoom, screenDpi);
    // Dots per document pixel: 600 / 96 = 6.25 at zoom 1.
    f.ScaleX = double(rx) / screenDpi;
    f.ScaleY = double(ry) / screenDpi;
    // At zoom 1 the text starts 20 mm from the sheet's left and top edges.
    f.OriginX = MarginDots(rx) - RoundEven(z * m.OffsetX);
    f.OriginY = MarginDots(ry) - RoundEven(z * m.OffsetY);
    // The printable width over the scale: 4800 / 6.25 = 768.
    f.HeaderWidth = m.PageWidth / f.ScaleX;
    return f;
}

float FitPictureZoom(int width, int height, TPageOrientation &orientation, const TPrinterMetrics &portrait,
                     const TPrinterMetrics &landscape, int screenDpi) {
    // The orientation is left untouched here.
    if (width == 0 || height == 0)
        return 1.0f;
    const auto area = [&](float z) {
        return UsableArea(orientation == TPageOrientation::Portrait ? portrait : landscape, z, screenDpi);
    };
    float z = 1.0f;
    TAreaSize usable = area(1.0f);
    // A wide picture that overflows a portrait sheet turns the page to landscape and scales to the
    // landscape width; that zoom is above 1 when the picture is narrower than the landscape area.
    if (width > height) {
        if (orientation == TPageOrientation::Portrait) {
            if (width > usable.Width) {
                orientation = TPageOrientation::Landscape;
                z = static_cast<float>(double(area(1.0f).Width) / width);
            }
        } else if (width > usable.Width) {
            z = static_cast<float>(double(usable.Width) / width);
        }
        // If the height fits at that zoom it stands; otherwise the height at zoom 1 sets the zoom.
        if (height <= area(z).Height)
            return z;
        return static_cast<float>(double(area(1.0f).Height) / height);
    }
    // A tall or square picture that fits at zoom 1 keeps the orientation, landscape included.
    if (height <= usable.Height)
        return 1.0f;
    if (orientation == TPageOrientation::Landscape) {
        orientation = TPageOrientation::Portrait;
        // Otherwise a landscape sheet turns portrait and the area is measured again.
        usable = area(1.0f);
    }
    if (height > usable.Height)
        z = static_cast<float>(double(usable.Height) / height);
    // If the width fits at that zoom it stands; otherwise the width at zoom 1 decides.
    if (width <= area(z).Width)
        return z;
    return static_cast<float>(double(area(1.0f).Width) / width);
}

} // namespace core
