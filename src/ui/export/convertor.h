#pragma once
// The export's save dialog and conversion: asks for the target file (three formats, the run's
// folder memory, the proposed name, the overwrite question) and has the word processor write it.
#include "core/export/export_folders.h"

#include "platform/office/document_converter.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace ui {

class TConvertor {
public:
    // Runs the dialog; true when the user accepted a name. Tests drive the dialog here.
    using TRunDialog = std::function<bool(QFileDialog &dialog)>;
    // The overwrite question; answers QMessageBox::Yes, No or Cancel.
    using TAsk = std::function<QMessageBox::StandardButton(QWidget *parent, const QString &text)>;

    // Lets the word processor come up at once (it has the dialog's time to start).
    TConvertor(platform::TDocumentConverter &office, core::TExportFolders &folders, QWidget *parent = nullptr);

    bool Available() const { return m_office.Available(); }
    // Asks for the target and converts the prepared HTML file to it. Returns an empty text when
    // nothing needs to be shown (done, or the user gave up), else the message for the user.
    QString Convert(const QString &source);

    void SetRunDialog(TRunDialog run) { m_runDialog = std::move(run); }
    void SetAsk(TAsk ask) { m_ask = std::move(ask); }
    // The folder of the run's first dialog; the user's documents folder unless set.
    void SetDocumentsFolder(const QString &folder) { m_documents = folder; }

    // The file the last conversion wrote.
    const QString &Target() const { return m_target; }

    static QStringList NameFilters();
    static QString OverwriteQuestion();

private:
    platform::TDocumentConverter &m_office;
    core::TExportFolders &m_folders;
    QWidget *m_parent;
    TRunDialog m_runDialog;
    TAsk m_ask;
    QString m_documents;
    QString m_target;
};

} // namespace ui
