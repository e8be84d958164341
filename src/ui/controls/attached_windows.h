#pragma once
// The windows that follow the main window when it moves (the comment window, the search window,
// the progress window, the comments list). Each registers itself when it is made.
class QWidget;

namespace ui {

class TAttachedWindows {
public:
    virtual ~TAttachedWindows() = default;

    virtual void AttachWindow(QWidget *window) = 0;
    virtual void DetachWindow(QWidget *window) = 0;
};

} // namespace ui
