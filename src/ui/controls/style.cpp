/*
 * Chooses a light or dark look for the whole application and applies it. WantsDarkPalette weighs
 * an explicit setting, the desktop's colour scheme, the GTK theme name and the platform palette,
 * in that order. ApplyCalmStyle gives it this process's environment, then installs Fusion, the
 * matching CalmPalette, a font of at least 10 points and the StyleSheet for the same flag. The
 * choice is kept as a dynamic property on the application, so IsDarkStyle reads false until
 * ApplyCalmStyle has run.
 */
#include "ui/controls/style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>
#include <QStyleHints>

namespace ui {

namespace {

// Name of the dynamic property on the QApplication: ApplyCalmStyle writes it and IsDarkStyle reads
// it, and no other state holds the choice.
constexpr char kDarkProperty[] = "quillmarkDarkStyle";

// Maps Qt's colour scheme to the 1/0/-1 code that WantsDarkPalette expects. Qt before 6.5 has no
// colorScheme, so those builds always give -1 and the later checks decide.
int DesktopScheme() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    switch (QGuiApplication::styleHints()->colorScheme()) {
    case Qt::ColorScheme::Dark:
        return 1;
    case Qt::ColorScheme::Light:
        return 0;
    // Qt::ColorScheme::Unknown lands here, which passes the decision on to the GTK theme and the
    // palette.
    default:
        return -1;
    }
#else
    return -1;
#endif
}

// The seven values fill %1 to %7 in order. Selectors use Qt's form for namespaced classes, so
// ui::TMSeSkinButton is written ui--TMSeSkinButton. A checked speed button takes the pressed
// shade, so a toggled button stays marked.
QString StyleSheet(bool dark) {
    // Hover and pressed shades of the buttons, the main panel's band.
    const char *hover = dark ? "#3A4654" : "#E4EAF0";
    const char *hoverBorder = dark ? "#52647A" : "#C3CFDB";
    const char *pressed = dark ? "#34506E" : "#D3DEE9";
    const char *pressedBorder = dark ? "#6F8CAB" : "#9FB3C8";
    const char *panel = dark ? "#2A2D31" : "#ECE8DF";
    const char *panelBorder = dark ? "#3C4046" : "#D6D0C3";
    const char *tipBorder = dark ? "#55595F" : "#C9C4B8";
    return QStringLiteral(
               "ui--TMSeSkinButton, ui--TMSeSkinSpeedButton {"
               "  border: 1px solid transparent; border-radius: 6px; padding: 0px; background: transparent; }"
               "ui--TMSeSkinButton { font-size: 9pt; }"
               "ui--TMSeSkinButton:hover, ui--TMSeSkinSpeedButton:hover {"
               "  background: %1; border-color: %2; }"
               "ui--TMSeSkinButton:pressed, ui--TMSeSkinSpeedButton:pressed, ui--TMSeSkinSpeedButton:checked {"
               "  background: %3; border-color: %4; }"
               "ui--TMSeSkinPanel#MainPanel { background: %5; border-bottom: 1px solid %6; }"
               "QToolTip { border: 1px solid %7; padding: 3px; }")
        .arg(QLatin1String(hover), QLatin1String(hoverBorder), QLatin1String(pressed), QLatin1String(pressedBorder),
             QLatin1String(panel), QLatin1String(panelBorder), QLatin1String(tipBorder));
}

} // namespace

// An exact "1" or "0" wins, and any other setting ("", "yes") falls through. Next comes a known
// desktop scheme, then a GTK theme ending in ":dark" or "-dark" in any case (so "Adwaita:Dark"
// counts), and last the palette itself.
bool WantsDarkPalette(const QByteArray &setting, int desktopScheme, const QString &gtkTheme, const QPalette &system) {
    if (setting == "1")
        return true;
    if (setting == "0")
        return false;
    if (desktopScheme >= 0)
        return desktopScheme == 1;
    if (gtkTheme.endsWith(QStringLiteral(":dark"), Qt::CaseInsensitive) ||
        gtkTheme.endsWith(QStringLiteral("-dark"), Qt::CaseInsensitive))
        return true;
    // A black window with white text compares lightness 0 < 255, which gives dark.
    return system.color(QPalette::Window).lightness() < system.color(QPalette::WindowText).lightness();
}

// setColor(role, colour) sets the role for every colour group. That is why the Disabled text roles
// are overridden at the end: if that loop ran first, the later settings would overwrite it.
QPalette CalmPalette(bool dark) {
    QPalette p;
    const QColor window = dark ? QColor(0x2B, 0x2E, 0x33) : QColor(0xF3, 0xF1, 0xEC);
    const QColor base = dark ? QColor(0x1F, 0x22, 0x26) : QColor(0xFF, 0xFF, 0xFF);
    const QColor text = dark ? QColor(0xE6, 0xE3, 0xDC) : QColor(0x2E, 0x34, 0x3B);
    const QColor accent = dark ? QColor(0x5D, 0x87, 0xB3) : QColor(0x4F, 0x74, 0x9A);
    const QColor disabled = dark ? QColor(0x80, 0x84, 0x8A) : QColor(0x9A, 0x9A, 0x9A);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, dark ? QColor(0x27, 0x2A, 0x2F) : QColor(0xF7, 0xF6, 0xF2));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, dark ? QColor(0x36, 0x3A, 0x40) : QColor(0xEC, 0xE9, 0xE2));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, dark ? QColor(0x33, 0x37, 0x3D) : QColor(0xFF, 0xFD, 0xF4));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, dark ? QColor(0x8F, 0xB6, 0xE0) : accent);
    p.setColor(QPalette::Mid, dark ? QColor(0x4A, 0x4E, 0x55) : QColor(0xC9, 0xC4, 0xB8));
    if (dark) {
        // The light look leaves these to Qt's defaults, which are made for a light window.
        p.setColor(QPalette::BrightText, QColor(0xFF, 0x8A, 0x80));
        p.setColor(QPalette::PlaceholderText, disabled);
        p.setColor(QPalette::LinkVisited, QColor(0xB4, 0x9C, 0xD8));
        p.setColor(QPalette::Light, QColor(0x4A, 0x4F, 0x56));
        p.setColor(QPalette::Midlight, QColor(0x3E, 0x42, 0x48));
        p.setColor(QPalette::Dark, QColor(0x18, 0x1A, 0x1D));
        p.setColor(QPalette::Shadow, QColor(0x0E, 0x0F, 0x11));
    }
    for (auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

void ApplyCalmStyle(QApplication &app) {
    // The platform theme's palette is read before ours replaces it.
    const bool dark = WantsDarkPalette(qgetenv("QUILLMARK_DARK"), DesktopScheme(), qEnvironmentVariable("GTK_THEME"),
                                       QGuiApplication::palette());
    app.setProperty(kDarkProperty, dark);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(CalmPalette(dark));

    // The current family stays as the last fallback. A font sized in pixels reports pointSize -1,
    // so it also becomes 10 points.
    QFont f = app.font();
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), f.family()});
    if (f.pointSize() < 10)
        f.setPointSize(10);
    app.setFont(f);

    // The sheet is built from the same dark flag as the palette, so its hover and panel shades
    // always match it.
    app.setStyleSheet(StyleSheet(dark));
}

bool IsDarkStyle(const QApplication &app) {
    return app.property(kDarkProperty).toBool();
}

} // namespace ui
