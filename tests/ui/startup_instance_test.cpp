// A second start of a running collection brings its window to the front and ends at once; a
// termination request ends the run with the window's place written.
#include "collection_fixture.h"

#include "ui/main/form_options.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testfx::Fixture;
using testfx::ReaderRun;

template <class Condition> bool WaitFor(Condition done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(StartupInstance, secondStart_endsAtOnce_andTheRunningWindowComesBackFromMinimised) {
    Fixture f;
    f.Write();
    ReaderRun first;
    ASSERT_EQ(first.Start(f), ui::TStartup::TStatus::Running);
    ui::TFormMain *w = first.startup->MainWindow();
    w->showMinimized();
    ASSERT_TRUE(WaitFor([w] { return w->isMinimized(); }));

    ReaderRun second;
    EXPECT_EQ(second.Start(f), ui::TStartup::TStatus::SecondInstance);
    EXPECT_EQ(second.startup->ExitCode(), 0);
    EXPECT_TRUE(WaitFor([w] { return !w->isMinimized() && w->isVisible(); }));
    EXPECT_TRUE(first.messages.isEmpty());
    EXPECT_TRUE(second.messages.isEmpty());
}

TEST(StartupInstance, endRun_leavesEveryLoop_andWritesWhatClosingWrites) {
    Fixture f;
    f.Write();
    ReaderRun r;
    r.store->WriteBool("StartLastWin", true);
    ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running);
    ui::TFormMain *w = r.startup->MainWindow();
    w->move(123, 77);
    // Asked for while a modal window runs, as a signal may arrive at any time: the second timer
    // fires inside the options window's loop.
    bool modal = false;
    QTimer::singleShot(0, w, [w] { w->ExecuteCommand("showoptions"); });
    QTimer::singleShot(0, w, [&] {
        modal = QApplication::activeModalWidget() != nullptr || w->Options()->isVisible();
        r.startup->EndRun();
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(r.store->ReadInteger("MainLeft"), 123);
    EXPECT_EQ(r.store->ReadInteger("MainTop"), 77);
}

} // namespace
