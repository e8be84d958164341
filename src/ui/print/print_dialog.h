#pragma once
// The standard print dialog, behind a function so that tests and unattended runs answer it.
#include <QPrinter>

#include <functional>
#include <optional>

class QWidget;

namespace ui {

struct TPrintDialogSetup {
    int MinPage = 1;
    int MaxPage = 1;
    int FromPage = 1;
    int ToPage = 1;
    bool PrintToFile = true; // offer printing into a file
};

struct TPrintDialogAnswer {
    bool RangeChosen = false; // else all pages
    int From = 1;             // the dialog's first and last page when a range was chosen
    int To = 1;
};

// Shows the dialog on the printer (the user may change its settings); nothing when cancelled.
using TPrintDialogRunner = std::function<std::optional<TPrintDialogAnswer>(
    QPrinter &printer, const TPrintDialogSetup &setup, QWidget *parent)>;

// QPrintDialog.
std::optional<TPrintDialogAnswer> RunPrintDialog(QPrinter &printer, const TPrintDialogSetup &setup, QWidget *parent);

} // namespace ui
