#pragma once
// The text window's "exporttext": the document shown goes to a Word document, RTF or plain text
// file with its notes and pictures, through the word processor.
#include "core/archive/content_source.h"
#include "core/export/export_folders.h"

#include "platform/office/document_converter.h"

#include "ui/export/convertor.h"

#include <QString>

#include <filesystem>
#include <string>

class QWidget;

namespace ui {

struct TExportContext {
    const core::TContentSource &Source;
    std::string CollectionFolder;         // Windows-1251, with its separator ("Works\")
    std::filesystem::path WorkFolder;     // a document copy here wins over the collection's
    QString TempFolder;                   // the export makes a folder of its own inside
    platform::TDocumentConverter &Office; // kept for the run
    core::TExportFolders &Folders;        // kept for the run
    QWidget *Parent = nullptr;
    // For tests: drive the dialog and the question instead of a person.
    TConvertor::TRunDialog RunDialog;
    TConvertor::TAsk Ask;
    QString DocumentsFolder; // empty: the user's documents folder
};

// Prepares the document (only the file name of documentPath counts, Windows-1251) in a temporary
// folder of its own, lets the user choose the target and converts; any message goes through
// platform::ShowMessage. The temporary files are gone when it returns, whatever happened. Returns
// the file written, or an empty text.
QString ExportText(const TExportContext &context, const std::string &documentPath);

} // namespace ui
