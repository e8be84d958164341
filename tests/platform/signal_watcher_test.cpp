// Termination signals become a Qt signal on the GUI thread; the next one is the system's again.
#include "html_viewer_fixture.h"

#include "platform/signal_watcher.h"

#include <QSignalSpy>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// With a null new action, sigaction only reads the current disposition; the result is true when
// that disposition is SIG_DFL.
bool DefaultDisposition(int signal) {
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

TEST(SignalWatcher, signalArrivesOnTheLoop_thenTheDefaultsAreBack) {
    viewertest::App();
    auto watcher = std::make_unique<platform::TSignalWatcher>();
    ASSERT_TRUE(watcher->Active());
    EXPECT_FALSE(DefaultDisposition(SIGTERM));
    EXPECT_FALSE(DefaultDisposition(SIGINT));
    // The temporary watcher is made and destroyed while the first one lives, and it must report
    // itself inactive.
    EXPECT_FALSE(platform::TSignalWatcher().Active()) << "one watcher at a time";

    QSignalSpy received(watcher.get(), &platform::TSignalWatcher::Received);
    ASSERT_EQ(std::raise(SIGINT), 0);
    // Right after raise nothing has arrived yet, because the Qt signal is delivered later on the
    // event loop, which wait() runs.
    EXPECT_EQ(received.count(), 0) << "nothing runs inside the handler";
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toInt(), SIGINT);
    // After one delivery, both signals are back to their default handling.
    EXPECT_TRUE(DefaultDisposition(SIGTERM));
    EXPECT_TRUE(DefaultDisposition(SIGINT));

    watcher.reset();
    EXPECT_TRUE(platform::TSignalWatcher().Active()) << "a new watcher once the old one has gone";
}

} // namespace
