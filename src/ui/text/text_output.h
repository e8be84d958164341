#pragma once
// What leaves a text window on paper or in a file: printing, the print preview and the export.
// One for the run, owned by the main window: it keeps the printers, the word processor started at
// the first export and the export folders of the run.
#include "core/export/export_target.h"

#include "ui/export/convertor.h"
#include "ui/print/print_dialog.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace core {
class TCollection;
}
namespace platform {
class TPrinterProvider;
class TDocumentConverter;
} // namespace platform

namespace ui {

class TTextControl;
struct TPrintSource;

class TTextOutput : public QObject {
    Q_OBJECT
public:
    TTextOutput(const core::TCollection &collection, QWidget *window);
    ~TTextOutput() override;

    // "printtext", "previewtext", "exporttext" of a text window.
    void Print(TTextControl *window);
    void Preview(TTextControl *window);
    void Export(TTextControl *window);

    // The system's printers unless a test hands in others.
    const platform::TPrinterProvider &Printers() const { return *m_printers; }
    void SetPrinters(std::unique_ptr<platform::TPrinterProvider> printers);
    // LibreOffice Writer unless a test hands in another converter.
    void SetConverter(std::unique_ptr<platform::TDocumentConverter> converter);
    // Seen by tests: the print dialog, the preview's help, the export's save dialog and question.
    TPrintDialogRunner PrintDialog = RunPrintDialog;
    std::function<void()> OnHelp;
    TConvertor::TRunDialog SaveDialog;
    TConvertor::TAsk AskOverwrite;

    // The text a window shows, ready for the printer: its printable HTML with the notes, or the
    // page of its picture. False (and a message) when the text cannot be read.
    bool SourceOf(TTextControl *window, TPrintSource &source) const;

private:
    const core::TCollection &m_collection;
    QWidget *m_window;
    std::unique_ptr<platform::TPrinterProvider> m_printers;
    std::unique_ptr<platform::TDocumentConverter> m_office;
    core::TExportFolders m_folders;
};

} // namespace ui
