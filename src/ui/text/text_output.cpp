/*
 * Print, preview and export for a text window. Print and Preview both go through SourceOf, which
 * takes the file the viewer shows and builds its printable HTML, and they stop silently when it
 * fails. Export starts an office converter at its first call and keeps it, and it hands every
 * export the same folder record. Tests can replace the printers, the converter and the dialog
 * hooks before use.
 */
#include "ui/text/text_output.h"

#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/export/printable_html.h"

#include "platform/html_viewer.h"
#include "platform/message_sink.h"
#include "platform/office/office_converter.h"
#include "platform/print/print_document.h"
#include "platform/print/printer_provider.h"
#include "platform/qt_text.h"

#include "ui/export/export_text.h"
#include "ui/print/print_text.h"
#include "ui/text/busy_cursor.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"

#include <QDir>

namespace ui {

// The object is parented to the main window, so Qt deletes it with that window. The system
// printers are the default provider.
TTextOutput::TTextOutput(const core::TCollection &collection, QWidget *window)
    : QObject(window), m_collection(collection), m_window(window),
      m_printers(std::make_unique<platform::TSystemPrinters>()) {
    setObjectName(QStringLiteral("TextOutput"));
}

// The office is ended before the window goes.
TTextOutput::~TTextOutput() = default;

// The previous provider is freed. Print, Preview and Printers dereference this pointer, so it must
// not be null.
void TTextOutput::SetPrinters(std::unique_ptr<platform::TPrinterProvider> printers) {
    m_printers = std::move(printers);
}

// Handing in a converter before the first Export stops Export from starting its own.
void TTextOutput::SetConverter(std::unique_ptr<platform::TDocumentConverter> converter) {
    m_office = std::move(converter);
}

// An empty current file means no text is shown: the result is false with no message. The path,
// reader and title are filled before the HTML, so on a load error the source is left partly
// filled.
bool TTextOutput::SourceOf(TTextControl *window, TPrintSource &source) const {
    platform::THtmlViewer *viewer = window->HtmlText()->Viewer();
    const std::string &path = viewer->CurrentFile();
    if (path.empty())
        return false;
    source.DocumentPath = path;
    source.Reader = platform::ReaderOf(m_collection);
    source.Title = platform::FromCp1251(viewer->DocumentTitle());
    // Only open and load errors are caught and shown in a message box over the main window. Any
    // other exception passes to the caller.
    try {
        source.Html = core::PrintedPageHtml(m_collection, m_collection.CollectionFolder, m_collection.WorkFolder, path);
    } catch (const core::EFOpenError &e) {
        platform::ShowMessage(platform::TMessageKind::Error, platform::ErrorText(e), m_window);
        return false;
    } catch (const core::ELoadError &e) {
        platform::ShowMessage(platform::TMessageKind::Error, platform::ErrorText(e), m_window);
        return false;
    }
    return true;
}

void TTextOutput::Print(TTextControl *window) {
    TPrintSource source;
    // A null window or an unreadable text prints nothing. The PrintDialog member is passed along,
    // so a test's runner replaces the real dialog.
    if (window && SourceOf(window, source))
        PrintDirect(source, m_window, *m_printers, PrintDialog);
}

void TTextOutput::Preview(TTextControl *window) {
    TPrintSource source;
    if (window && SourceOf(window, source))
        PreviewText(source, m_window, *m_printers, PrintDialog, OnHelp);
}

void TTextOutput::Export(TTextControl *window) {
    if (!window)
        return;
    // The converter is created only once per run. Later exports reuse it.
    if (!m_office) {
        platform::TOfficeOptions options;
        options.ProfileFolder = platform::DefaultOfficeProfileFolder();
        m_office = std::make_unique<platform::TOfficeConverter>(options);
    }
    // Temporary files go to the system temp folder. Every export gets the same m_folders and the
    // test-replaceable save and overwrite hooks; the last member is left at its default.
    const TExportContext context{m_collection,
                                 m_collection.CollectionFolder,
                                 m_collection.WorkFolder,
                                 QDir::tempPath(),
                                 *m_office,
                                 m_folders,
                                 m_window,
                                 SaveDialog,
                                 AskOverwrite,
                                 {}};
    // The viewer's current file is passed as is. SourceOf is not consulted here.
    ExportText(context, window->HtmlText()->Viewer()->CurrentFile());
}

} // namespace ui
