#pragma once
// The print preview's zooms and page geometry: the print-zoom and view-zoom steps of a mouse
// click, the zoom list, and where the pages sit in the scroll box.
#include "core/print/printer_metrics.h"

#include <string>

namespace core {

enum class TClickButton { Left, Right, Other };

// Print zoom (single precision, 1.0 = 100 %): a left click below 3 multiplies by 1.1, a right click
// above 0.05 divides by 1.1; anything else keeps it.
float PrintZoomClick(float zoom, TClickButton button);
// View zoom (1.0 = the paper at its real size): a left click below 20 multiplies by 1.25, a right
// click above 0.1 divides by 1.25.
double ViewZoomClick(double zoom, TClickButton button);

// The zoom list: "Страница целиком", "По ширине страницы", "Вручную", then 25 % to 400 %.
inline constexpr int kZoomEntryCount = 12;
inline constexpr int kZoomFitPage = 0;
inline constexpr int kZoomFitWidth = 1;
inline constexpr int kZoomManual = 2;
// Entry text, Windows-1251; empty outside the list.
std::string ZoomEntryText(int index);

enum class TFitMode { None, Page, Width };
// The fit mode the zoom list selects; no selection (-1) counts as the first entry.
TFitMode FitModeOfZoomIndex(int index);

struct TPreviewLayoutInput {
    int ZoomIndex = kZoomFitPage; // -1: nothing selected
    bool TwoPages = false;
    int ClientWidth = 0; // the scroll box's client area, screen pixels
    int ClientHeight = 0;
    double ScreenDpi = 96;
    int PaperWidth = 0; // printer dots
    int PaperHeight = 0;
    int ResX = 0;
    int ResY = 0;
    double LastViewZoom = 1.0; // what "Вручную" keeps
};

struct TPreviewLayout {
    double ViewZoom = 1.0;
    bool TwoPages = false; // the fit entries force one page
    TFitMode Fit = TFitMode::Page;
    int PageWidth = 0; // each page panel
    int PageHeight = 0;
    int ContainerWidth = 0;
    int ContainerHeight = 0;
    int Page1Left = 0;
    int Page1Top = 0;
    int Page2Left = 0; // the second page follows the first 20 pixels on
    int Page2Top = 0;
};

TPreviewLayout ComputePreviewLayout(const TPreviewLayoutInput &in);

// View zoom of a zoom list entry: fit page, fit width, the last used one, or the fixed percentage;
// any other index counts as 1.0.
double ZoomListViewZoom(int index, double fitPage, double fitWidth, double lastUsed);

} // namespace core
