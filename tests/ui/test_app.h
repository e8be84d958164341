#pragma once
// One QApplication per test process (CTest runs every test in a process of its own).
#include "platform/message_sink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Message boxes of the program land here instead of blocking the test.
inline QStringList &ShownMessages() {
    static QStringList messages;
    return messages;
}

inline QApplication &TestApp() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        // The default work folder lies in the user's data folder: tests get one of their own.
        static QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        // The one-reader lock and its channel live in the runtime folder: tests on the same collection
        // in processes side by side get their own, or one would be the second reader.
        static QTemporaryDir privateTemp;
        qputenv("TMPDIR", privateTemp.path().toUtf8());
        QDir(privateTemp.path()).mkdir(QStringLiteral("run"));
        QFile::setPermissions(privateTemp.path() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (privateTemp.path() + QStringLiteral("/run")).toUtf8());
        auto *a = new QApplication(argc, argv);
        // A test's last window closing must not post a quit: it would end every later modal loop.
        QApplication::setQuitOnLastWindowClosed(false);
        platform::SetMessageHandler([](platform::TMessageKind, const QString &text) { ShownMessages() << text; });
        return a;
    }();
    return *app;
}
