#pragma once
// Conversion of a prepared HTML file (UTF-8, pictures embedded) to a Word 97 document, RTF or UTF-8
// text by LibreOffice Writer, run headless with a private profile so that a Writer the user has
// open is never touched. The first conversion starts one office that stays for the rest of the
// run (see office_instance.h); without LibreOffice's Python bridge every conversion runs the
// office's own command line instead. Every program is started with an argument list.
#include "core/export/export_target.h"

#include "platform/office/document_converter.h"

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace platform {

class TOfficeInstance;

struct TOfficeOptions {
    QString Office; // the launcher (soffice) or soffice.bin; empty: FindOffice()
    // A profile kept from run to run (made on first use, readable by the user only), so that a
    // run's first export does not pay for making one. Used only while no other converter holds it
    // (a lock file beside it); otherwise, and when empty, a profile of the converter's own in the
    // temporary folder, removed at the end.
    QString ProfileFolder;
    int StartTimeoutMs = 120000;
    int ConvertTimeoutMs = 120000;
    bool KeepInstance = true; // false: the office's command line for every conversion
};

class TOfficeConverter : public TDocumentConverter {
public:
    explicit TOfficeConverter(TOfficeOptions options = {});
    ~TOfficeConverter() override;
    TOfficeConverter(const TOfficeConverter &) = delete;
    TOfficeConverter &operator=(const TOfficeConverter &) = delete;

    // True when LibreOffice is installed.
    bool Available() const override { return !m_program.isEmpty(); }
    QString UnavailableMessage() const override { return NotAvailableMessage(); }
    // Starts the office that conversions will use and returns at once, so that it comes up while
    // the user chooses the target. Does nothing when it runs already or cannot be kept.
    void Prestart() override;
    // Writes target (replacing it) in the format. The target is written only when the office
    // produced a non-empty file, as a new file renamed over the old one.
    TOfficeResult Convert(const QString &html, const QString &target, core::TExportFormat format) override;

    // The office kept for the run, 0 when none runs.
    qint64 InstancePid() const;
    // Whether the kept office is in use (false: the command line for every conversion).
    bool UsesInstance() const;

    // The profile in use, once a conversion ran.
    QString ProfileFolder() const { return m_profileFolder; }

    // "Для конвертации ... LibreOffice Writer ..." with the command that installs it.
    static QString NotAvailableMessage();

private:
    bool PrepareWork(QString &error);
    bool TakeKeptProfile();
    QString NewPipeName();
    void UsePrivateProfile();
    TOfficeResult ConvertByInstance(const QString &html, const QString &output, core::TExportFormat format,
                                    bool &fallBack);
    TOfficeResult ConvertByCommandLine(const QString &html, const QString &outputFolder, core::TExportFormat format);
    TOfficeResult Deliver(const QString &output, const QString &target);

    TOfficeOptions m_options;
    QString m_program; // soffice.bin, or the launcher
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QLockFile> m_profileLock;
    QString m_profileFolder;
    QString m_profileUrl;
    std::unique_ptr<TOfficeInstance> m_instance;
    bool m_noBridge = false; // no Python with uno: command line only
    int m_count = 0;
    int m_pipes = 0;
};

// The profile the reader and the tool keep: the user's cache folder + "/quillmark/libreoffice".
QString DefaultOfficeProfileFolder();

// LibreOffice's export filter and its options for a format.
QString OfficeFilter(core::TExportFormat format);
QString OfficeFilterOptions(core::TExportFormat format);

} // namespace platform
