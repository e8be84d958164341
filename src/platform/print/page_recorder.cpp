/*
 * Holds a QPrinter from a TPrinterProvider together with the recorder's own orientation and the
 * metrics that follow from both. The constructor warns when there is no printer or no reachable
 * default. DeviceMetrics later refreshes the printer without any message. Apply pushes the stored
 * orientation onto whatever printer is held and recomputes the metrics, or clears them when there
 * is no printer. FollowPrinter switches the recorder to keeping the printer the print dialog
 * configured.
 */
#include "platform/print/page_recorder.h"

#include "core/print/print_texts.h"

#include "platform/message_sink.h"
#include "platform/print/page_formatter.h"
#include "platform/qt_text.h"

namespace platform {
namespace {

QPageLayout::Orientation QtOrientation(core::TPageOrientation o) {
    return o == core::TPageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

core::TPageOrientation OrientationOf(const QPrinter &printer) {
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? core::TPageOrientation::Landscape
                                                                        : core::TPageOrientation::Portrait;
}

} // namespace

// On either early return m_printer stays null and m_metrics empty, until DeviceMetrics finds a
// printer.
TPageRecorder::TPageRecorder(const TPrinterProvider &printers, QWidget *messageParent) : m_printers(printers) {
    if (m_printers.PrinterNames().isEmpty()) {
        ShowMessage(TMessageKind::Warning, FromCp1251(core::NoPrintersText()), messageParent);
        return;
    }
    m_printer = m_printers.DefaultPrinter();
    if (!m_printer) {
        ShowMessage(TMessageKind::Warning, FromCp1251(core::DefaultPrinterDownText()), messageParent);
        return;
    }
    m_orientation = OrientationOf(*m_printer);
    m_metrics = MetricsOf(*m_printer, m_printer->resolution());
}

std::optional<core::TPrinterMetrics> TPageRecorder::DeviceMetrics() {
    // When no default is reachable, the kept printer is dropped and the keep flag cleared, so the
    // next reachable default replaces it. Otherwise the held printer is replaced unless the
    // dialog's printer is being kept.
    std::unique_ptr<QPrinter> fresh = m_printers.DefaultPrinter();
    if (!fresh) {
        m_printer.reset();
        m_keepPrinter = false;
    } else if (!m_keepPrinter || !m_printer) {
        m_printer = std::move(fresh);
    }
    // Apply puts the recorder's orientation back onto a newly taken printer.
    Apply();
    return m_metrics;
}

bool TPageRecorder::FollowPrinter() {
    if (!m_printer)
        return false;
    m_keepPrinter = true;
    // The orientation is read back from the printer, because the dialog may have changed it.
    m_orientation = OrientationOf(*m_printer);
    m_metrics = MetricsOf(*m_printer, m_printer->resolution());
    // This compares against the metrics of the last ClearPages. Before any recording m_recordedFor
    // is empty, so any metrics count as changed.
    return m_metrics != m_recordedFor;
}

void TPageRecorder::Apply() {
    if (!m_printer) {
        m_metrics.reset();
        return;
    }
    m_printer->setPageOrientation(QtOrientation(m_orientation));
    m_metrics = MetricsOf(*m_printer, m_printer->resolution());
}

std::optional<core::TPrinterMetrics> TPageRecorder::MetricsIn(core::TPageOrientation orientation) const {
    if (!m_printer)
        return std::nullopt;
    // Only a copy of the layout is reoriented, so the printer itself keeps its orientation.
    QPageLayout layout = m_printer->pageLayout();
    layout.setOrientation(QtOrientation(orientation));
    return MetricsOf(layout, m_printer->resolution());
}

void TPageRecorder::SetPageOrientation(core::TPageOrientation orientation) {
    m_orientation = orientation;
    Apply();
}

} // namespace platform
