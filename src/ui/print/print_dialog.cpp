/*
 * Runs the standard print dialog on a printer and turns its outcome into an answer: nothing when
 * cancelled, otherwise whether a page range was picked and which pages.
 */
#include "ui/print/print_dialog.h"

#include <QPrintDialog>

#include <algorithm>

namespace ui {

std::optional<TPrintDialogAnswer> RunPrintDialog(QPrinter &printer, const TPrintDialogSetup &setup, QWidget *parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, setup.PrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The upper bound is raised to the lower one when needed, so a setup with MinPage 1 and
    // MaxPage 0 still gives the dialog the bounds 1 to 1.
    dialog.setMinMax(setup.MinPage, std::max(setup.MinPage, setup.MaxPage));
    dialog.setFromTo(setup.FromPage, std::max(setup.FromPage, setup.ToPage));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TPrintDialogAnswer answer;
    answer.RangeChosen = dialog.printRange() == QAbstractPrintDialog::PageRange;
    // Without a chosen range, the setup's own first and last pages pass through unchanged.
    answer.From = answer.RangeChosen ? printer.fromPage() : setup.FromPage;
    answer.To = answer.RangeChosen ? printer.toPage() : setup.ToPage;
    return answer;
}

} // namespace ui
