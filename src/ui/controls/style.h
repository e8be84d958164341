#pragma once
// One calm look for every window: Fusion, a warm light palette (or its dark counterpart when the
// desktop asks for one), quiet buttons.
#include <QByteArray>
#include <QString>

class QApplication;
class QPalette;

namespace ui {

// Whether the windows take the dark palette. setting: the value of QUILLMARK_DARK ("1" dark, "0"
// light, anything else: ask the desktop). desktopScheme: 1 dark, 0 light, -1 unknown (what Qt
// 6.5 and later report). gtkTheme: GTK_THEME ("Adwaita:dark"). system: the palette the platform
// theme gave before ours, dark when its window is darker than its text.
bool WantsDarkPalette(const QByteArray &setting, int desktopScheme, const QString &gtkTheme, const QPalette &system);
QPalette CalmPalette(bool dark);
// Applies the look; dark as WantsDarkPalette decides for this process's environment.
void ApplyCalmStyle(QApplication &app);
// True once ApplyCalmStyle chose the dark palette for app.
bool IsDarkStyle(const QApplication &app);

} // namespace ui
