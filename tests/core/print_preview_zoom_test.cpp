// The preview's zoom steps, zoom list and page placement.
#include "archive_test_util.h"

#include "core/print/preview_zoom.h"
#include "core/print/print_texts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using core::TClickButton;
using testutil::W;

// Each left click multiplies the zoom by 1.1 in float. After 11 clicks the zoom is about 2.85,
// below 3, so a twelfth click gives about 3.14. From there left clicks return the zoom unchanged,
// and the status text shows it as a rounded percent.
TEST(PrintZoomClick, leftClicksFrom100PercentStopAt314) {
    const std::vector<std::string> expected = {"110%", "121%", "133%", "146%", "161%", "177%",
                                               "195%", "214%", "236%", "259%", "285%", "314%"};
    float zoom = 1.0f;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        zoom = core::PrintZoomClick(zoom, TClickButton::Left);
        EXPECT_EQ(core::PrintZoomStatusText(zoom), W(" Масштаб печати: ") + expected[i]);
    }
    // Single-precision products, not powers of 1.1 taken in double.
    EXPECT_NE(double(zoom), std::pow(1.1, 12));
    EXPECT_GE(zoom, 3.0f);
    EXPECT_EQ(core::PrintZoomClick(zoom, TClickButton::Left), zoom);
    // A button other than left or right never changes the zoom.
    EXPECT_EQ(core::PrintZoomClick(zoom, TClickButton::Other), zoom);
}

// Right clicks shrink the zoom by the factor 1.1 while it is above 0.05; the loop counts clicks
// until one returns the same value.
TEST(PrintZoomClick, rightClicksStopAtFivePercent) {
    float zoom = 1.0f;
    int clicks = 0;
    for (float next = core::PrintZoomClick(zoom, TClickButton::Right); next != zoom;
         next = core::PrintZoomClick(zoom, TClickButton::Right)) {
        zoom = next;
        ++clicks;
    }
    EXPECT_EQ(clicks, 32); // 1.1^-31 = 0.052 is still above 0.05
    EXPECT_LE(zoom, 0.05f);
    EXPECT_GT(zoom, 0.045f);
    // A left click from below 3 after right clicks multiplies again.
    EXPECT_FLOAT_EQ(core::PrintZoomClick(zoom, TClickButton::Left), static_cast<float>(double(zoom) * 1.1));
}

TEST(ViewZoomClick, limits_table) {
    struct Case {
        const char *name;
        double zoom;
        TClickButton button;
        double expected;
    };
    const Case cases[] = {
        {"16 gives 20", 16, TClickButton::Left, 20},
        {"20 stays", 20, TClickButton::Left, 20},
        {"just below 20 still grows", 19.9, TClickButton::Left, 19.9 * 1.25},
        {"right click divides", 1.0, TClickButton::Right, 0.8},
        {"0.1 stays", 0.1, TClickButton::Right, 0.1},
        {"just above 0.1 shrinks", 0.11, TClickButton::Right, 0.11 / 1.25},
        {"another button", 1.0, TClickButton::Other, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(core::ViewZoomClick(c.zoom, c.button), c.expected);
    }
}

// The first three entries are the page fit, the width fit and the manual entry, and entries 3 to
// 11 are fixed percentages. An index outside 0 to 11 has no text.
TEST(ZoomList, entriesAndTheirZooms) {
    EXPECT_EQ(core::ZoomEntryText(0), W("Страница целиком"));
    EXPECT_EQ(core::ZoomEntryText(1), W("По ширине страницы"));
    EXPECT_EQ(core::ZoomEntryText(2), W("Вручную"));
    EXPECT_EQ(core::ZoomEntryText(3), "25%");
    EXPECT_EQ(core::ZoomEntryText(11), "400%");
    EXPECT_EQ(core::ZoomEntryText(12), "");
    EXPECT_EQ(core::ZoomEntryText(-1), "");

    struct Case {
        int index;
        double expected;
        core::TFitMode fit;
    };
    // Indexes 0 and -1 take the page fit passed in, 1 the width fit, and 2 the last manual zoom.
    // Indexes 3 to 11 give fixed zooms, and any index past them gives 1.0.
    const Case cases[] = {
        {-1, 0.4, core::TFitMode::Page}, {0, 0.4, core::TFitMode::Page},  {1, 0.9, core::TFitMode::Width},
        {2, 1.7, core::TFitMode::None},  {3, 0.25, core::TFitMode::None}, {6, 1.0, core::TFitMode::None},
        {9, 2.0, core::TFitMode::None},  {11, 4.0, core::TFitMode::None}, {12, 1.0, core::TFitMode::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_DOUBLE_EQ(core::ZoomListViewZoom(c.index, 0.4, 0.9, 1.7), c.expected);
        EXPECT_EQ(core::FitModeOfZoomIndex(c.index), c.fit);
    }
}

// A4 at 600 dpi in a scroll box of 800 x 600 on a 96 dpi screen.
core::TPreviewLayoutInput A4In(int zoomIndex, bool twoPages) {
    // Fit page is entry 0, and LastViewZoom 1.7 is what the manual entry 2 returns.
    core::TPreviewLayoutInput in;
    in.ZoomIndex = zoomIndex;
    in.TwoPages = twoPages;
    in.ClientWidth = 800;
    in.ClientHeight = 600;
    in.ScreenDpi = 96;
    in.PaperWidth = 4960;
    in.PaperHeight = 7016;
    in.ResX = 600;
    in.ResY = 600;
    in.LastViewZoom = 1.7;
    return in;
}

TEST(PreviewLayout, fourHundredPercentWithTwoPages) {
    const core::TPreviewLayout l = core::ComputePreviewLayout(A4In(11, true));
    EXPECT_TRUE(l.TwoPages);
    EXPECT_EQ(l.Fit, core::TFitMode::None);
    EXPECT_DOUBLE_EQ(l.ViewZoom, 4.0);
    EXPECT_EQ(l.PageWidth, 3174); // Trunc(96 * 4 * 4960 / 600)
    EXPECT_EQ(l.PageHeight, 4490);
    const int extent = (l.PageWidth + 20) * 2;
    EXPECT_EQ(l.ContainerWidth, extent + 40);
    EXPECT_EQ(l.ContainerHeight, l.PageHeight + 20 + 40);
    EXPECT_EQ(l.Page2Left - (l.Page1Left + l.PageWidth), 20);
    EXPECT_EQ(l.Page1Top, l.Page2Top);
    // Both pages together, centred: as much room left of the first as right of the second.
    EXPECT_EQ(l.Page1Left, l.ContainerWidth - (l.Page2Left + l.PageWidth));
    EXPECT_EQ(l.Page1Top, (l.ContainerHeight - l.PageHeight) / 2);
}

TEST(PreviewLayout, fitEntriesForceOnePage_table) {
    struct Case {
        const char *name;
        int index;
        bool twoPages;
        double zoom;
        bool expectTwo;
    };
    // The fits use the client area less 20 pixels, over the paper size in inches. byHeight is
    // about 0.52 and byWidth about 0.98, so fit page follows the height.
    const double byHeight = 580 / 96.0 / (7016 / 600.0);
    const double byWidth = 780 / 96.0 / (4960 / 600.0);
    const Case cases[] = {
        {"fit page: the smaller fit", 0, false, std::min(byHeight, byWidth), false},
        {"fit page with two pages asked: one page", 0, true, std::min(byHeight, byWidth), false},
        {"no selection counts as fit page", -1, true, std::min(byHeight, byWidth), false},
        {"fit width", 1, true, byWidth, false},
        {"manual keeps the last zoom and two pages", 2, true, 1.7, true},
        {"100 %", 6, false, 1.0, false},
    };
    // Both fit entries drop the second page even when two are asked for; the manual entry keeps
    // two.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const core::TPreviewLayout l = core::ComputePreviewLayout(A4In(c.index, c.twoPages));
        EXPECT_DOUBLE_EQ(l.ViewZoom, c.zoom);
        EXPECT_EQ(l.TwoPages, c.expectTwo);
    }
}

// At 25 % the page is 198 x 280 pixels, truncated from 198.4 and 280.64. The container is the
// client area less one pixel on each axis plus 40, and the page is centred in it.
TEST(PreviewLayout, smallPageIsCentredInTheClientArea) {
    const core::TPreviewLayout l = core::ComputePreviewLayout(A4In(3, false)); // 25 %
    EXPECT_EQ(l.PageWidth, 198);
    EXPECT_EQ(l.PageHeight, 280);
    EXPECT_EQ(l.ContainerWidth, 799 + 40);
    EXPECT_EQ(l.ContainerHeight, 599 + 40);
    EXPECT_EQ(l.Page1Left, (l.ContainerWidth - l.PageWidth) / 2);
    EXPECT_EQ(l.Page1Top, (l.ContainerHeight - l.PageHeight) / 2);
}

} // namespace
