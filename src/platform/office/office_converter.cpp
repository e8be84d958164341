/*
 * Turns a prepared HTML file into a document of the chosen format through LibreOffice and then
 * copies the result over the target. Convert first makes a temporary work folder once and picks a
 * profile: the kept one when it can be owned, restricted and locked, otherwise a private one
 * inside the work folder. It then converts through a kept office driven by a Python helper, or
 * through the office's command line when no Python with the bridge is found. Each conversion
 * writes into a fresh numbered output folder that is removed afterwards. Deliver copies the
 * produced file to the target, and Prestart may launch the kept office before the first Convert.
 */
#include "platform/office/office_converter.h"

#include "core/common/file_io.h"

#include "platform/office/office_instance.h"
#include "platform/office/office_locate.h"
#include "platform/office/tied_process.h"
#include "platform/qt_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform {

namespace {

// LibreOffice ends with this code when it wants to be started again (a new profile was made).
constexpr int kRestartCode = 81;

// Far beyond any document a text of the collection makes.
constexpr uintmax_t kMaxDocumentSize = INT32_MAX;

// Whole seconds rounded up for the messages: 1500 ms gives 2, 120000 gives 120, and 0 gives 0.
QString Seconds(int ms) {
    return QString::number((ms + 999) / 1000);
}

QString StartFailedMessage(const QString &detail) {
    QString text = QStringLiteral("Не удалось запустить LibreOffice Writer.");
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

QString StartTimeoutMessage(int ms) {
    return QStringLiteral("LibreOffice Writer не запустился за %1 с.").arg(Seconds(ms));
}

QString ConvertTimeoutMessage(int ms) {
    return QStringLiteral("LibreOffice Writer не закончил конвертацию за %1 с; конвертация прервана.").arg(Seconds(ms));
}

// The office's own detail, when there is one, replaces the generic text that names the file.
QString OpenFailedMessage(const QString &html, const QString &detail) {
    return detail.isEmpty() ? QStringLiteral("LibreOffice Writer не смог открыть файл «%1».").arg(html) : detail;
}

QString StoreFailedMessage() {
    return QStringLiteral("Часть операций не доступна на Вашей версии LibreOffice Writer");
}

QString NothingWrittenMessage(const QString &detail) {
    QString text = QStringLiteral("LibreOffice Writer не записал файл; экспорт не выполнен.");
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

// The lines of LibreOffice's own error output worth showing.
QString OfficeErrors(const QByteArray &output) {
    // Keeps only lines that begin with "Error", decoded in the local 8-bit encoding and trimmed.
    // An output with none gives an empty string, and the messages then add no detail.
    QStringList lines;
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("Error"))
            lines << QString::fromLocal8Bit(line).trimmed();
    return lines.join(QLatin1Char('\n'));
}

// The user the kept profile must belong to: the real user id on Unix, and elsewhere the owner of
// the home folder.
uint CurrentUserId() {
#ifdef Q_OS_UNIX
    return static_cast<uint>(getuid());
#else
    return QFileInfo(QDir::homePath()).ownerId();
#endif
}

// Removes a folder when it goes out of scope.
struct TFolderGuard {
    QString Folder;
    ~TFolderGuard() { QDir(Folder).removeRecursively(); }
};

} // namespace

// Doc, and any other value, falls through to the Word 97 filter; only Rtf and Txt get filters of
// their own.
QString OfficeFilter(core::TExportFormat format) {
    switch (format) {
    case core::TExportFormat::Rtf:
        return QStringLiteral("Rich Text Format");
    case core::TExportFormat::Txt:
        return QStringLiteral("Text (encoded)");
    case core::TExportFormat::Doc:
        break;
    }
    return QStringLiteral("MS Word 97");
}

// Only text export takes options, which set its encoding to UTF-8; the other formats get an empty
// string, and the command line then leaves the options out.
QString OfficeFilterOptions(core::TExportFormat format) {
    return format == core::TExportFormat::Txt ? QStringLiteral("UTF8") : QString();
}

QString TOfficeConverter::NotAvailableMessage() {
    return QStringLiteral("Для конвертации файла на Вашей машине должен быть установлен LibreOffice Writer.\n"
                          "В Debian и Ubuntu его устанавливает команда\n"
                          "sudo apt-get install libreoffice-writer\n"
                          "(или libreoffice-writer-nogui, если Writer нужен только для конвертации).");
}

// An empty Office option means searching the usual places. A launcher that is missing or not
// executable leaves m_program empty, so Available is false and every Convert returns the install
// message.
TOfficeConverter::TOfficeConverter(TOfficeOptions options) : m_options(std::move(options)) {
    const QString launcher = m_options.Office.isEmpty() ? FindOffice() : m_options.Office;
    if (!launcher.isEmpty() && QFileInfo(launcher).isExecutable())
        m_program = OfficeProgram(launcher);
}

TOfficeConverter::~TOfficeConverter() {
    // The office goes before its profile and the profile's lock.
    m_instance.reset();
    // The lock is released only after the office has ended, and the work folder, which may hold
    // the private profile, goes last.
    m_profileLock.reset();
    m_work.reset();
}

// A prestarted office that has not answered yet has no pid, so it counts as none.
qint64 TOfficeConverter::InstancePid() const {
    return m_instance && m_instance->Running() ? m_instance->OfficePid() : 0;
}

// Becomes false for the rest of the converter's life once a conversion finds no Python with the
// bridge.
bool TOfficeConverter::UsesInstance() const {
    return m_options.KeepInstance && !m_noBridge;
}

QString DefaultOfficeProfileFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // Empty when the platform gives no cache folder; a converter given that as ProfileFolder uses
    // a private profile.
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/quillmark/libreoffice");
}

// The work runs once per converter: later calls see m_work and return at once, so the profile
// chosen here stays unless a failed start with the kept profile switches to a private one.
bool TOfficeConverter::PrepareWork(QString &error) {
    if (m_work)
        return true;
    auto work = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillmark-office-XXXXXX"));
    if (!work->isValid()) {
        error = StartFailedMessage(work->errorString());
        return false;
    }
    m_work = std::move(work);
    // A kept profile that cannot be used, for whatever reason, falls back silently to a private
    // one.
    if (!TakeKeptProfile())
        UsePrivateProfile();
    return true;
}

bool TOfficeConverter::TakeKeptProfile() {
    if (m_options.ProfileFolder.isEmpty())
        return false;
    const QString folder = QDir(m_options.ProfileFolder).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    // The profile could hold macros and settings that run as the user: nobody else may write it.
    const QFileInfo info(folder);
    // A symbolic link or a folder owned by someone else is refused, and setting owner-only
    // permissions must also succeed; otherwise the private profile is used.
    if (info.isSymLink() || info.ownerId() != CurrentUserId() ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    // The lock file sits beside the folder, not inside it, so a folder ".../libreoffice" is locked
    // by ".../libreoffice.lock". tryLock(0) gives up at once when another process holds it.
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral(".lock"));
    if (!lock->tryLock(0))
        return false; // another run of ours uses it
    m_profileLock = std::move(lock);
    m_profileFolder = folder;
    m_profileUrl = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
    return true;
}

void TOfficeConverter::UsePrivateProfile() {
    // Dropping the lock frees the kept profile for other runs. The private folder is not made
    // here, and it is removed together with the work folder.
    m_profileLock.reset();
    m_profileFolder = m_work->filePath(QStringLiteral("profile"));
    m_profileUrl = QUrl::fromLocalFile(m_profileFolder).toString(QUrl::FullyEncoded);
}

TOfficeResult TOfficeConverter::Convert(const QString &html, const QString &target, core::TExportFormat format) {
    if (!Available())
        return {false, NotAvailableMessage()};
    QString error;
    if (!PrepareWork(error))
        return {false, error};
    // Each conversion gets its own output folder (out1, out2 and so on), so a file left by an
    // earlier conversion is never taken for the new result.
    const QString outputFolder = m_work->filePath(QStringLiteral("out%1").arg(++m_count));
    if (!QDir().mkpath(outputFolder))
        return {false, NothingWrittenMessage(outputFolder)};
    // The guard removes the output folder on every return below, after Deliver has copied the
    // result.
    const TFolderGuard guard{outputFolder};
    const QString ext = QString::fromLatin1(core::ExportExtension(format));
    const QString absoluteHtml = QFileInfo(html).absoluteFilePath();

    if (UsesInstance()) {
        // The instance is given the exact output path. The command line instead names its file
        // after the input, so "a.b.html" gives "a.b" plus the extension.
        const QString output = QDir(outputFolder).filePath(QStringLiteral("result") + ext);
        bool fallBack = false;
        TOfficeResult r = ConvertByInstance(absoluteHtml, output, format, fallBack);
        // Only a missing Python bridge falls through to the command line; any other failure of the
        // instance is returned as it is.
        if (!fallBack)
            return r.Ok ? Deliver(output, target) : r;
    }
    TOfficeResult r = ConvertByCommandLine(absoluteHtml, outputFolder, format);
    if (!r.Ok)
        return r;
    return Deliver(QDir(outputFolder).filePath(QFileInfo(html).completeBaseName() + ext), target);
}

void TOfficeConverter::Prestart() {
    QString error;
    // Any obstacle, including a failed work folder, is ignored here; Convert meets it again and
    // reports it.
    if (!Available() || !UsesInstance() || m_instance || !PrepareWork(error))
        return;
    const QStringList pythons = UnoPythons(m_program);
    if (pythons.isEmpty())
        return;
    // Only the first Python is tried here. When Launch fails nothing is kept, and Convert later
    // tries all of them.
    auto instance = std::make_unique<TOfficeInstance>(pythons.first(), m_program, m_profileUrl, NewPipeName());
    if (instance->Launch(m_options.StartTimeoutMs, error))
        m_instance = std::move(instance);
}

QString TOfficeConverter::NewPipeName() {
    // Unique for every office started: a new one never meets the socket of one that was killed.
    return QStringLiteral("quillmark-%1-%2").arg(QFileInfo(m_work->path()).fileName()).arg(++m_pipes);
}

TOfficeResult TOfficeConverter::ConvertByInstance(const QString &html, const QString &output,
                                                  core::TExportFormat format, bool &fallBack) {
    // A second pass happens only when the kept office ended during a conversion and was dropped in
    // the default case below.
    fallBack = false;
    // A kept office that ended (it crashed, or a conversion overran) is started afresh once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_instance && m_instance->Launching()) {
            // Prestarted: only its answer is missing.
            const TOfficeInstance::TReply started = m_instance->WaitReady(m_options.StartTimeoutMs);
            // A prestarted office that failed for a reason other than time has already been killed
            // by WaitReady, so the check below starts a new one.
            if (started.Status == TOfficeInstance::TStatus::Timeout) {
                m_instance.reset();
                return {false, StartTimeoutMessage(m_options.StartTimeoutMs)};
            }
        }
        if (!m_instance || !m_instance->Running()) {
            m_instance.reset();
            bool noUno = true;
            // Pythons are tried best first. One without uno moves on to the next, while a timeout
            // or any other failure ends the search.
            for (const QString &python : UnoPythons(m_program)) {
                auto instance = std::make_unique<TOfficeInstance>(python, m_program, m_profileUrl, NewPipeName());
                const TOfficeInstance::TReply started = instance->Start(m_options.StartTimeoutMs);
                if (started.Status == TOfficeInstance::TStatus::Ok) {
                    m_instance = std::move(instance);
                    noUno = false;
                    break;
                }
                if (started.Status == TOfficeInstance::TStatus::NoUno)
                    continue;
                if (started.Status == TOfficeInstance::TStatus::Timeout)
                    return {false, StartTimeoutMessage(m_options.StartTimeoutMs)};
                // UsePrivateProfile drops the lock, so the recursive call cannot take this branch
                // again.
                if (m_profileLock) {
                    // A kept profile the office cannot start with: once more with a new one.
                    UsePrivateProfile();
                    return ConvertByInstance(html, output, format, fallBack);
                }
                return {false, StartFailedMessage(started.Text)};
            }
            // Reached when every Python lacked uno or there was none at all; the converter then
            // stays on the command line from here on.
            if (noUno) {
                m_noBridge = true;
                fallBack = true;
                return {};
            }
        }
        const TOfficeInstance::TReply reply = m_instance->Convert(
            html, output, OfficeFilter(format), OfficeFilterOptions(format), m_options.ConvertTimeoutMs);
        switch (reply.Status) {
        case TOfficeInstance::TStatus::Ok:
            return {true, {}};
        case TOfficeInstance::TStatus::LoadFailed:
            return {false, OpenFailedMessage(html, reply.Text)};
        case TOfficeInstance::TStatus::StoreFailed:
            return {false, StoreFailedMessage()};
        case TOfficeInstance::TStatus::Timeout:
            m_instance.reset();
            return {false, ConvertTimeoutMessage(m_options.ConvertTimeoutMs)};
        // The office went away during the conversion; the loop starts a new one and tries once
        // more.
        default:
            m_instance.reset();
            break;
        }
    }
    // Reached only when the office ended during both passes.
    return {false, StartFailedMessage(QStringLiteral("LibreOffice Writer завершился во время конвертации."))};
}

TOfficeResult TOfficeConverter::ConvertByCommandLine(const QString &html, const QString &outputFolder,
                                                     core::TExportFormat format) {
    // Built from the extension without its first character, then ':' and the filter, then ':' and
    // the options when there are any; Txt thus ends in "Text (encoded):UTF8".
    QString convertTo =
        QString::fromLatin1(core::ExportExtension(format).substr(1)) + QLatin1Char(':') + OfficeFilter(format);
    if (!OfficeFilterOptions(format).isEmpty())
        convertTo += QLatin1Char(':') + OfficeFilterOptions(format);
    // The profile URL keeps this office apart from one the user has open, and the input filter
    // makes LibreOffice read the file as HTML for Writer.
    const QStringList args = {QStringLiteral("-env:UserInstallation=") + m_profileUrl,
                              QStringLiteral("--headless"),
                              QStringLiteral("--invisible"),
                              QStringLiteral("--nocrashreport"),
                              QStringLiteral("--nodefault"),
                              QStringLiteral("--nologo"),
                              QStringLiteral("--norestore"),
                              QStringLiteral("--nolockcheck"),
                              QStringLiteral("--infilter=HTML (StarWriter)"),
                              QStringLiteral("--convert-to"),
                              convertTo,
                              QStringLiteral("--outdir"),
                              outputFolder,
                              html};
    QByteArray errors;
    // At most three runs: only exit code kRestartCode after a normal exit starts the same command
    // again, and a crash or any other code ends the loop.
    for (int run = 0; run < 3; ++run) {
        QProcess office;
        office.setProgram(m_program);
        office.setArguments(args);
        // Merged channels put LibreOffice's error lines into readAll, and input comes from the
        // null device so the office never waits on a terminal.
        office.setProcessChannelMode(QProcess::MergedChannels);
        office.setStandardInputFile(QProcess::nullDevice());
        TieToThisProcess(office);
        office.start();
        if (!office.waitForStarted(m_options.StartTimeoutMs))
            return {false, StartFailedMessage(office.errorString())};
        if (!office.waitForFinished(m_options.ConvertTimeoutMs)) {
            // The kill is waited on for at most five seconds before the timeout message is
            // returned.
            office.kill();
            office.waitForFinished(5000);
            return {false, ConvertTimeoutMessage(m_options.ConvertTimeoutMs)};
        }
        // Only the last run's output is kept for the message.
        errors = office.readAll();
        if (office.exitStatus() != QProcess::NormalExit || office.exitCode() != kRestartCode)
            break;
    }
    // The exit code says little: LibreOffice ends with 0 when it wrote nothing. Deliver looks at
    // the file itself.
    const QString errorText = OfficeErrors(errors);
    const QFileInfo output(
        QDir(outputFolder)
            .filePath(QFileInfo(html).completeBaseName() + QString::fromLatin1(core::ExportExtension(format))));
    if (!output.exists() || output.size() == 0)
        return {false, NothingWrittenMessage(errorText)};
    return {true, {}};
}

TOfficeResult TOfficeConverter::Deliver(const QString &output, const QString &target) {
    const core::TFileBytes converted = core::ReadFileBounded(FsPath(output), kMaxDocumentSize);
    // Anything but a complete read within kMaxDocumentSize bytes, or an empty file, counts as
    // nothing written and leaves the target untouched.
    if (converted.State != core::TFileReadState::Read || converted.Bytes.empty())
        return {false, NothingWrittenMessage({})};
    try {
        // With MakeFolder false the target's folder must already exist; a write error becomes the
        // message instead of propagating.
        core::WriteFileAtomically(FsPath(target), converted.Bytes, {.MakeFolder = false});
    } catch (const core::EFileError &e) {
        return {false, ErrorText(e)};
    }
    return {true, {}};
}

} // namespace platform
