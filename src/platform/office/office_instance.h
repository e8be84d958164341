#pragma once
// One headless LibreOffice kept for the run, driven through a small Python helper that speaks
// LibreOffice's UNO bridge (office_helper.py): the office starts once, and each later conversion
// costs a fraction of a second. Both processes die with ours.
#include <QProcess>
#include <QString>

namespace platform {

class TOfficeInstance {
public:
    enum class TStatus { Ok, NoUno, StartFailed, Timeout, LoadFailed, StoreFailed, Ended };
    struct TReply {
        TStatus Status = TStatus::Ok;
        QString Text; // what the helper or the office said, for a failure
    };

    // office: the program to start (soffice.bin); profileUrl: file URL of the private profile;
    // pipeName: unique for the run.
    TOfficeInstance(QString python, QString office, QString profileUrl, QString pipeName);
    ~TOfficeInstance();
    TOfficeInstance(const TOfficeInstance &) = delete;
    TOfficeInstance &operator=(const TOfficeInstance &) = delete;

    // Starts the helper and the office and waits until the office answers.
    TReply Start(int timeoutMs);
    // The same in two steps: Launch returns at once, WaitReady waits for the office's answer.
    bool Launch(int timeoutMs, QString &error);
    TReply WaitReady(int timeoutMs);
    // Launched and ready for conversions.
    bool Running() const;
    // Launched, the answer not read yet.
    bool Launching() const;
    // Loads the HTML file and stores it with the filter. Past the time limit both processes are
    // killed and the reply is Timeout.
    TReply Convert(const QString &html, const QString &output, const QString &filter, const QString &filterOptions,
                   int timeoutMs);
    // Ends the office (gracefully within graceMs, else killed) and the helper.
    void Stop(int graceMs = 5000);

    qint64 OfficePid() const { return m_officePid; }
    qint64 HelperPid() const;

private:
    // One answer line split at TAB; an empty list when the helper ended or time ran out (timedOut).
    QStringList ReadAnswer(int timeoutMs, bool &timedOut);
    void Kill();

    QString m_python, m_office, m_profileUrl, m_pipeName;
    QProcess m_helper;
    qint64 m_officePid = 0;
    int m_startTimeoutMs = 0;
};

// The helper's Python source.
QString OfficeHelperScript();

} // namespace platform
