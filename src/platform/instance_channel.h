#pragma once
// The running reader of a collection listens on a local socket; a second start of the same
// collection sends it "raise" and ends, and the running one comes to the front. The socket lives
// in the user's runtime folder and is open to its owner only.
#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

class TInstanceChannel : public QObject {
    Q_OBJECT
public:
    // title: the collection title the instance lock is named after.
    explicit TInstanceChannel(const QString &title, QObject *parent = nullptr);

    // The socket of that title for this user.
    static QString ServerName(const QString &title);

    // For the instance that holds the lock. A socket left by a reader that died is taken over.
    bool Listen();
    bool Listening() const;
    // For a second start: tells the running instance to come to the front; false when nothing
    // listens or it does not take the message within timeoutMs.
    static bool SendRaise(const QString &title, int timeoutMs = 1000);

signals:
    void RaiseRequested();

private:
    void Accept();

    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace platform
