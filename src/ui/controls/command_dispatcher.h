#pragma once
// Where a control sends the command names that its own area does not handle: the main window's
// dispatcher. Controllers get it when they are made, never the main window itself.
#include "ui/controls/screen_rect.h"

#include <string>

namespace ui {

class TCommandDispatcher {
public:
    virtual ~TCommandDispatcher() = default;

    // A command without a sender (a key, a menu entry, the command message).
    virtual void ExecuteCommand(const std::string &name) = 0;
    // rect: the screen rectangle of the control that sent it; what a command pops up goes below it.
    virtual void DispatchCommand(const std::string &name, const TScreenRect &rect) = 0;
};

} // namespace ui
