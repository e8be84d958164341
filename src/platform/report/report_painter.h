#pragma once
// Puts the laid-out title page report on paper: every label at its place, line by line, as text
// (a PDF keeps it selectable). The report's origin is the paper's corner, whatever margins the
// device keeps.
#include "core/titul/no_word.h"

#include <QSize>

class QPagedPaintDevice;
class QPainter;

namespace platform {

// The device's paper in report pixels (1/96 inch).
QSize ReportPageSize(const QPagedPaintDevice &device);

// Draws the visible labels; the painter's unit is one device pixel of `dpi` per inch and its
// origin the paper's corner.
void PaintReport(QPainter &painter, const core::TNoWord &report, double dpi);

// Lays the report out again for the device's paper and fonts and prints it as one page.
// False when the device cannot be painted on.
bool PrintReport(core::TNoWord &report, QPagedPaintDevice &device);

} // namespace platform
