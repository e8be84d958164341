#pragma once
// One calm look for every window: Fusion, a warm light palette, quiet buttons.
class QApplication;

namespace ui {

void ApplyCalmStyle(QApplication &app);

} // namespace ui
