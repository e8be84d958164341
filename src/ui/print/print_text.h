#pragma once
// "printtext" and "previewtext" of a text window: print the text at once through the print
// dialog, or open the print preview. Both print the text's printable HTML (the text with its
// notes after a rule), reading its pictures and style sheets through the resource reader.
#include "platform/print/print_document.h"

#include "ui/print/print_dialog.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace platform {
class TPrinterProvider;
}

namespace ui {

struct TPrintSource {
    // The printable HTML as bytes: Windows-1251, or UTF-8 when its head says so.
    std::string Html;
    // The same as text; used instead of Html when set.
    std::optional<QString> HtmlText;
    // Reads pictures and style sheets by program path.
    platform::TResourceReader Reader;
    // Program path of the text (references resolve against its folder). A picture file's path
    // (.bmp .gif .jpg .jpeg .png) makes the preview fit that picture on one page.
    std::string DocumentPath;
    // The name of the print job.
    QString Title;
};

// Counts the pages at print zoom 1 for the default printer (a printer message when there is none,
// and then nothing more), asks the print dialog (pages 1 to the count, first page 1, last 9999)
// and prints the chosen range, or pages 1 to 9999 for all pages, at print zoom 1 in the printer's
// orientation, without page numbers and without a status window. Whatever fails is told to the
// reader. An empty text prints one empty page.
void PrintDirect(const TPrintSource &source, QWidget *parent, const platform::TPrinterProvider &printers,
                 const TPrintDialogRunner &dialog = RunPrintDialog);

// Opens the print preview modally unless its first formatting was aborted. onHelp: what the
// preview's help button does.
void PreviewText(const TPrintSource &source, QWidget *parent, const platform::TPrinterProvider &printers,
                 const TPrintDialogRunner &dialog = RunPrintDialog, const std::function<void()> &onHelp = {});

// The hidden print viewer of a source.
std::unique_ptr<platform::TPrintDocument> CreatePrintViewer(const TPrintSource &source);

} // namespace ui
