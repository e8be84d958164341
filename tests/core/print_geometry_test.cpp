// Page geometry of printing: the usable area at a print zoom, where the text falls on the sheet, and
// the start zoom and orientation of a picture.
#include "core/print/printer_metrics.h"

#include <gtest/gtest.h>

namespace {

using core::TPageOrientation;
using core::TPrinterMetrics;

// A4 at 600 dpi with 100 dots (4.2 mm) the printer cannot reach at each edge.
const TPrinterMetrics kA4{600, 600, 4960, 7016, 100, 100, 4760, 6816};
// Rotated swaps every width and height pair and every x and y pair, giving the landscape sheet
// checked below.
const TPrinterMetrics kA4Landscape = core::Rotated(kA4);

// The sheet width is the printable width plus a left offset and a right offset, both scaled by the
// zoom. From it come two 20 mm margins (472 dots at 600 dpi, times the zoom), and the rest
// converts to pixels at screenDpi over resolution times zoom, rounded to the nearest.
TEST(UsableArea, paperLess20mmEachEdgeInDocumentPixels_table) {
    struct Case {
        const char *name;
        TPrinterMetrics metrics;
        float zoom;
        int screenDpi;
        core::TAreaSize expected;
    };
    // The right offset is the sheet width less the printable width and the left offset. With
    // uneven offsets 103 and 97, times 1.5, this gives 154 and 146; a printable area wider than
    // the sheet makes it 0, not negative.
    const Case cases[] = {
        // (4760 + 100 + 100 - 2 * 472) * 96 / 600 = 642.56; (6816 + 200 - 944) * 96 / 600 = 971.52
        {"A4 portrait at 100 %", kA4, 1.0f, 96, {643, 972}},
        {"A4 landscape at 100 %", kA4Landscape, 1.0f, 96, {972, 643}},
        // Rx' = 1200, margin 944: (4760 + 200 + 200 - 1888) * 96 / 1200 = 261.76
        {"200 %: the margins grow with the zoom", kA4, 2.0f, 96, {262, 426}},
        // Rx' = 300, margin 236: (4760 + 50 + 50 - 472) * 96 / 300 = 1404.16
        {"50 %", kA4, 0.5f, 96, {1404, 2062}},
        {"a screen of 120 dpi", kA4, 1.0f, 120, {803, 1214}},
        // Rx' = 900, margin 708: (4760 + 154 + 146 - 1416) * 96 / 900 = 388.69
        {"150 % with uneven offsets", {600, 600, 4960, 7016, 103, 100, 4760, 6816}, 1.5f, 96, {389, 608}},
        {"no resolution", {0, 0, 4960, 7016, 0, 0, 4960, 7016}, 1.0f, 96, {0, 0}},
        {"printable area past the sheet: no negative margin",
         {600, 600, 4960, 7016, 0, 0, 5000, 7100},
         1.0f,
         96,
         {649, 985}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::UsableArea(c.metrics, c.zoom, c.screenDpi), c.expected);
    }
}

// ScaleX is printer dots per document pixel, 600 / 96 times the zoom, so 6.25 at 100 %. OriginX is
// the margin less the scaled left offset, 472 - 100 = 372, and HeaderWidth is the printable width
// in document pixels.
TEST(PageFrame, textStarts20mmFromTheSheetEdgeAtFullZoom) {
    const core::TPageFrame f = core::PageFrame(kA4, 1.0f, 96);
    EXPECT_EQ(f.Usable, (core::TAreaSize{643, 972}));
    EXPECT_DOUBLE_EQ(f.ScaleX, 6.25);
    EXPECT_DOUBLE_EQ(f.ScaleY, 6.25);
    // 472 dots from the sheet's edge, the printable area starting at 100.
    EXPECT_EQ(f.OriginX, 372);
    EXPECT_EQ(f.OriginY, 372);
    // Right margin: 4960 - (100 + 372 + 643 * 6.25) is within a document pixel of 472 dots.
    EXPECT_NEAR(4960 - (100 + f.OriginX + f.Usable.Width * f.ScaleX), 472, 6.25);
    EXPECT_DOUBLE_EQ(f.HeaderWidth, 4760 / 6.25);

    const core::TPageFrame twice = core::PageFrame(kA4, 2.0f, 96);
    EXPECT_DOUBLE_EQ(twice.ScaleX, 12.5);
    // At 200 % both the margin and the offset double: 944 - 200.
    EXPECT_EQ(twice.OriginX, 944 - 200);
    EXPECT_EQ(core::PageFrame(kA4, 1.0f, 0).Usable, (core::TAreaSize{0, 0}));
}

TEST(Rotated, swapsTheAxes) {
    EXPECT_EQ(kA4Landscape, (TPrinterMetrics{600, 600, 7016, 4960, 100, 100, 6816, 4760}));
    // Rotating twice gives back the portrait metrics, so the landscape sheet can be derived from
    // kA4 alone.
    EXPECT_EQ(core::Rotated(kA4Landscape), kA4);
}

// A picture that fits the usable area stays at 100 % in its orientation. Otherwise a picture wider
// than tall turns to landscape and any other to portrait. The zoom becomes the smaller of usable
// width over picture width and usable height over picture height; a zero side gives 1 with the
// orientation unchanged.
TEST(FitPictureZoom, startZoomAndOrientation_table) {
    struct Case {
        const char *name;
        int width;
        int height;
        TPageOrientation orientation;
        float expectedZoom;
        TPageOrientation expectedOrientation;
    };
    // Usable at 100 %: portrait 643 x 972, landscape 972 x 643.
    const Case cases[] = {
        {"a picture that fits stays at 100 % in portrait", 500, 300, TPageOrientation::Portrait, 1.0f,
         TPageOrientation::Portrait},
        {"a picture that fits stays at 100 % in landscape", 300, 200, TPageOrientation::Landscape, 1.0f,
         TPageOrientation::Landscape},
        {"wide and wider than the page: landscape, its usable width over the picture's", 1500, 600,
         TPageOrientation::Portrait, static_cast<float>(972.0 / 1500), TPageOrientation::Landscape},
        {"wide, turned to landscape, still too tall: the usable height decides", 4000, 3500, TPageOrientation::Portrait,
         static_cast<float>(643.0 / 3500), TPageOrientation::Landscape},
        {"wide in landscape", 2000, 1000, TPageOrientation::Landscape, static_cast<float>(972.0 / 2000),
         TPageOrientation::Landscape},
        {"tall and fits", 300, 800, TPageOrientation::Portrait, 1.0f, TPageOrientation::Portrait},
        {"tall and too tall", 600, 2000, TPageOrientation::Portrait, static_cast<float>(972.0 / 2000),
         TPageOrientation::Portrait},
        {"tall in landscape: turned to portrait, where it fits", 300, 800, TPageOrientation::Landscape, 1.0f,
         TPageOrientation::Portrait},
        {"tall and too wide at the height's zoom: the usable width decides", 1000, 1100, TPageOrientation::Portrait,
         static_cast<float>(643.0 / 1000), TPageOrientation::Portrait},
        {"a square counts as tall: landscape stays when it fits", 500, 500, TPageOrientation::Landscape, 1.0f,
         TPageOrientation::Landscape},
        {"zero width", 0, 500, TPageOrientation::Portrait, 1.0f, TPageOrientation::Portrait},
        {"zero height", 5000, 0, TPageOrientation::Portrait, 1.0f, TPageOrientation::Portrait},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPageOrientation o = c.orientation;
        // The orientation is passed by reference and changed in place, so it is checked after the
        // call.
        EXPECT_FLOAT_EQ(core::FitPictureZoom(c.width, c.height, o, kA4, kA4Landscape, 96), c.expectedZoom);
        EXPECT_EQ(o, c.expectedOrientation);
    }
}

} // namespace
