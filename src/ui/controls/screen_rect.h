#pragma once

namespace ui {

// Screen rectangle of the control that sent a command: left, top, right, bottom (right and
// bottom exclusive); all -1 when no control sent it.
struct TScreenRect {
    int Left = -1, Top = -1, Right = -1, Bottom = -1;
    bool operator==(const TScreenRect &) const = default;
};

} // namespace ui
