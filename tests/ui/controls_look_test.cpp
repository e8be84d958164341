// The look on today's screens: glyphs stay sharp at any device pixel ratio, and the dark palette
// is taken when asked for.
#include "test_app.h"

#include "ui/controls/crisp_icon.h"
#include "ui/controls/style.h"

#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// A 3x2 bitmap of distinct colours with one transparent pixel.
QPixmap Checker() {
    // Format_ARGB32 keeps the alpha channel, so the one transparent pixel stays transparent rather
    // than turning into an opaque colour.
    QImage image(3, 2, QImage::Format_ARGB32);
    // Row 0 is red, green, blue and row 1 is black, transparent, white, so the transparent pixel
    // lands at (1, 1).
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(0, 0, 255),
                            qRgb(0, 0, 0),   qRgba(0, 0, 0, 0), qRgb(255, 255, 255)};
    // Index i maps to column i % 3 and row i / 3; for example, i = 4 gives (1, 1).
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return QPixmap::fromImage(image);
}

// At every ratio, each shown pixel must equal the bitmap pixel it was scaled from, so any
// smoothing between neighbouring colours fails the pixel loop.
TEST(CrispIcon, everyBitmapPixelBecomesASolidBlock_atTheDeviceRatio) {
    TestApp();
    const QPixmap bitmap = Checker();
    const QImage source = bitmap.toImage();
    for (qreal ratio : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        const QIcon icon = ui::CrispIcon(bitmap);
        // The size is in logical units: at ratio 2 the pixmap holds 6x4 device pixels and reports
        // a device pixel ratio of 2.
        const QPixmap pix = icon.pixmap(QSize(3, 2), ratio);
        EXPECT_EQ(pix.devicePixelRatio(), ratio);
        // Converting to ARGB32 lets pixel() be compared with the source values whatever format the
        // pixmap came back in.
        const QImage shown = pix.toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(3, 2) * ratio);
        // The ratios are whole numbers, so k is the block size; at ratio 3, device pixel (5, 4)
        // maps to source (1, 1), the transparent one.
        const int k = static_cast<int>(ratio);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(shown.pixel(x, y), source.pixel(x / k, y / k)) << x << "," << y << ": no blended pixel";
    }
    // Painted straight onto a dense device as well.
    QImage device(6, 4, QImage::Format_ARGB32);
    // With ratio 2 the 6x4 image is a 3x2 logical surface, so the 3x2 rect covers all of it.
    device.setDevicePixelRatio(2);
    // The image starts with undefined contents, so it is filled before painting.
    device.fill(Qt::transparent);
    QPainter painter(&device);
    ui::CrispIcon(bitmap).paint(&painter, QRect(0, 0, 3, 2));
    painter.end();
    // Device (1, 1) is still inside the 2x2 block of source (0, 0), (2, 1) opens the block of (1,
    // 0), and (5, 3) is the last device pixel, in the block of (2, 1).
    EXPECT_EQ(device.pixel(1, 1), source.pixel(0, 0));
    EXPECT_EQ(device.pixel(2, 1), source.pixel(1, 0));
    EXPECT_EQ(device.pixel(5, 3), source.pixel(2, 1));
}

TEST(CrispIcon, disabledGlyph_isGreyedAtItsSize) {
    TestApp();
    // Disabled mode at ratio 2 must still give a 6x4 pixmap that reports ratio 2.
    const QPixmap pix = ui::CrispIcon(Checker()).pixmap(QSize(3, 2), 2.0, QIcon::Disabled);
    EXPECT_EQ(pix.size(), QSize(6, 4));
    EXPECT_EQ(pix.devicePixelRatio(), 2.0);
    // Only the top-left pixel is checked because it is pure red in the normal glyph, so any change
    // there shows the disabled rendering was used.
    const QColor red = pix.toImage().pixelColor(0, 0);
    EXPECT_NE(red, QColor(255, 0, 0)) << "the disabled glyph is not the normal one";
}

// Each case passes the setting text, the desktop scheme (-1 for none, 0 light, 1 dark, going by
// the case names), the GTK theme name and the system palette.
TEST(CalmStyle, darkPalette_whenTheSettingTheDesktopOrItsThemeAsksForIt) {
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    struct Case {
        const char *name;
        QByteArray setting;
        int scheme;
        const char *gtk;
        QPalette system;
        bool expected;
    };
    // The order of precedence follows from the cases: a setting of "0" or "1" decides; otherwise a
    // scheme of 0 or 1 decides; otherwise a GTK name ending in ":dark" or "-dark", then a dark
    // system palette. "yes" counts as no setting.
    const Case cases[] = {
        {"nothing asks", "", -1, "", light, false},
        {"setting on", "1", 0, "", light, true},
        {"setting off beats everything", "0", 1, "Adwaita:dark", dark, false},
        {"desktop scheme dark", "", 1, "", light, true},
        {"desktop scheme light beats the theme", "", 0, "Adwaita:dark", dark, false},
        {"GTK theme variant", "", -1, "Adwaita:dark", light, true},
        {"GTK dark theme name", "", -1, "Yaru-dark", light, true},
        {"platform theme's dark palette", "", -1, "", dark, true},
        {"other setting values ask the desktop", "yes", -1, "", light, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::WantsDarkPalette(c.setting, c.scheme, QString::fromLatin1(c.gtk), c.system), c.expected);
    }
}

TEST(CalmStyle, darkPalette_keepsTextReadable) {
    for (bool isDark : {false, true}) {
        SCOPED_TRACE(isDark);
        const QPalette p = ui::CalmPalette(isDark);
        // Lightness runs from 0 to 255, so a value below 128 marks the dark palette.
        EXPECT_EQ(p.color(QPalette::Window).lightness() < 128, isDark);
        // Each pair is a background and the text drawn on it; the link colour is checked against
        // Base.
        for (auto [back, fore] : {std::pair{QPalette::Window, QPalette::WindowText},
                                  {QPalette::Base, QPalette::Text},
                                  {QPalette::Button, QPalette::ButtonText},
                                  {QPalette::ToolTipBase, QPalette::ToolTipText},
                                  {QPalette::Highlight, QPalette::HighlightedText},
                                  {QPalette::Base, QPalette::Link}})
            EXPECT_GE(std::abs(p.color(back).lightness() - p.color(fore).lightness()), 90) << back << " " << fore;
    }
}

} // namespace
