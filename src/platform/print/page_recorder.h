#pragma once
// The page recorder: the default printer with its device metrics, the page orientation set on it,
// whether recorded pages carry the page header, and the recorded pages themselves. Each page is a
// QPicture drawn in printer dots, origin at the printable area's top-left corner.
#include "core/print/printer_metrics.h"

#include "platform/print/printer_provider.h"

#include <QPicture>
#include <QPrinter>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

class TPageRecorder {
public:
    // Takes the default printer. Without any printer it shows "Не найдено установленных
    // принтеров!", when the default one cannot be reached "Принтер, установленный по умолчанию,
    // сейчас недоступен!" (warnings through ShowMessage), and stays portrait without a device.
    explicit TPageRecorder(const TPrinterProvider &printers, QWidget *messageParent = nullptr);

    // Asks the provider again for the default printer, keeping the orientation; the metrics as
    // they are now, nothing when no printer can be reached. No message. Once the print dialog's
    // settings were taken (FollowPrinter), the printer set up there stays while the default one
    // can be reached.
    std::optional<core::TPrinterMetrics> DeviceMetrics();
    // The metrics as last asked for, without asking again.
    const std::optional<core::TPrinterMetrics> &Metrics() const { return m_metrics; }
    // The metrics the printer has in the given orientation (the recorder's own stays).
    std::optional<core::TPrinterMetrics> MetricsIn(core::TPageOrientation orientation) const;
    // The printer as last asked for; null when it could not be reached.
    QPrinter *Printer() const { return m_printer.get(); }

    core::TPageOrientation PageOrientation() const { return m_orientation; }
    // Applied to the printer; the metrics follow.
    void SetPageOrientation(core::TPageOrientation orientation);

    // The print dialog may have changed the paper, the orientation or the printer itself on
    // Printer(): the recorder takes them over for the rest of its life. True when the sheet is no
    // longer the one the pages were recorded for.
    bool FollowPrinter();

    // Recorded pages carry "Страница N" at the top right. On by default.
    bool PrintPageNumbers = true;

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    const QPicture &Page(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    // A new recording for the metrics given: the pages that follow are drawn for them.
    void ClearPages(const core::TPrinterMetrics &metrics) {
        m_pages.clear();
        m_recordedFor = metrics;
    }
    void AddPage(const QPicture &page) { m_pages.push_back(page); }

private:
    void Apply();

    const TPrinterProvider &m_printers;
    std::unique_ptr<QPrinter> m_printer;
    std::optional<core::TPrinterMetrics> m_metrics;
    core::TPageOrientation m_orientation = core::TPageOrientation::Portrait;
    bool m_keepPrinter = false; // the print dialog set the printer up
    std::vector<QPicture> m_pages;
    std::optional<core::TPrinterMetrics> m_recordedFor;
};

} // namespace platform
