#pragma once
// Conversion of a prepared HTML file (UTF-8, pictures embedded) to a Word 97 document, RTF or UTF-8
// text by LibreOffice Writer, run headless with a private profile so that a Writer the user has
// open is never touched. The first conversion starts one office that stays for the rest of the
// run (see office_instance.h); without LibreOffice's Python bridge every conversion runs the
// office's own command line instead. Every program is started with an argument list.
#include "core/export/export_target.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace platform {

class TOfficeInstance;

struct TOfficeOptions {
    QString Office;        // the launcher (soffice) or soffice.bin; empty: FindOffice()
    QString ProfileFolder; // empty: a folder of the converter's own, removed at the end
    int StartTimeoutMs = 120000;
    int ConvertTimeoutMs = 120000;
    bool KeepInstance = true; // false: the office's command line for every conversion
};

struct TOfficeResult {
    bool Ok = false;
    QString Message; // for the user when not Ok
};

class TOfficeConverter {
public:
    explicit TOfficeConverter(TOfficeOptions options = {});
    ~TOfficeConverter();
    TOfficeConverter(const TOfficeConverter &) = delete;
    TOfficeConverter &operator=(const TOfficeConverter &) = delete;

    // True when LibreOffice is installed.
    bool Available() const { return !m_program.isEmpty(); }
    // Writes target (replacing it) in the format. The target is written only when the office
    // produced a non-empty file, as a new file renamed over the old one.
    TOfficeResult Convert(const QString &html, const QString &target, core::TExportFormat format);

    // The office kept for the run, 0 when none runs.
    qint64 InstancePid() const;
    // Whether the kept office is in use (false: the command line for every conversion).
    bool UsesInstance() const;

    // "Для конвертации ... LibreOffice Writer ..." with the command that installs it.
    static QString NotAvailableMessage();

private:
    bool PrepareWork(QString &error);
    TOfficeResult ConvertByInstance(const QString &html, const QString &output, core::TExportFormat format,
                                    bool &fallBack);
    TOfficeResult ConvertByCommandLine(const QString &html, const QString &outputFolder, core::TExportFormat format);
    TOfficeResult Deliver(const QString &output, const QString &target);

    TOfficeOptions m_options;
    QString m_program; // soffice.bin, or the launcher
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_profileUrl;
    std::unique_ptr<TOfficeInstance> m_instance;
    bool m_noBridge = false; // no Python with uno: command line only
    int m_count = 0;
};

// LibreOffice's export filter and its options for a format.
QString OfficeFilter(core::TExportFormat format);
QString OfficeFilterOptions(core::TExportFormat format);

} // namespace platform
