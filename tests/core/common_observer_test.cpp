// The observer lists that carry changes of options and comments to the windows that show them.
#include "core/annotations/comment_observer.h"
#include "core/common/observer.h"
#include "core/settings/options_observer.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Appends "name:Base#Number" to a shared log on each notice, then runs onTold if set. The hook
// lets a test change the list from inside a notification. log is not owned and must outlive the
// watcher.
struct Watcher : core::TCommentObserver {
    std::string name;
    std::vector<std::string> *log;
    std::function<void()> onTold;
    Watcher(std::string n, std::vector<std::string> *l) : name(std::move(n)), log(l) {}
    void CommentChanged(const core::TCommentChange &c) override {
        log->push_back(name + ":" + c.Base + "#" + std::to_string(c.Number));
        if (onTold)
            onTold();
    }
};

} // namespace

// Notify calls observers in the order they were added. A second Add of the same observer adds
// nothing, and after Remove the observer gets no further notices.
TEST(Observers, everyObserverIsToldOnceInTheOrderTheyCame_andOneThatLeftIsNotTold) {
    std::vector<std::string> log;
    core::TCommentObservers list;
    Watcher a("a", &log), b("b", &log), c("c", &log);
    list.Add(&a);
    list.Add(&b);
    list.Add(&b); // twice is once
    list.Add(&c);
    list.Notify([](core::TCommentObserver &o) { o.CommentChanged({core::TCommentChange::Added, "alpha", 1}); });
    EXPECT_EQ(log, (std::vector<std::string>{"a:alpha#1", "b:alpha#1", "c:alpha#1"}));

    log.clear();
    list.Remove(&b);
    list.Notify([](core::TCommentObserver &o) { o.CommentChanged({core::TCommentChange::Deleted, "beta", 2}); });
    EXPECT_EQ(log, (std::vector<std::string>{"a:beta#2", "c:beta#2"}));
}

// b is registered through a TObservation before a is added, so it is told first. Its hook removes
// and destroys a and adds late while Notify is running. The first log shows that neither the
// destroyed observer nor the newcomer was called during that Notify.
TEST(Observers, anObserverThatGoesWhileOthersAreTold_isNotToldAfterwards_andANewOneWaitsForTheNextChange) {
    std::vector<std::string> log;
    core::TCommentObservers list;
    auto a = std::make_unique<Watcher>("a", &log);
    auto b = std::make_unique<Watcher>("b", &log);
    Watcher late("late", &log);
    auto bPlace = std::make_unique<core::TObservation<core::TCommentObserver>>(list, b.get());
    list.Add(a.get());
    // b, told first, closes a window that takes a with it, and opens one more.
    b->onTold = [&] {
        list.Remove(a.get());
        // The watcher is destroyed here. A call to it later in this Notify would reach freed
        // memory, and the log holding only b's entry shows none came.
        a.reset();
        list.Add(&late);
    };
    list.Notify([](core::TCommentObserver &o) { o.CommentChanged({core::TCommentChange::Edited, "t", 3}); });
    EXPECT_EQ(log, (std::vector<std::string>{"b:t#3"}));

    log.clear();
    b->onTold = nullptr;
    list.Notify([](core::TCommentObserver &o) { o.CommentChanged({core::TCommentChange::Placed, "t", 4}); });
    // In the next notice late is told after b, in the order of adding.
    EXPECT_EQ(log, (std::vector<std::string>{"b:t#4", "late:t#4"}));

    // The observation ends with its owner.
    bPlace.reset();
    EXPECT_FALSE(list.Has(b.get()));
    // The one observer left is late.
    EXPECT_EQ(list.Size(), 1u);
}

// The part passed to Notify reaches the observer unchanged. DefFontSize 20 shows the same options
// object arrives.
TEST(Observers, optionsObserversHearWhichPartChanged) {
    struct Options : core::TOptionsObserver {
        std::vector<std::pair<int, core::TOptionsPart>> heard;
        void OptionsChanged(const core::TGeneralOptions &o, core::TOptionsPart part) override {
            heard.emplace_back(o.DefFontSize, part);
        }
    } watcher;
    core::TOptionsObservers list;
    // Registers watcher for the scope of this test body. The observation ends when place is
    // destroyed.
    core::TObservation<core::TOptionsObserver> place(list, &watcher);
    core::TGeneralOptions options;
    options.DefFontSize = 20;
    list.Notify([&](core::TOptionsObserver &o) { o.OptionsChanged(options, core::TOptionsPart::TextView); });
    list.Notify([&](core::TOptionsObserver &o) { o.OptionsChanged(options, core::TOptionsPart::Start); });
    EXPECT_EQ(watcher.heard, (std::vector<std::pair<int, core::TOptionsPart>>{{20, core::TOptionsPart::TextView},
                                                                              {20, core::TOptionsPart::Start}}));
}
