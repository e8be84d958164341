// What the search window decides: the query check, the rules between its boxes, a search's result
// lines, opening a result, Esc and Stop, and the values kept between runs.
#include "search_request_fixture.h"

#include "core/common/messages.h"
#include "core/search/search_window_model.h"
#include "core/settings/settings_store.h"

#include <gtest/gtest.h>

namespace {

using searchtest::TFakeTarget;
using searchtest::TRecordingMessages;
using searchtest::TRecordingProgress;
using searchtest::TTextCollection;
using testutil::W;
using Strings = std::vector<std::string>;
using core::TSearchMode;

// The fake records every call the model makes: busy-cursor changes in order, counters for control
// and line refreshes, and opened texts as "caption|path". ProcessEvents runs OnEvents, so a test
// can act from inside a running search.
class TFakeWindow : public core::TSearchWindowHost {
public:
    std::string QueryText() const override { return Query; }
    void SetQueryText(const std::string &text) override { Query = text; }
    void ProcessEvents() override {
        if (OnEvents)
            OnEvents();
    }
    void SetBusyCursor(bool busy) override { Busy.push_back(busy); }
    void ControlsChanged() override { ++Controls; }
    void LinesChanged() override { ++LinesShown; }
    core::TProgressSink *Progress() override { return &Bar; }
    core::TMessageSink &Messages() override { return Shown; }
    core::TFindTarget *ActiveText() override { return Target; }
    const core::TContentsEntries *CurrentContents() override { return Contents; }
    void OpenText(const std::string &caption, const std::string &textPath) override {
        Opened.push_back(caption + "|" + textPath);
    }
    void EnsureTreeWindow() override { ++TreeEnsured; }
    void SelectByIndex(int entryIndex) override { Selected.push_back(entryIndex); }

    std::string Query;
    std::function<void()> OnEvents;
    std::vector<bool> Busy;
    int Controls = 0, LinesShown = 0, TreeEnsured = 0;
    TRecordingProgress Bar;
    TRecordingMessages Shown;
    TFakeTarget *Target = nullptr;
    const core::TContentsEntries *Contents = nullptr;
    Strings Opened;
    std::vector<int> Selected;
};

// Builds a minimal HTML page from a title and a body, converted with W, as in the request tests.
std::string Page(const char *title, const char *body) {
    return W((std::string("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>").c_str());
}

class SearchWindow : public ::testing::Test {
protected:
    // Three texts all hold "мир". note.txt has neither .htm nor .html, which the click test relies
    // on.
    void SetUp() override {
        folder.Build({
            {"war.htm", W("Война и мир"), Page("Война и мир: роман", "<p>война и мир, потом мир</p>")},
            {"apart.htm", W("Порознь"), Page("Порознь", "<p>война шла, и настал мир</p>")},
            {"note.txt", W("Заметка"), Page("Заметка", "<p>мир</p>")},
        });
    }

    // The model reads the query from the window and may rewrite window.Query. Mixed scripts empty
    // it, and pasted lines cut it down to the first.
    void Type(const char *utf8) {
        window.Query = W(utf8);
        model.QueryEdited();
    }
    Strings LineTexts() const {
        Strings out;
        for (const auto &l : model.Lines())
            out.push_back(l.Text);
        return out;
    }
    std::vector<int> LineKinds() const {
        std::vector<int> out;
        for (const auto &l : model.Lines())
            out.push_back(l.Kind);
        return out;
    }

    TTextCollection folder;
    TFakeWindow window;
    // The model keeps folder and window. Members are initialized in declaration order, so both
    // exist before the model is built.
    core::TSearchWindowModel model{folder, window};
    const core::TContentsEntries contents = {
        {W("Война и мир: роман"), "Works\\war.htm", 0, -1},
        {W("Мирный труд"), "Works\\peace.htm=120", 1, 0},
        {W("Заметки"), "Works\\note.txt", 0, -1},
    };
};

// text is what the check leaves of the typed query, and mixed scripts leave it empty. The length
// is counted in characters, not words. "ab" has 2 and fails, "мир" has 3 and passes, and "и на по"
// passes although each of its words is short. Only the LF cuts a line, so "мир\r\nвторая" keeps
// "мир\r".
TEST(SearchQueryCheck, pastedLinesShortQueriesAndMixedScripts) {
    struct Case {
        const char *name;
        const char *typed;
        const char *text;
        bool mixed;
        bool longEnough;
    };
    const Case cases[] = {
        {"two characters", "ab", "ab", false, false},
        {"three characters", "мир", "мир", false, true},
        {"short words still long enough to search", "и на по", "и на по", false, true},
        {"pasted lines: only the first stays", "word\nsecond line", "word", false, true},
        {"leading line ends and blanks go", "\r\n\n  мир", "мир", false, true},
        {"a CR before the LF stays until the search", "мир\r\nвторая", "мир\r", false, true},
        {"Latin o inside a Cyrillic word", "Мoсква", "", true, false},
        {"Cyrillic after Latin", "wordы", "", true, false},
        {"Ё counts as Cyrillic", "Ёx", "", true, false},
        {"a blank between scripts is fine", "мир word", "мир word", false, true},
        {"digits are no letters", "мир1812word", "мир1812word", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const core::TQueryCheck check = core::CheckQuery(W(c.typed));
        EXPECT_EQ(check.Text, W(c.text));
        EXPECT_EQ(check.MixedScripts, c.mixed);
        EXPECT_EQ(check.LongEnough, c.longEnough);
    }
}

TEST(SearchWindowReopen, oncePerSavedPairStartingWith2_onlyWithStartLastWin) {
    core::TGeneralOptions o;
    // The values read as the pairs (2,0), (-1,0), (2,5) and (0,2). Two pairs start with 2, which
    // gives the count of 2. The last pair holds a 2 only as its second value.
    o.SaveDasktop = {2, 0, -1, 0, 2, 5, 0, 2};
    EXPECT_EQ(core::SearchWindowReopenCount(o), 0);
    o.StartLastWin = true;
    EXPECT_EQ(core::SearchWindowReopenCount(o), 2) << "the second values do not count";
    o.ResetSavedWindows();
    EXPECT_EQ(core::SearchWindowReopenCount(o), 0);
}

TEST_F(SearchWindow, typing_enablesSearchWhenLongEnoughWithAScope_andWarnsOfMixedScripts) {
    Type("ab");
    EXPECT_FALSE(model.Controls().SearchEnabled);
    Type("мир");
    EXPECT_TRUE(model.Controls().SearchEnabled);
    // Turning off the only scope disables the search even though the query is long enough.
    model.SetScopeAllTexts(false);
    EXPECT_FALSE(model.Controls().SearchEnabled) << "no scope checked";
    model.SetScopeContents(true);
    EXPECT_TRUE(model.Controls().SearchEnabled);
    // The Latin o makes the scripts mixed. The query is cleared, the search is disabled, and one
    // warning is shown.
    Type("Мoсква");
    EXPECT_EQ(window.Query, "");
    EXPECT_FALSE(model.Controls().SearchEnabled);
    EXPECT_EQ(window.Shown.Warnings, (Strings{W("Фразы содержащие символы с надстрочными знаками\n\rне могут "
                                                "участвовать в поиске.\n\rТакже поиск не идет по словам содержащим "
                                                "как кириллицу, так и латинские буквы.")}));
    Type("word\nsecond line");
    EXPECT_EQ(window.Query, "word");
    // Editing the query resets the find in the active text to its start and marks the query as
    // changed.
    EXPECT_EQ(model.FindText().FindState, core::kFindStart);
    EXPECT_TRUE(model.FindText().QueryChanged);
}

TEST_F(SearchWindow, activeText_unchecksTheOtherScopes_disablesAnd_movesAndToOr_enablesCyclic) {
    // AND with all texts and contents in scope rules out cyclic search.
    model.SetScopeContents(true);
    model.SetMode(TSearchMode::AllWords);
    EXPECT_FALSE(model.Controls().CyclicEnabled);
    model.SetScopeActiveText(true);
    const auto &c = model.Controls();
    EXPECT_FALSE(c.ScopeContents);
    EXPECT_FALSE(c.ScopeAllTexts);
    EXPECT_FALSE(c.AllWordsEnabled);
    EXPECT_EQ(c.Mode, TSearchMode::AnyWord);
    EXPECT_TRUE(c.CyclicEnabled);
    // Scope is a set of flags. Choosing all texts with contents ORs them together, as shown
    // further on.
    EXPECT_EQ(model.Request().Scope, core::kScopeActiveText);

    // Since c refers to the model's controls, the later checks see the state after each call.
    model.SetMode(TSearchMode::AllWords);
    EXPECT_EQ(c.Mode, TSearchMode::AnyWord) << "AND cannot be chosen for the active text";
    model.SetScopeAllTexts(true);
    EXPECT_FALSE(c.ScopeActiveText);
    EXPECT_TRUE(c.AllWordsEnabled);
    EXPECT_FALSE(c.CyclicEnabled);
    EXPECT_EQ(model.Request().Scope, core::kScopeAllTexts);
    model.SetScopeContents(true);
    EXPECT_EQ(model.Request().Scope, core::kScopeAllTexts | core::kScopeContents);
}

TEST_F(SearchWindow, shownWithoutATextWindow_uncheckAndDisableTheActiveTextScope) {
    window.Target = nullptr;
    // The scope is checked first. Shown(false) with no text window then takes it back and disables
    // it, and a timer tick with true enables it again.
    model.SetScopeActiveText(true);
    model.Shown(false);
    EXPECT_FALSE(model.Controls().ScopeActiveText);
    EXPECT_FALSE(model.Controls().ScopeActiveTextEnabled);
    model.TimerTick(true);
    EXPECT_TRUE(model.Controls().ScopeActiveTextEnabled);
}

// Kind 100 marks a heading, 0 a text hit and 1 a contents hit. "мир" is in all three texts. Among
// the captions it is found in "Война и мир: роман" and inside "Мирный" without match case, but not
// in "Заметки". The busy cursor is set once and cleared once.
TEST_F(SearchWindow, allTextsAndContents_listTextHitsThenContentsHits_eachUnderItsHeading) {
    window.Contents = &contents;
    model.SetScopeContents(true);
    Type("мир");
    model.RunSearch();
    EXPECT_EQ(LineTexts(), (Strings{W("***ПО ВСЕМ ТЕКСТАМ***"), W("Война и мир"), W("Порознь"), W("Заметка"),
                                    W("***ПО ОГЛАВЛЕНИЮ***"), W("Война и мир: роман"), W("Мирный труд")}));
    EXPECT_EQ(LineKinds(), (std::vector<int>{100, 0, 0, 0, 100, 1, 1}));
    EXPECT_EQ(model.Lines()[5].Ref, "index=0=Works\\war.htm");
    EXPECT_TRUE(model.LinesOpenable());
    EXPECT_FALSE(model.SearchRunning());
    EXPECT_FALSE(model.Controls().StopEnabled);
    EXPECT_EQ(window.Busy, (std::vector<bool>{true, false}));
}

TEST_F(SearchWindow, nothingFound_listsTheHeadingAndItsMessage) {
    window.Contents = &contents;
    model.SetScopeContents(true);
    // A word found in no text and no caption gives each heading its own message in place of hits.
    Type("космонавтика");
    model.RunSearch();
    EXPECT_EQ(LineTexts(), (Strings{W("***ПО ВСЕМ ТЕКСТАМ***"), W("В текстах искомая строка отсутствует"),
                                    W("***ПО ОГЛАВЛЕНИЮ***"), W("В оглавлении искомая строка отсутствует")}));
    model.SetScopeContents(false);
    // In phrase mode the text part reports a missing phrase instead of a missing string.
    model.SetMode(TSearchMode::Phrase);
    Type("космонавтика в космосе");
    model.RunSearch();
    EXPECT_EQ(LineTexts(), (Strings{W("***ПО ВСЕМ ТЕКСТАМ***"), W("В текстах такой фразы нет")}));
}

TEST_F(SearchWindow, stoppedSearch_listsNothingAndSkipsTheContents) {
    window.Contents = &contents;
    model.SetScopeContents(true);
    Type("мир");
    // Stop is pressed at the first event that finds it enabled. A stopped search lists no headings
    // either, and the contents part is never searched.
    window.OnEvents = [&] {
        if (model.Controls().StopEnabled)
            model.Stop();
    };
    model.RunSearch();
    EXPECT_TRUE(model.Lines().empty());
    EXPECT_FALSE(model.LinesOpenable());
    EXPECT_FALSE(model.Controls().StopEnabled);
}

TEST_F(SearchWindow, escDuringASearch_stopsIt_andAfterwardsClosesTheWindow) {
    Type("мир");
    bool closed = true;
    // Esc while a search runs stops it and returns false, so the window stays open. Once nothing
    // runs, Esc returns true.
    window.OnEvents = [&] {
        if (model.Controls().StopEnabled)
            closed = model.Escape();
    };
    model.RunSearch();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(model.Lines().empty());
    window.OnEvents = nullptr;
    EXPECT_TRUE(model.Escape());
    TFakeTarget target;
    window.Target = &target;
    EXPECT_TRUE(model.Escape());
    EXPECT_TRUE(target.Stop) << "Esc also stops the marking of hits";
}

TEST_F(SearchWindow, onePhraseWord_warnsAndRunsAsAnyWord) {
    model.SetMode(TSearchMode::Phrase);
    // "и" is too short to count, which leaves one word. The mode drops to AnyWord, and the result
    // has the heading and three hits.
    Type("мир и");
    model.RunSearch();
    EXPECT_EQ(window.Shown.Warnings,
              (Strings{W("Одно слово - не фраза.\n\rПоиск будет произведен по одному слову - \"мир\"")}));
    EXPECT_EQ(model.Controls().Mode, TSearchMode::AnyWord);
    EXPECT_EQ(model.Lines().size(), 4u) << "an OR search over the texts";
}

TEST_F(SearchWindow, shortWords_warnWithTheMinimumLength) {
    // The seven characters pass the window's length check, so only running the search brings the
    // warning. The busy cursor is still set and cleared.
    Type("и на по");
    EXPECT_TRUE(model.Controls().SearchEnabled);
    model.RunSearch();
    EXPECT_EQ(window.Shown.Warnings, (Strings{W("Слишком короткие слова.\n\rПри поиске хотя бы одно слово должно "
                                                "содержать\n\rне менее 3-х букв")}));
    EXPECT_EQ(window.Busy, (std::vector<bool>{true, false}));
}

TEST_F(SearchWindow, phraseSearch_rejectsWordsApart_andListsTheHtmlTitle) {
    model.SetMode(TSearchMode::Phrase);
    // apart.htm holds the words apart, so only war.htm is left. Its line shows the HTML title, and
    // its Ref is the bare file name.
    Type("война и мир");
    model.RunSearch();
    EXPECT_EQ(LineTexts(), (Strings{W("***ПО ВСЕМ ТЕКСТАМ***"), W("Война и мир: роман")}));
    EXPECT_EQ(model.Lines()[1].Ref, "war.htm");
}

TEST_F(SearchWindow, clicks_onHeadingsMessagesAndOtherFiles_openNothing) {
    window.Contents = &contents;
    model.SetScopeContents(true);
    Type("мир");
    model.RunSearch();
    // Heading, "note.txt" (neither .htm nor .html), the contents heading, a contents hit to a .txt.
    for (const int line : {0, 3, 4})
        model.OpenResult(line);
    EXPECT_TRUE(window.Opened.empty());
    Type("космонавтика");
    model.RunSearch();
    model.OpenResult(1);
    EXPECT_TRUE(window.Opened.empty()) << "a nothing-found line";
}

TEST_F(SearchWindow, contentsHit_selectsTheEntryAndOpensItsTextWithoutMarks) {
    window.Contents = &contents;
    // With contents as the only scope, "мирный" matches only "Мирный труд", which gives a heading
    // and one hit.
    model.SetScopeAllTexts(false);
    model.SetScopeContents(true);
    TFakeTarget target(Page("x", "<p>мир</p>"));
    window.Target = &target;
    Type("мирный");
    model.RunSearch();
    ASSERT_EQ(model.Lines().size(), 2u);
    // Opening the hit selects entry 1, its position in the contents, and opens its path with the
    // "=120" suffix kept. No words are marked in the text, and the find state moves to 1.
    model.OpenResult(1);
    EXPECT_EQ(window.TreeEnsured, 1);
    EXPECT_EQ(window.Selected, (std::vector<int>{1}));
    EXPECT_EQ(window.Opened, (Strings{W("Мирный труд") + "|Works\\peace.htm=120"}));
    EXPECT_TRUE(target.Marked.empty());
    EXPECT_TRUE(model.Controls().ScopeActiveTextEnabled);
    EXPECT_EQ(model.FindText().FindState, 1);
}

TEST_F(SearchWindow, textHitOpenedTwice_showsTheFirstThenTheSecondHit) {
    // In the displayed text "война и мир, потом мир", the first "мир" starts at 5 + 1 + 1 + 1 = 8.
    // The second starts after ", потом " at 11 + 8 = 19.
    TFakeTarget target(Page("x", "<p>война и мир, потом мир</p>"));
    window.Target = &target;
    Type("мир");
    model.RunSearch();
    model.OpenResult(1);
    EXPECT_EQ(window.Opened, (Strings{W("Война и мир") + "|Works\\war.htm"}));
    EXPECT_EQ(target.Marked.size(), 1u);
    EXPECT_EQ(target.Hits, (std::vector<int>{8}));
    // Opening the same line again goes on from the caret instead of marking anew.
    model.OpenResult(1);
    EXPECT_EQ(target.Hits, (std::vector<int>{8, 19}));
}

TEST_F(SearchWindow, activeText_walksHitByHit_thenReportsTheEndInTheList) {
    // Each run finds one hit. The order 0, 9, 4 shows that both hits of "мир" come before "труд"
    // at 4.
    TFakeTarget target(Page("x", "<p>мир труд мир</p>"));
    window.Target = &target;
    model.SetScopeActiveText(true);
    Type("мир труд");
    for (int i = 0; i < 3; ++i)
        model.RunSearch();
    EXPECT_EQ(target.Hits, (std::vector<int>{0, 9, 4}));
    EXPECT_TRUE(model.Lines().empty());
    // The fourth run finds nothing more. The end is reported as a single line that cannot be
    // opened.
    model.RunSearch();
    EXPECT_EQ(LineTexts(), (Strings{W("Поиск завершен")}));
    EXPECT_FALSE(model.LinesOpenable());
    // With cyclic search on and a word absent from the text, a different end message is shown.
    model.SetCyclic(true);
    Type("космос");
    model.RunSearch();
    EXPECT_EQ(LineTexts(), (Strings{W("Поиск завершен - фраза не найдена")}));
    EXPECT_TRUE(model.Escape()) << "nothing runs after a find in the text";
}

TEST_F(SearchWindow, settings_keptOnlyWithStartLastWin_andReadThroughTheRules) {
    core::TMemorySettingsStore store;
    model.SetMatchCase(true);
    model.SetCyclic(true);
    model.SetScopeContents(true);
    model.SetMode(TSearchMode::AllWords);
    // Without the start-last-window option nothing is written. Position and size go to
    // "SearchLeft" and "SearchWidth", and the mode and scopes go to their own keys.
    model.WriteSettings(store, false, {10, 20, 500, 0});
    EXPECT_TRUE(store.Values().empty());
    model.WriteSettings(store, true, {10, 20, 500, 0});
    EXPECT_EQ(store.ReadInteger("SearchLeft"), 10);
    EXPECT_EQ(store.ReadInteger("SearchWidth"), 500);
    EXPECT_EQ(store.ReadBool("cWannaAnd"), true);
    EXPECT_EQ(store.ReadBool("bAllT"), true);
    EXPECT_EQ(store.ReadBool("bAll"), false);

    TFakeWindow otherWindow;
    core::TSearchWindowModel next(folder, otherWindow);
    // Reading without the option leaves the place unset and the controls at their defaults.
    EXPECT_FALSE(next.ReadSettings(store, false).Left);
    EXPECT_FALSE(next.Controls().MatchCase);
    const core::TSearchPlace place = next.ReadSettings(store, true);
    EXPECT_EQ(place.Left, 10);
    EXPECT_EQ(place.Top, 20);
    EXPECT_EQ(place.State, 0);
    EXPECT_TRUE(next.Controls().MatchCase);
    EXPECT_TRUE(next.Controls().Cyclic);
    EXPECT_TRUE(next.Controls().ScopeContents);
    EXPECT_EQ(next.Controls().Mode, TSearchMode::AllWords);
    EXPECT_EQ(next.Request().Scope, core::kScopeAllTexts | core::kScopeContents);

    // "bAll" turns on the active-text scope. "CaseSens" is written as an integer outside 0 and 1,
    // so it is ignored.
    store.WriteBool("bAll", true);
    store.WriteInteger("CaseSens", 7); // of the wrong type: the default stays
    core::TSearchWindowModel third(folder, otherWindow);
    third.ReadSettings(store, true);
    EXPECT_FALSE(third.Controls().MatchCase);
    EXPECT_TRUE(third.Controls().ScopeActiveText);
    EXPECT_FALSE(third.Controls().ScopeAllTexts);
    EXPECT_FALSE(third.Controls().ScopeContents);
    // While loading, the active-text scope unchecks the other scopes and moves AND back to OR, as
    // when it is set by hand.
    EXPECT_EQ(third.Controls().Mode, TSearchMode::AnyWord) << "the active text's rules applied while loading";
    EXPECT_TRUE(third.Controls().CyclicEnabled);
}

TEST_F(SearchWindow, settingsStoredAsIntegersZeroAndOne_readAsOffAndOn) {
    // Settings brought over from a store that keeps yes/no as 4-byte integers.
    core::TMemorySettingsStore store;
    // The integers 1 and 0 must read as on and off, just like the bool values.
    for (const char *on : {"CaseSens", "WholeWord", "CircleSch", "cWannaAnd", "bDescT"})
        store.WriteInteger(on, 1);
    store.WriteInteger("bAllT", 0);
    store.WriteInteger("bAll", 0);
    TFakeWindow otherWindow;
    core::TSearchWindowModel next(folder, otherWindow);
    next.ReadSettings(store, true);
    EXPECT_TRUE(next.Controls().MatchCase);
    EXPECT_TRUE(next.Controls().WholeWord);
    EXPECT_TRUE(next.Controls().Cyclic);
    EXPECT_EQ(next.Controls().Mode, TSearchMode::AllWords);
    EXPECT_TRUE(next.Controls().ScopeContents);
    EXPECT_FALSE(next.Controls().ScopeAllTexts) << "0 is off, not missing: the default (on) does not come back";
    EXPECT_FALSE(next.Controls().ScopeActiveText);
    EXPECT_EQ(next.Request().Scope, core::kScopeContents);

    // ReadFlag accepts a bool or the integers 0 and 1. A string or any other integer reads as no
    // value.
    EXPECT_EQ(core::ReadFlag(store, "bAllT"), false);
    store.WriteString("bAllT", "1");
    EXPECT_EQ(core::ReadFlag(store, "bAllT"), std::nullopt) << "text is of another type";
    store.WriteInteger("bAllT", 2);
    EXPECT_EQ(core::ReadFlag(store, "bAllT"), std::nullopt);
    store.WriteBool("bAllT", true);
    EXPECT_EQ(core::ReadFlag(store, "bAllT"), true);
}

TEST_F(SearchWindow, secondEnterWhileASearchRuns_isIgnored) {
    Type("мир");
    int nested = 0;
    // Only the first event starts a second search. If it were not ignored, the lines would double
    // or the busy cursor would be set twice.
    window.OnEvents = [&] {
        ++nested;
        if (nested == 1)
            model.RunSearch();
    };
    model.RunSearch();
    EXPECT_EQ(LineTexts().size(), 4u);
    EXPECT_EQ(window.Busy, (std::vector<bool>{true, false}));
}

} // namespace
