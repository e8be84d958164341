/*
 * Runs a Python helper that starts one headless LibreOffice and converts files on request over the
 * helper's standard input and output. Launch starts the helper with the script, the office
 * program, the profile URL, the pipe name and the start limit in seconds. WaitReady then reads the
 * helper's first line, which should be "ready" followed by the office's pid. Each Convert writes
 * one TAB-separated request line and reads one answer line, either "ok" or "error" with a kind and
 * a text. m_officePid is the shared state: 0 means not ready, and every kill or stop resets it.
 */
#include "platform/office/office_instance.h"

#include "platform/office/office_helper_script.h"
#include "platform/office/tied_process.h"

#include <QDeadlineTimer>

namespace platform {

QString OfficeHelperScript() {
    return QString::fromUtf8(kOfficeHelperScript);
}

TOfficeInstance::TOfficeInstance(QString python, QString office, QString profileUrl, QString pipeName)
    : m_python(std::move(python)), m_office(std::move(office)), m_profileUrl(std::move(profileUrl)),
      m_pipeName(std::move(pipeName)) {}

TOfficeInstance::~TOfficeInstance() {
    Stop();
}

bool TOfficeInstance::Running() const {
    return m_helper.state() == QProcess::Running && m_officePid > 0;
}

bool TOfficeInstance::Launching() const {
    return m_helper.state() != QProcess::NotRunning && m_officePid == 0;
}

qint64 TOfficeInstance::HelperPid() const {
    return m_helper.processId();
}

// A helper that is already launched is only waited for, so a prestarted helper is not started
// twice.
TOfficeInstance::TReply TOfficeInstance::Start(int timeoutMs) {
    if (Running())
        return {};
    QString error;
    if (!Launching() && !Launch(timeoutMs, error))
        return {TStatus::StartFailed, error};
    return WaitReady(timeoutMs);
}

bool TOfficeInstance::Launch(int timeoutMs, QString &error) {
    // Any earlier helper is killed first, so a relaunch starts clean. The limit reaches the helper
    // in seconds: 120000 ms becomes "120" and 1500 ms becomes "1.5".
    Kill();
    m_startTimeoutMs = timeoutMs;
    m_helper.setProgram(m_python);
    m_helper.setArguments({QStringLiteral("-c"), OfficeHelperScript(), m_office, m_profileUrl, m_pipeName,
                           QString::number(timeoutMs / 1000.0)});
    // Separate channels keep stdout for answer lines only, and stderr is read for detail when no
    // answer came.
    m_helper.setProcessChannelMode(QProcess::SeparateChannels);
    // A Python of the user's (PYTHONPATH, PYTHONHOME) must not decide which uno is loaded.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PYTHONPATH"));
    env.remove(QStringLiteral("PYTHONHOME"));
    m_helper.setProcessEnvironment(env);
    TieToThisProcess(m_helper);
    m_helper.start();
    if (m_helper.waitForStarted(timeoutMs))
        return true;
    error = m_helper.errorString();
    return false;
}

TOfficeInstance::TReply TOfficeInstance::WaitReady(int timeoutMs) {
    if (Running())
        return {};
    bool timedOut = false;
    // The helper keeps its own limit for the office; this one is for the helper itself.
    const QStringList answer = ReadAnswer(qMax(timeoutMs, m_startTimeoutMs) + 5000, timedOut);
    if (answer.value(0) == QStringLiteral("ready")) {
        m_officePid = answer.value(1).toLongLong();
        return {};
    }
    // Fields from the third one on form the text; without them, the helper's error output is used.
    const QString text = answer.size() > 2 ? answer.mid(2).join(QLatin1Char(' '))
                                           : QString::fromLocal8Bit(m_helper.readAllStandardError()).trimmed();
    Kill();
    // A helper that ended without writing any line gives an empty answer, and so StartFailed.
    if (timedOut || answer.value(1) == QStringLiteral("timeout"))
        return {TStatus::Timeout, text};
    if (answer.value(1) == QStringLiteral("uno"))
        return {TStatus::NoUno, text};
    return {TStatus::StartFailed, text};
}

TOfficeInstance::TReply TOfficeInstance::Convert(const QString &html, const QString &output, const QString &filter,
                                                 const QString &filterOptions, int timeoutMs) {
    if (!Running())
        return {TStatus::Ended, {}};
    // One request is one line of TAB-separated fields.
    for (const QString &field : {html, output, filter, filterOptions})
        if (field.contains(QLatin1Char('\t')) || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')))
            return {TStatus::LoadFailed, {}};
    const QString request =
        QStringList{QStringLiteral("convert"), html, output, filter, filterOptions}.join(QLatin1Char('\t')) +
        QLatin1Char('\n');
    m_helper.write(request.toUtf8());
    bool timedOut = false;
    const QStringList answer = ReadAnswer(timeoutMs, timedOut);
    if (answer.value(0) == QStringLiteral("ok"))
        return {};
    if (answer.value(0) == QStringLiteral("error")) {
        const QString text = answer.mid(2).join(QLatin1Char(' '));
        // An error answer keeps the helper while it still runs, so the next conversion reuses it.
        if (!Running())
            Kill();
        return {answer.value(1) == QStringLiteral("store") ? TStatus::StoreFailed : TStatus::LoadFailed, text};
    }
    Kill();
    return {timedOut ? TStatus::Timeout : TStatus::Ended, {}};
}

QStringList TOfficeInstance::ReadAnswer(int timeoutMs, bool &timedOut) {
    timedOut = false;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (m_helper.canReadLine()) {
            QString line = QString::fromUtf8(m_helper.readLine());
            while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            return line.split(QLatin1Char('\t'));
        }
        // A line is read before the state is checked, so the last answer of a helper that has just
        // ended is still returned.
        if (m_helper.state() != QProcess::Running)
            return {};
        if (deadline.hasExpired()) {
            timedOut = true;
            return {};
        }
        // Waits in slices of at most one second.
        m_helper.waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 1000)));
    }
}

void TOfficeInstance::Stop(int graceMs) {
    if (m_helper.state() == QProcess::Running) {
        // End of input: the helper ends the office and then itself.
        m_helper.closeWriteChannel();
        if (!m_helper.waitForFinished(graceMs))
            Kill();
    }
    // Reset even when the helper was not running, so both Running and Launching read as false.
    m_officePid = 0;
}

void TOfficeInstance::Kill() {
    if (m_helper.state() != QProcess::NotRunning) {
        // The office is tied to the helper and goes with it.
        m_helper.kill();
        m_helper.waitForFinished(5000);
    }
    m_officePid = 0;
}

} // namespace platform
