/*
 * Drives one export from a text window. It makes a private temporary folder, has
 * core::TExportFiles prepare the document's HTML and pictures there, then lets a TConvertor ask
 * for the target and convert. Failures in the first two steps show an error and return an empty
 * text, while the convertor's messages are shown as information. QTemporaryDir removes the folder
 * and its files when the function returns.
 */
#include "ui/export/export_text.h"

#include "core/archive/fileinput.h"
#include "core/export/export_files.h"

#include "platform/message_sink.h"
#include "platform/qt_text.h"

#include <QDir>
#include <QTemporaryDir>

#include <exception>
#include <memory>

namespace ui {

QString ExportText(const TExportContext &context, const std::string &documentPath) {
    // A folder of this export's own (readable by the user only): the pictures keep their folder
    // names there, and nobody else's files can be met or overwritten.
    QTemporaryDir temp(QDir(context.TempFolder.isEmpty() ? QDir::tempPath() : context.TempFolder)
                           .filePath(QStringLiteral("quillmark-export-XXXXXX")));
    // isValid fails when the folder could not be created, for example inside an unwritable
    // TempFolder; errorString gives the reason.
    if (!temp.isValid()) {
        platform::ShowMessage(platform::TMessageKind::Error, temp.errorString(), context.Parent);
        return {};
    }
    std::unique_ptr<core::TExportFiles> files;
    try {
        // Preparation failures arrive as exceptions; each is reported and the export stops before
        // any dialog appears.
        files = std::make_unique<core::TExportFiles>(context.Source, context.CollectionFolder, context.WorkFolder,
                                                     platform::FsPath(temp.path()), documentPath);
    } catch (const std::exception &e) {
        platform::ShowMessage(platform::TMessageKind::Error, platform::ErrorText(e), context.Parent);
        return {};
    }

    TConvertor convertor(context.Office, context.Folders, context.Parent);
    // The test hooks replace the defaults only when they are set, so an ordinary context keeps the
    // real dialog and question.
    if (context.RunDialog)
        convertor.SetRunDialog(context.RunDialog);
    if (context.Ask)
        convertor.SetAsk(context.Ask);
    if (!context.DocumentsFolder.isEmpty())
        convertor.SetDocumentsFolder(context.DocumentsFolder);
    const QString message = convertor.Available() ? convertor.Convert(platform::QtPath(files->Html()))
                                                  : context.Office.UnavailableMessage();
    if (!message.isEmpty())
        platform::ShowMessage(platform::TMessageKind::Information, message, context.Parent);
    // The convertor is new for this call, so this is empty unless its Convert succeeded.
    return convertor.Target();
}

} // namespace ui
