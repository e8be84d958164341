// The resource watch warns once per fall from enough to too little.
#include "test_app.h"

#include "ui/startup/check_mess.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(CheckMess, warnsOncePerFall_andKeepsTicking) {
    TestApp();
    // The query reads `level` by reference, so each change to it before a Check is what the watch
    // sees next.
    int level = 50;
    QStringList shown;
    ui::TCheckMess watch(
        nullptr, [&](int) { return level; }, [&](const QString &t) { shown << t; });
    EXPECT_EQ(watch.Timer().interval(), 1000);
    watch.Check();
    EXPECT_TRUE(watch.Sufficient());
    // At 14 the level counts as too little: the first Check below warns, and the second at the
    // same level adds no warning.
    level = 14;
    watch.Check();
    watch.Check();
    EXPECT_FALSE(watch.Sufficient());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Осталось мало ресурсов!")));
    EXPECT_TRUE(watch.Timer().isActive());
    // Rising to 15 counts as enough again, so the later drop to 3 warns a second time.
    level = 15;
    watch.Check();
    level = 3;
    watch.Check();
    EXPECT_EQ(shown.size(), 2);
}

TEST(CheckMess, withoutAQuery_alwaysPasses) {
    TestApp();
    // With a null query Check finds the level sufficient, and the message callback fails the test
    // if it is ever called.
    ui::TCheckMess watch(nullptr, nullptr, [](const QString &) { ADD_FAILURE() << "no warning expected"; });
    watch.Check();
    EXPECT_TRUE(watch.Sufficient());
}
