/*
 * Steps the print and view zooms on a mouse click, maps the zoom list entries to their texts, fit
 * modes and view zooms, and lays out the preview's page panels in the scroll box.
 * ComputePreviewLayout draws on FitModeOfZoomIndex and ZoomListViewZoom. It derives the fit-page
 * and fit-width zooms from the paper size in inches and the client area, takes the zoom the
 * selected entry names, then sizes the pages and the container and centres the pages in it. The
 * functions keep no state; only the entry texts are built once, in Windows-1251.
 */
#include "core/print/preview_zoom.h"

#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace core {

// The limit is checked before the step, so 2.9 still grows once to about 3.19, while a right click
// at 0.05 or below leaves the zoom as it is.
float PrintZoomClick(float zoom, TClickButton button) {
    // The product is taken wide and stored back into single precision.
    if (button == TClickButton::Left && zoom < 3.0f)
        return static_cast<float>(double(zoom) * 1.1);
    if (button == TClickButton::Right && zoom > 0.05f)
        return static_cast<float>(double(zoom) / 1.1);
    return zoom;
}

// As with the print zoom, the bound is tested before stepping: 19 grows to 23.75 on a left click.
double ViewZoomClick(double zoom, TClickButton button) {
    if (button == TClickButton::Left && zoom < 20)
        return zoom * 1.25;
    if (button == TClickButton::Right && zoom > 0.1)
        return zoom / 1.25;
    return zoom;
}

// The table is built on the first call and kept; its order is the list's order, so entry 6 is
// "100%".
std::string ZoomEntryText(int index) {
    static const std::array<std::string, kZoomEntryCount> entries = {Utf8ToCp1251("Страница целиком"),
                                                                     Utf8ToCp1251("По ширине страницы"),
                                                                     Utf8ToCp1251("Вручную"),
                                                                     "25%",
                                                                     "50%",
                                                                     "75%",
                                                                     "100%",
                                                                     "125%",
                                                                     "150%",
                                                                     "200%",
                                                                     "300%",
                                                                     "400%"};
    // A negative index or one of 12 or more gives the empty string.
    if (index < 0 || index >= kZoomEntryCount)
        return {};
    return entries[static_cast<size_t>(index)];
}

// -1 and 0 give Page and 1 gives Width; the manual entry, every percentage and any index past the
// list give None.
TFitMode FitModeOfZoomIndex(int index) {
    if (index < 0 || index == kZoomFitPage)
        return TFitMode::Page;
    if (index == kZoomFitWidth)
        return TFitMode::Width;
    return TFitMode::None;
}

double ZoomListViewZoom(int index, double fitPage, double fitWidth, double lastUsed) {
    // The nine percentages are list entries 3 to 11, so entry 3 ("25%") maps to fixed[0].
    static constexpr std::array<double, 9> fixed = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
    if (index < 0 || index == kZoomFitPage)
        return fitPage;
    if (index == kZoomFitWidth)
        return fitWidth;
    if (index == kZoomManual)
        return lastUsed;
    // Here the index is 3 to 11; e.g. entry 7 ("125%") gives fixed[4] = 1.25.
    if (index < kZoomEntryCount)
        return fixed[static_cast<size_t>(index - 3)];
    return 1.0;
}

TPreviewLayout ComputePreviewLayout(const TPreviewLayoutInput &in) {
    TPreviewLayout out;
    out.TwoPages = in.TwoPages;
    // In two-page mode no fit is reported even for a fit entry; TwoPages itself is cleared below
    // for those entries.
    out.Fit = in.TwoPages ? TFitMode::None : FitModeOfZoomIndex(in.ZoomIndex);
    const double s = in.ScreenDpi;
    const double paperInchesH = in.ResY > 0 ? double(in.PaperHeight) / in.ResY : 0;
    const double paperInchesW = in.ResX > 0 ? double(in.PaperWidth) / in.ResX : 0;
    // 20 pixels of the client area stay free; e.g. client height 1076 at 96 dpi with 11.69-inch
    // paper gives 1056 / 96 / 11.69, about 0.94. Without a resolution or paper size the zoom is
    // 1.0.
    const double byHeight = paperInchesH > 0 ? (in.ClientHeight - 20) / s / paperInchesH : 1.0;
    const double byWidth = paperInchesW > 0 ? (in.ClientWidth - 20) / s / paperInchesW : 1.0;
    // Fit page takes the smaller zoom so that the whole sheet shows both ways.
    const double fitPage = std::min(byHeight, byWidth);
    out.ViewZoom = ZoomListViewZoom(in.ZoomIndex, fitPage, byWidth, in.LastViewZoom);
    // No selection and the two fit entries force a single page.
    if (in.ZoomIndex < 0 || in.ZoomIndex == kZoomFitPage || in.ZoomIndex == kZoomFitWidth)
        out.TwoPages = false;

    // Screen pixels, truncated: zoom 1.0 at 96 dpi on 8.27-inch paper gives 793.92, so 793.
    out.PageHeight = static_cast<int>(std::trunc(s * out.ViewZoom * paperInchesH));
    out.PageWidth = static_cast<int>(std::trunc(s * out.ViewZoom * paperInchesW));
    // c is the row width, 20 pixels added after each page.
    int c = out.PageWidth + 20;
    if (out.TwoPages)
        c += out.PageWidth + 20;
    // The container is at least the client area less one pixel, plus 40 pixels.
    const int d = std::max(out.PageHeight + 20, in.ClientHeight - 1);
    out.ContainerHeight = d + 40;
    out.ContainerWidth = std::max(c, in.ClientWidth - 1) + 40;

    out.Page1Top = out.PageHeight + 20 < out.ContainerHeight ? (out.ContainerHeight - out.PageHeight) / 2 : 10;
    // Centres the row without its trailing 20 pixels; e.g. one page 793 wide, client 1000: c =
    // 813, container max(813, 999) + 40 = 1039, left (1039 - 793) / 2 = 123.
    out.Page1Left = c < out.ContainerWidth ? (out.ContainerWidth - (c - 20)) / 2 : 10;
    out.Page2Top = out.Page1Top;
    // The second page's position is set in one-page mode too.
    out.Page2Left = out.Page1Left + out.PageWidth + 20;
    return out;
}

} // namespace core
