#include "platform/instance_channel.h"

#include "platform/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr char kRaise[] = "raise\n";
// Anything longer than a message is not one of ours.
constexpr qint64 kMaxMessage = 64;

} // namespace

TInstanceChannel::TInstanceChannel(const QString &title, QObject *parent)
    : QObject(parent), m_name(ServerName(title)) {}

QString TInstanceChannel::ServerName(const QString &title) {
    const QString key = TSingleInstance::Key(title);
#ifdef Q_OS_UNIX
    // The runtime folder belongs to the user alone (mode 0700); without one, the name carries the
    // user's id so that two users never meet.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(key + QStringLiteral(".sock"));
    return key + QStringLiteral("-") + QString::number(getuid());
#else
    return key + QStringLiteral("-") + qEnvironmentVariable("USERNAME");
#endif
}

bool TInstanceChannel::Listen() {
    if (Listening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &TInstanceChannel::Accept);
    }
    if (m_server->listen(m_name))
        return true;
    // This process holds the instance lock, so a socket still there is a dead reader's.
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
}

bool TInstanceChannel::Listening() const {
    return m_server && m_server->isListening();
}

void TInstanceChannel::Accept() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessage)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxMessage);
            socket->disconnectFromServer();
            if (line == kRaise)
                emit RaiseRequested();
        });
    }
}

bool TInstanceChannel::SendRaise(const QString &title, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(ServerName(title));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

} // namespace platform
