#pragma once
// Where printing finds its printers. The reader asks the system (CUPS through Qt); tests and the
// command-line tool hand in a list of their own, so that "no printer" and "the default printer
// cannot be reached" can be shown without changing the machine.
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class TPrinterProvider {
public:
    virtual ~TPrinterProvider() = default;

    // The installed printers; empty when there is none.
    virtual QStringList PrinterNames() const = 0;
    // A printer set up for the default printer at its high resolution, or null when the default
    // printer cannot be reached now. Every call asks afresh.
    virtual std::unique_ptr<QPrinter> DefaultPrinter() const = 0;
};

// The system's printers (QPrinterInfo).
class TSystemPrinters : public TPrinterProvider {
public:
    QStringList PrinterNames() const override;
    std::unique_ptr<QPrinter> DefaultPrinter() const override;
};

// One printer that writes a PDF file: the paper, its unprintable margins and the file are given.
class TPdfPrinters : public TPrinterProvider {
public:
    explicit TPdfPrinters(QString outputFile, const QPageSize &paper = QPageSize(QPageSize::A4),
                          QMarginsF marginsMm = QMarginsF(0, 0, 0, 0));

    QStringList PrinterNames() const override;
    std::unique_ptr<QPrinter> DefaultPrinter() const override;

private:
    QString m_file;
    QPageSize m_paper;
    QMarginsF m_margins;
};

} // namespace platform
