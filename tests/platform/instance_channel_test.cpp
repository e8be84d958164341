// The running reader's message channel: a second start sends "raise", nothing else counts, and the
// socket is its user's alone.
#include "html_viewer_fixture.h"

#include "platform/instance_channel.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Each call gives a fresh title from a random UUID, so no two tests share a server name, and the
// non-ASCII prefix runs every test on a Cyrillic title.
QString UniqueTitle() {
    return QStringLiteral("Коллекция ") + QUuid::createUuid().toString();
}

// Sends bytes as another program might, and goes.
void SendRaw(const QString &title, const QByteArray &bytes) {
    // A plain QLocalSocket rather than SendRaise, so the channel gets exactly these bytes.
    // ASSERT_TRUE in a void helper returns only from this function; the calling test goes on.
    QLocalSocket socket;
    socket.connectToServer(platform::TInstanceChannel::ServerName(title));
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(bytes);
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    socket.disconnectFromServer();
}

TEST(InstanceChannel, raiseReachesTheListener_onlyForItsTitle) {
    viewertest::App();
    const QString title = UniqueTitle();
    // Before Listen there is no listener for the name, so SendRaise returns false within the 200
    // ms it is given.
    EXPECT_FALSE(platform::TInstanceChannel::SendRaise(title, 200)) << "nobody listens yet";

    platform::TInstanceChannel first(title);
    ASSERT_TRUE(first.Listen());
    QSignalSpy raised(&first, &platform::TInstanceChannel::RaiseRequested);
    // A different title gives a different server name (checked at the end), so this send finds no
    // listener and the spy stays empty.
    EXPECT_FALSE(platform::TInstanceChannel::SendRaise(UniqueTitle(), 200)) << "another collection";
    EXPECT_TRUE(platform::TInstanceChannel::SendRaise(title));
    // wait runs the event loop the signal needs. The count of 1 shows that the failed send for the
    // other title did not reach this listener.
    ASSERT_TRUE(raised.wait(5000));
    EXPECT_EQ(raised.count(), 1);
    EXPECT_NE(platform::TInstanceChannel::ServerName(title), platform::TInstanceChannel::ServerName(UniqueTitle()));
}

TEST(InstanceChannel, otherMessages_doNothing) {
    viewertest::App();
    const QString title = UniqueTitle();
    platform::TInstanceChannel first(title);
    ASSERT_TRUE(first.Listen());
    QSignalSpy raised(&first, &platform::TInstanceChannel::RaiseRequested);
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"another word", "quit\n"},
        {"raise with more on the line", "raise now\n"},
        {"no line end, then closed", "raise"},
        {"a long line", QByteArray(4096, 'r') + "\n"},
    };
    // Each case goes over its own connection, which is closed as soon as the bytes are written.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SendRaw(title, c.bytes);
    }
    // The channel still works after all of them.
    EXPECT_TRUE(platform::TInstanceChannel::SendRaise(title));
    // Exactly one signal: only the final, well-formed raise counts, and none of the four messages
    // above added one.
    ASSERT_TRUE(raised.wait(5000));
    EXPECT_EQ(raised.count(), 1);
}

TEST(InstanceChannel, socketIsTheUsersAlone_andADeadReadersSocketIsTakenOver) {
    viewertest::App();
    const QString title = UniqueTitle();
    const QString name = platform::TInstanceChannel::ServerName(title);
    // What a reader that died leaves behind.
    {
        // An ordinary file at the server's path stands for what a dead reader leaves, and Listen
        // must still succeed over it. The name serves as a filesystem path here, so ServerName
        // gives a full path.
        QFile stale(name);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    platform::TInstanceChannel first(title);
    ASSERT_TRUE(first.Listen());
    EXPECT_TRUE(first.Listening());
    const QFileInfo socket(name);
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.ownerId(), static_cast<uint>(getuid()));
    // These are all the group and other bits. The socket and its folder must have none of them,
    // which leaves access to the owner alone.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(socket.permissions() & others, QFileDevice::Permissions()) << "nobody else may connect";
    // The folder it lives in is the user's own as well.
    const QFileInfo folder(socket.absolutePath());
    EXPECT_EQ(folder.ownerId(), static_cast<uint>(getuid()));
    EXPECT_EQ(folder.permissions() & others, QFileDevice::Permissions());
}

} // namespace
