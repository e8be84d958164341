// One reader per collection title and user; a lock of a dead process is taken over.
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A UUID gives each test a title of its own, so its lock does not meet locks from other tests or
// runs; the prefix makes the title non-ASCII.
QString UniqueTitle() {
    return QStringLiteral("Коллекция ") + QUuid::createUuid().toString();
}

} // namespace

TEST(SingleInstance, secondHolderOfTheSameTitleIsRefused_untilTheFirstEnds) {
    const QString title = UniqueTitle();
    auto first = std::make_unique<platform::TSingleInstance>(title);
    ASSERT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->TryAcquire()); // asking again keeps it
    platform::TSingleInstance second(title);
    EXPECT_FALSE(second.TryAcquire());
    platform::TSingleInstance other(UniqueTitle());
    EXPECT_TRUE(other.TryAcquire());
    // Destroying the first holder gives up the lock, so the refused instance can now take it.
    first.reset();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(SingleInstance, lockOfADeadProcess_isTakenOver) {
    const QString title = UniqueTitle();
    platform::TSingleInstance probe(title);
    // A process that has ended leaves its number behind in a lock file.
    QProcess p;
    p.start(QStringLiteral("true"), {});
    ASSERT_TRUE(p.waitForFinished(10000));
    // "true" exits at once, so its number belongs to a process that has ended; processId() is 0
    // when no process runs, and 999999 is written in that case.
    const qint64 deadPid = p.processId() ? p.processId() : 999999;
    QFile lock(probe.LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock names the dead process number, a program name and this machine's host name, one per
    // line.
    lock.write(QByteArray::number(deadPid) + "\nquillmark\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    platform::TSingleInstance next(title);
    EXPECT_TRUE(next.TryAcquire());
}

TEST(SingleInstance, theLockLivesInTheUsersRuntimeFolder_soAnotherUsersReaderRunsBesideIt) {
    // Two users share the temporary folder but each has a runtime folder of their own.
    QTemporaryDir sharedTemp, firstRuntime, secondRuntime;
    for (const QTemporaryDir *d : {&firstRuntime, &secondRuntime})
        QFile::setPermissions(d->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Saved so they can be restored at the end; isNull later tells an unset variable from an empty
    // one.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", sharedTemp.path().toUtf8());
    const QString title = UniqueTitle();

    qputenv("XDG_RUNTIME_DIR", firstRuntime.path().toUtf8());
    platform::TSingleInstance first(title);
    ASSERT_TRUE(first.TryAcquire());
    // The lock file lies directly in the folder that XDG_RUNTIME_DIR names.
    EXPECT_EQ(QFileInfo(first.LockPath()).absolutePath(), QDir(firstRuntime.path()).absolutePath());
    platform::TSingleInstance sameUser(title);
    EXPECT_FALSE(sameUser.TryAcquire()) << "the same user's second reader is still refused";

    // Switching XDG_RUNTIME_DIR plays the second user: same title, another runtime folder, where
    // no lock is held yet.
    qputenv("XDG_RUNTIME_DIR", secondRuntime.path().toUtf8());
    platform::TSingleInstance otherUser(title);
    EXPECT_TRUE(otherUser.TryAcquire());
    // QDir::Hidden is included, so dot-files left in the shared folder would also be counted.
    EXPECT_TRUE(QDir(sharedTemp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << "nothing of the lock lies in the shared temporary folder";

    for (const auto &[name, value] : {std::pair{"TMPDIR", oldTemp}, std::pair{"XDG_RUNTIME_DIR", oldRuntime}}) {
        // A variable that was unset before the test is unset again, not set to an empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}
