#pragma once
// Fonts of the title page report on a printer or PDF device. The layout works in report pixels
// (1/96 inch, as the report's numbers were made for a screen); measurements are taken at the
// device's own resolution and scaled, so that the page prints as it was laid out.
#include "core/titul/font_metrics.h"

#include <QFont>

class QPaintDevice;

namespace platform {

inline constexpr double kReportDpi = 96.0;

// The face the report names ("Arial"), then its metric twins, then any sans serif face.
QFont ReportQFont(const core::TReportFont &font);

class TReportMetrics : public core::TFontMetrics {
public:
    // The device must outlive the metrics.
    explicit TReportMetrics(QPaintDevice &device);

    // Rounded up, so that a line measured to fit never runs past its label.
    int TextWidth(const core::TReportFont &font, std::string_view text) const override;
    int TextHeight(const core::TReportFont &font) const override;

private:
    QPaintDevice &m_device;
    double m_scale; // report pixels per device pixel
};

} // namespace platform
