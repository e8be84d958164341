/*
 * Builds report fonts and measures text for the report layout on a paint device. Device pixels are
 * turned into report pixels by one factor, fixed at construction.
 */
#include "platform/report/report_metrics.h"

#include "platform/qt_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

#include <cmath>

namespace platform {

QFont ReportQFont(const core::TReportFont &font) {
    QFont f;
    f.setFamilies({FromCp1251(font.Name), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(font.Size);
    f.setBold(font.Bold);
    // Device-independent outlines: the preview and the printer then break lines alike.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TReportMetrics::TReportMetrics(QPaintDevice &device)
    : m_device(device), m_scale(kReportDpi / (device.logicalDpiX() > 0 ? device.logicalDpiX() : kReportDpi)) {}

int TReportMetrics::TextWidth(const core::TReportFont &font, std::string_view text) const {
    const QFontMetricsF fm(ReportQFont(font), &m_device);
    return static_cast<int>(std::ceil(
        fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) * m_scale - 1e-6));
}

int TReportMetrics::TextHeight(const core::TReportFont &font) const {
    const QFontMetricsF fm(ReportQFont(font), &m_device);
    return static_cast<int>(std::lround(fm.height() * m_scale));
}

} // namespace platform
