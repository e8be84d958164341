// The two walks through a shown text: the find in the active text, one hit per Enter, and the
// showing of the hits of a text opened from the result list.
#include "search_request_fixture.h"

#include "core/common/messages.h"

#include <gtest/gtest.h>

namespace {

using searchtest::TFakeFindHost;
using searchtest::TFakeTarget;
using searchtest::TTextCollection;
using testutil::W;
using Strings = std::vector<std::string>;

// The fixture joins a TFindClass request to a fake collection and host. One TFindTextState is
// carried across Enter presses, as the window keeps it between them.
class FindInText : public ::testing::Test {
protected:
    // One Enter press: FindInText with the shared state, in any-word mode by default and without
    // wrapping.
    core::TFindOutcome Enter(TFakeTarget &target, bool anyWord = true, bool cyclic = false) {
        return request.FindInText(target, state, anyWord, cyclic);
    }
    // Start of each hit the given walk of Enter presses selected.
    std::vector<int> Walk(TFakeTarget &target, int presses, bool cyclic = false) {
        std::vector<int> starts;
        for (int i = 0; i < presses; ++i) {
            const size_t before = target.Hits.size();
            const auto outcome = Enter(target, true, cyclic);
            // A press counts only when it returns Hit and the target recorded a new hit start; any
            // other press adds -1, so the finishing press shows as -1.
            starts.push_back(outcome == core::TFindOutcome::Hit && target.Hits.size() > before ? target.Hits.back()
                                                                                               : -1);
        }
        return starts;
    }

    TTextCollection folder;
    TFakeFindHost host;
    core::TFindClass request{folder, host};
    core::TFindTextState state;
};

// "мир" at 0 and 13, "труд" at 4 and 18, "май" at 9.
const char *const kText = "<p>мир труд май мир, труд</p>";

// The walk goes through the query's words in order, taking every hit of one word before moving to
// the next. The sixth press finds nothing more and warns once. It also resets FindState to
// kFindStart, sets QueryChanged and puts the caret at 0, so the next walk clears the old marks and
// marks again.
TEST_F(FindInText, threeWords_walkAllHitsOfEachWordInTurn_thenFinish_thenStartAnewWithNewMarks) {
    TFakeTarget target(W(kText));
    request.Query = W("мир труд май");
    EXPECT_EQ(Walk(target, 6), (std::vector<int>{0, 13, 4, 18, 9, -1}));
    EXPECT_EQ(host.Shown.Warnings, (Strings{W("Поиск завершен")}));
    EXPECT_EQ(target.Marked.size(), 1u) << "marked once at the first Enter";
    EXPECT_EQ(target.Marked[0], (Strings{W("мир"), W("труд"), W("май")}));
    EXPECT_EQ(state.FindState, core::kFindStart);
    EXPECT_TRUE(state.QueryChanged);
    EXPECT_EQ(target.Caret_, 0);

    EXPECT_EQ(Walk(target, 2), (std::vector<int>{0, 13}));
    EXPECT_EQ(target.Cleared, 1) << "the old marks went";
    EXPECT_EQ(target.Marked.size(), 2u) << "and the hits were marked anew";
    EXPECT_EQ(target.SelLength_, 0) << "the marks show the hit, not the selection";
    EXPECT_EQ(state.FindState, core::kFindContinue);
}

// With cyclic set, the walk wraps after the last hit of the last word back to the first word's
// first hit, without a warning: 9, then 4 and 18, then 9 again. A text with no hit still reports
// NotFound with the finish warning, and the following non-cyclic press returns Finished.
TEST_F(FindInText, cyclic_wrapsToTheTopAfterTheLastHit_andWithoutAnyHitReportsNotFound) {
    TFakeTarget target(W(kText));
    request.Query = W("май труд");
    EXPECT_EQ(Walk(target, 5, true), (std::vector<int>{9, 4, 18, 9, 4}));
    EXPECT_TRUE(host.Shown.Warnings.empty());

    TFakeTarget empty(W("<p>ничего</p>"));
    // The state is reset so that the new target starts with no position or marks left over from
    // the last one.
    state = {};
    request.Query = W("мир");
    EXPECT_EQ(Enter(empty, true, true), core::TFindOutcome::NotFound);
    EXPECT_EQ(host.Shown.Warnings, (Strings{W("Поиск завершен")}));
    EXPECT_EQ(Enter(empty, true, false), core::TFindOutcome::Finished);
}

// With anyWord false the whole query is one search word, so it matches only where the three words
// stand together, at 13.
TEST_F(FindInText, phraseMode_findsTheWholeQueryAsOneWord) {
    TFakeTarget target(W("<p>война и мир, мир и война</p>"));
    request.Query = W("мир и война");
    EXPECT_EQ(Enter(target, false), core::TFindOutcome::Hit);
    EXPECT_EQ(target.Hits, (std::vector<int>{13}));
    EXPECT_EQ(state.QueryWords, (Strings{W("мир и война")}));
}

// EscWhileMarking makes the fake interrupt the first marking, and FindInText returns Interrupted
// before selecting any hit.
TEST_F(FindInText, escWhileMarking_endsWithoutMovingToAHit) {
    TFakeTarget target(W(kText));
    target.EscWhileMarking = true;
    request.Query = W("мир");
    EXPECT_EQ(Enter(target), core::TFindOutcome::Interrupted);
    EXPECT_TRUE(target.Hits.empty());
}

TEST_F(FindInText, queryChanged_restartsFromTheTop) {
    TFakeTarget target(W(kText));
    request.Query = W("мир");
    EXPECT_EQ(Walk(target, 1), (std::vector<int>{0}));
    // Setting QueryChanged is what sends the next press back to the top with the new query.
    state.QueryChanged = true;
    request.Query = W("труд");
    EXPECT_EQ(Walk(target, 1), (std::vector<int>{4}));
}

// Calling ShowHitsInText again with the line stored in FindState moves to the next hit, and after
// the last hit it goes back to the first without a warning. The loop sets FindState and clears
// QueryChanged as the window does. A different line starts again at the top.
TEST_F(FindInText, showHits_openingTheSameLineAgainMovesToTheNextHit_andRoundsSilently) {
    TFakeTarget target(W(kText));
    request.Query = W("мир");
    state.QueryWords = {W("мир")};
    const int line = 3;
    for (const int expected : {0, 13, 0}) {
        request.ShowHitsInText(target, state, line, false, true);
        EXPECT_EQ(target.Hits.back(), expected);
        state.FindState = line; // what the window does after opening
        state.QueryChanged = false;
    }
    EXPECT_TRUE(host.Shown.Warnings.empty());
    EXPECT_EQ(target.Marked.size(), 1u) << "the marks stay while the same query is shown";
    EXPECT_TRUE(target.MarkedWhole);

    request.ShowHitsInText(target, state, line + 1, false, true);
    EXPECT_EQ(target.Hits.back(), 0) << "another line starts at the top";
}

} // namespace
