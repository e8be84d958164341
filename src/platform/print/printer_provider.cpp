/*
 * Two printer sources. The system source queries QPrinterInfo on each call and returns null when
 * there is no default or the QPrinter built for it is invalid. The PDF source lists a single name
 * and always returns a new high-resolution QPrinter that writes to the given file, on the given
 * paper and margins, in portrait.
 */
#include "platform/print/printer_provider.h"

#include <QPrinterInfo>

namespace platform {

QStringList TSystemPrinters::PrinterNames() const {
    return QPrinterInfo::availablePrinterNames();
}

std::unique_ptr<QPrinter> TSystemPrinters::DefaultPrinter() const {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A null info means the system has no default printer.
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A printer whose device cannot be opened counts as unreachable too.
    if (!printer->isValid())
        return nullptr;
    return printer;
}

TPdfPrinters::TPdfPrinters(QString outputFile, const QPageSize &paper, QMarginsF marginsMm)
    : m_file(std::move(outputFile)), m_paper(paper), m_margins(marginsMm) {}

QStringList TPdfPrinters::PrinterNames() const {
    return {QStringLiteral("PDF")};
}

std::unique_ptr<QPrinter> TPdfPrinters::DefaultPrinter() const {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_file);
    // It always starts portrait, and the recorder applies its own orientation afterwards.
    printer->setPageLayout(QPageLayout(m_paper, QPageLayout::Portrait, m_margins, QPageLayout::Millimeter));
    return printer;
}

} // namespace platform
