#pragma once
// The hourglass for long steps. Calls do not nest: SetBusyCursor(false) ends the busy state
// whoever began it.
namespace ui {

void SetBusyCursor(bool busy);
bool BusyCursorShown();

// Busy for a scope; ends the busy state on every way out.
struct TBusyScope {
    TBusyScope() { SetBusyCursor(true); }
    ~TBusyScope() { SetBusyCursor(false); }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;
};

} // namespace ui
