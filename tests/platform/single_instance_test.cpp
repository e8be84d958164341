// One reader per collection title; a lock of a dead process is taken over.
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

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
    const qint64 deadPid = p.processId() ? p.processId() : 999999;
    QFile lock(probe.LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\nquillmark\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    platform::TSingleInstance next(title);
    EXPECT_TRUE(next.TryAcquire());
}
