/*
 * A single flag keeps Qt's override cursor pushed at most once; a call that repeats the current
 * state changes nothing.
 */
#include "ui/text/busy_cursor.h"

#include <QApplication>

namespace ui {
namespace {

bool g_busy = false;

} // namespace

void SetBusyCursor(bool busy) {
    if (busy == g_busy)
        return;
    g_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool BusyCursorShown() {
    return g_busy;
}

} // namespace ui
