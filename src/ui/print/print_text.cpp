/*
 * Carries out the two print commands of a text window. PrintDirect builds a hidden print viewer of
 * the source and counts its pages for the recorder's printer under a busy cursor. It then asks the
 * dialog runner for a range and prints that range. PreviewText builds the same viewer, reads the
 * picture size when the source is a picture file, and hands everything to the preview form. In
 * both paths an exception derived from std::exception resets the cursor and becomes a warning to
 * the reader.
 */
#include "ui/print/print_text.h"

#include "core/print/print_texts.h"
#include "core/viewer/viewer_paths.h"

#include "platform/message_sink.h"
#include "platform/print/page_formatter.h"
#include "platform/print/page_recorder.h"
#include "platform/qt_text.h"

#include "ui/print/preview_form.h"
#include "ui/text/busy_cursor.h"

#include <QAbstractTextDocumentLayout>

#include <exception>

namespace ui {
namespace {

// Both failure paths in PrintDirect end here: a result other than Printed, and a caught exception.
void PrintFailed(const QString &what, QWidget *parent) {
    platform::ShowMessage(platform::TMessageKind::Warning, QStringLiteral("Не удалось напечатать текст: ") + what,
                          parent);
}

} // namespace

std::unique_ptr<platform::TPrintDocument> CreatePrintViewer(const TPrintSource &source) {
    // HtmlText wins when set; the bytes in Html are used only when it is absent.
    if (source.HtmlText)
        return platform::CreatePrintViewer(*source.HtmlText, source.Reader, source.DocumentPath);
    return platform::CreatePrintViewer(source.Html, source.Reader, source.DocumentPath);
}

void PrintDirect(const TPrintSource &source, QWidget *parent, const platform::TPrinterProvider &printers,
                 const TPrintDialogRunner &dialog) {
    try {
        std::unique_ptr<platform::TPrintDocument> doc = CreatePrintViewer(source);
        int pageCount = 0;
        std::unique_ptr<platform::TPageRecorder> recorder;
        {
            // The busy scope covers only creating the recorder and laying out the pages. It ends
            // with the block, so the print dialog shows with the normal cursor.
            TBusyScope busy;
            // The recorder tells the reader when there is no printer to count the pages for.
            recorder = std::make_unique<platform::TPageRecorder>(printers, parent);
            // Returns with no further message of its own; leaving the block still ends the busy
            // scope.
            if (!recorder->Metrics())
                return;
            pageCount = platform::LayOutPages(*doc, *recorder->Metrics(), 1.0f);
        }
        // The dialog gets the same printer the pages were counted for, so settings the user
        // changes there apply to the printing.
        QPrinter &printer = *recorder->Printer();
        if (!source.Title.isEmpty())
            printer.setDocName(source.Title);
        TPrintDialogSetup setup;
        setup.MinPage = 1;
        setup.MaxPage = pageCount;
        setup.FromPage = 1;
        // The last page is core::kAllPagesLast rather than the count. When no range is chosen,
        // RunPrintDialog passes this value back unchanged in the answer.
        setup.ToPage = core::kAllPagesLast;
        const std::optional<TPrintDialogAnswer> answer = dialog(printer, setup, parent);
        if (!answer)
            return;
        // The range rules live in core; the dialog's answer is only translated here.
        const core::TPageRange range = core::DirectPrintRange(answer->RangeChosen, answer->From, answer->To);
        QString error;
        // This second busy scope lasts to the end of the try block, covering the printing and a
        // failure message.
        TBusyScope busy;
        const platform::TPrintResult result =
            platform::PrintPages(*doc, printer, printer.resolution(), 1.0f, range, false, {}, &error);
        if (result != platform::TPrintResult::Printed)
            PrintFailed(error, parent);
    } catch (const std::exception &e) {
        // Forces the normal cursor before the message box, whatever busy state the throw left
        // behind.
        SetBusyCursor(false);
        PrintFailed(platform::ErrorText(e), parent);
    }
}

void PreviewText(const TPrintSource &source, QWidget *parent, const platform::TPrinterProvider &printers,
                 const TPrintDialogRunner &dialog, const std::function<void()> &onHelp) {
    try {
        std::unique_ptr<platform::TPrintDocument> doc = CreatePrintViewer(source);
        // Only for a picture file is the layout forced and the size read. For any other text the
        // size stays a default QSize, whose height and width are -1.
        const bool picture = core::IsPictureFile(source.DocumentPath);
        QSize size;
        if (picture) {
            // The call is made for its effect: laying out the document reads the picture, and only
            // then does LastPictureSize hold its size.
            doc->documentLayout()->documentSize(); // reads the picture
            size = doc->LastPictureSize();
        }
        // The form's constructor writes the outcome of its first formatting through this
        // reference; the text is shown only when it clears the flag.
        bool aborted = true;
        TPreviewForm form(parent, size.height(), size.width(), picture, aborted, *doc, printers, dialog);
        if (aborted)
            return;
        // Set after construction, so the help action is available only once the modal loop runs.
        form.OnHelp = onHelp;
        form.exec();
    } catch (const std::exception &e) {
        SetBusyCursor(false);
        platform::ShowMessage(platform::TMessageKind::Warning,
                              QStringLiteral("Не удалось открыть предварительный просмотр: ") + platform::ErrorText(e),
                              parent);
    }
}

} // namespace ui
