/*
 * Runs the export's save dialog and hands the chosen target to the document converter. Convert
 * loops over a Qt file dialog until the user picks a new name, agrees to overwrite, or gives up.
 * Each accepted folder goes to the folder memory, and the chosen name filter sets the format. The
 * dialog and the overwrite question run through replaceable function objects so tests can answer
 * them. The constructor prestarts the converter so it can come up while the dialog is open.
 */
#include "ui/export/convertor.h"

#include "core/export/export_target.h"

#include "platform/qt_text.h"

#include "ui/text/busy_cursor.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>

namespace ui {

namespace {

// The user's documents folder; the home folder where the desktop made none.
QString DocumentsFolder() {
    // An empty or missing location fails isDir, so the home folder is used instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

// Order matters: Convert passes the filter's position plus one to core::ExportFormatOfFilter. So
// Word gives 1, RTF 2 and text 3, and a filter not in the list gives 0.
QStringList TConvertor::NameFilters() {
    return {QStringLiteral("Файлы Microsoft Word (*.doc)"), QStringLiteral("Файлы RTF (*.rtf)"),
            QStringLiteral("Текстовые файлы (*.txt)")};
}

QString TConvertor::OverwriteQuestion() {
    return QStringLiteral("Файл с таким именем уже существует. Хотите заменить его?");
}

TConvertor::TConvertor(platform::TDocumentConverter &office, core::TExportFolders &folders, QWidget *parent)
    : m_office(office), m_folders(folders), m_parent(parent),
      m_runDialog([](QFileDialog &dialog) { return dialog.exec() == QDialog::Accepted; }),
      m_ask([](QWidget *parent, const QString &text) {
          return QMessageBox::warning(parent, QString(), text,
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      }),
      m_documents(DocumentsFolder()) {
    m_office.Prestart();
}

QString TConvertor::Convert(const QString &source) {
    if (!Available())
        return m_office.UnavailableMessage();

    // Qt's own dialog, the same on every desktop, and one a test can drive.
    QFileDialog dialog(m_parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the question below decides
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters());
    dialog.selectNameFilter(NameFilters().first());
    // The documents folder is only the fallback handed to StartFolder; core::TExportFolders
    // decides which folder opens.
    dialog.setDirectory(platform::QtPath(m_folders.StartFolder(platform::FsPath(m_documents))));
    dialog.selectFile(QString::fromStdString(core::ProposedExportName(platform::FsPath(source))));

    core::TExportFormat format = core::TExportFormat::Doc;
    QString target;
    for (;;) {
        if (!m_runDialog(dialog))
            return {};
        const QString chosen = dialog.selectedFiles().value(0);
        const QFileInfo chosenInfo(chosen);
        // An empty choice, a name without a file part, or a folder that does not exist ends the
        // export without a message.
        if (chosen.isEmpty() || chosenInfo.fileName().isEmpty() || !chosenInfo.absoluteDir().exists())
            return {};
        // Remembered before the overwrite question, so the folder is kept even when that question
        // is then cancelled.
        m_folders.Remember(platform::FsPath(chosenInfo.absoluteFilePath()));
        // The existence check below uses the file that ChosenExportTarget returns, not the typed
        // name.
        const core::TExportTarget chosenTarget = core::ChosenExportTarget(
            platform::FsPath(chosenInfo.absoluteFilePath()),
            core::ExportFormatOfFilter(NameFilters().indexOf(dialog.selectedNameFilter()) + 1));
        format = chosenTarget.Format;
        target = platform::QtPath(chosenTarget.File);
        if (!QFileInfo::exists(target))
            break;
        const QMessageBox::StandardButton answer = m_ask(m_parent, OverwriteQuestion());
        if (answer == QMessageBox::Yes)
            break;
        // Cancel, or closing the box, is any answer other than Yes or No, and it ends the export.
        if (answer != QMessageBox::No)
            return {};
        // No: the dialog again, with the same name.
        dialog.setDirectory(chosenInfo.absolutePath());
        dialog.selectFile(chosenInfo.fileName());
    }

    // The busy cursor lasts through the conversion and is restored when busy leaves scope, early
    // return included.
    const TBusyScope busy;
    const platform::TOfficeResult result = m_office.Convert(source, target, format);
    if (!result.Ok)
        return result.Message;
    // The target is set only on success, so a failed conversion leaves Target as it was.
    m_target = target;
    return {};
}

} // namespace ui
