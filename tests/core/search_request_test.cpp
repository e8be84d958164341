// The search request: word searches, the phrase step over texts and over contents, and what the
// request tells the window while it runs.
#include "search_request_fixture.h"

#include "core/search/make_find.h"
#include "core/search/text_hint.h"
#include "core/search/word_split.h"

#include <gtest/gtest.h>

namespace {

using searchtest::TFakeFindHost;
using searchtest::TTextCollection;
using testutil::W;
using Strings = std::vector<std::string>;

// Wraps a title and a body in a minimal HTML page and converts the whole page with W. The
// std::string is built first so that the char pointers can be joined.
std::string Page(const char *title, const char *body) {
    return W((std::string("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>").c_str());
}

class SearchRequest : public ::testing::Test {
protected:
    // Seven texts, each one a case for the phrase step. gone.htm is indexed but never written to
    // disk because OnDisk is false. web.html has another extension. apart.htm and blocks.htm hold
    // the words but not as one phrase.
    void SetUp() override {
        folder.Build({
            {"war.htm", W("Война и мир"), Page("Война и мир: роман", "<p>Роман «Война и мир» написан Толстым.</p>")},
            {"apart.htm", W("Порознь"), Page("Порознь", "<p>Война шла долго, и лишь потом настал мир.</p>")},
            {"blocks.htm", W("Блоки"), Page("Блоки", "<p>Слова: война и</p><p>мир в другом абзаце</p>")},
            {"upper.htm", W("Заглавие из индекса"), Page("Заглавие из текста", "<h1>ВОЙНА И МИР</h1><p>крупно</p>")},
            {"web.html", W("Другое расширение"), Page("Другое", "<p>война и мир</p>")},
            {"gone.htm", W("Пропавший"), Page("Пропавший", "<p>война и мир</p>"), false},
            {"tag.htm", W("Разметка"), Page("Разметка", "<p>война <b>и</b>\n  мир</p>")},
        });
    }

    // Runs the phrase search over the texts with a fresh TFindClass each time. Each ResultRefs
    // entry is paired with the ResultTitles entry at the same index.
    std::vector<std::pair<std::string, std::string>> Phrase(const std::string &query, bool matchCase = false,
                                                            bool wholeWord = false) {
        core::TFindClass request(folder, host);
        request.Query = query;
        request.MatchCase = matchCase;
        request.WholeWord = wholeWord;
        request.PhraseSearch(true);
        std::vector<std::pair<std::string, std::string>> hits;
        for (size_t i = 0; i < request.ResultRefs.size(); ++i)
            hits.emplace_back(request.ResultRefs[i], request.ResultTitles[i]);
        return hits;
    }

    TTextCollection folder;
    TFakeFindHost host;
};

// The expected order is war, upper, tag. The titles are the ones in the page's <title>, not the
// ones in the file index.
TEST_F(SearchRequest, phraseOverTexts_keepsTheCandidatesWhereTheViewerFindsThePhrase) {
    const auto hits = Phrase(W("война и мир"));
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, std::string>>{
                        {"war.htm", W("Война и мир: роман")},
                        {"upper.htm", W("Заглавие из текста")},
                        {"tag.htm", W("Разметка")},
                    }))
        << "apart: the words are apart; blocks: a block ends between them; web.html: not .htm; gone.htm: "
           "cannot be read; the titles are the documents' own";
    // A completed run leaves the window marked as running, which is unlike a stopped one.
    EXPECT_TRUE(host.Running);
    EXPECT_TRUE(host.Asked.empty()) << "every page was read exactly without a viewer";
}

TEST_F(SearchRequest, phraseOverTexts_matchCaseAndWholeWordAsTheViewerFinds) {
    // The index keeps its keywords in lower case, so a capital letter with match case finds no candidate.
    EXPECT_EQ(Phrase(W("Война и мир"), true).size(), 0u);
    // With match case, only tag.htm holds the phrase in lower case. Its <b> tag and line break
    // between the words do not break the phrase.
    EXPECT_EQ(Phrase(W("война и мир"), true),
              (std::vector<std::pair<std::string, std::string>>{{"tag.htm", W("Разметка")}}))
        << "war.htm and upper.htm write it with capitals";
    EXPECT_EQ(Phrase(W("ойна и ми"), false, false).size(), 0u)
        << "the index step wants whole words: «ойна» is no keyword";
    // These are the same three texts that the full phrase finds.
    EXPECT_EQ(Phrase(W("война и ми"), false, false).size(), 3u) << "part of a word is found without whole word";
    EXPECT_EQ(Phrase(W("война и ми"), false, true).size(), 0u) << "but not with it";
}

TEST_F(SearchRequest, phraseOverTexts_shortQueryRaisesIsNoGoodWords) {
    // Every word here has fewer than three letters, so the search throws instead of returning.
    EXPECT_THROW(Phrase(W("и на по")), core::IsNoGoodWords);
}

TEST_F(SearchRequest, phraseOverTexts_aPageBeyondTheModelIsAnsweredByTheViewer) {
    // Build rewrites both indexes, so only odd.htm is indexed here. Its pre-formatted paragraph is
    // what sends the check to the viewer.
    folder.Build({{"odd.htm", W("Странный"),
                   Page("Странный", "<p style=\"white-space:pre\">война и мир</p><p>война и мир</p>")}});
    host.Viewer = [](const std::string &) {
        core::TDisplayedPage page;
        page.Text = u"нет здесь фразы";
        page.Title = "viewer";
        return std::optional<core::TDisplayedPage>(page);
    };
    // The viewer's text lacks the phrase, so the page is dropped even though its HTML has the
    // phrase twice.
    EXPECT_TRUE(Phrase(W("война и мир")).empty()) << "the viewer's answer counts";
    // The viewer is asked with the collection-folder path and a backslash, not with the bare
    // reference.
    EXPECT_EQ(host.Asked, (Strings{"Works\\odd.htm"}));
}

TEST_F(SearchRequest, phraseStep_aCommentMarkInsideAWordDoesNotPartIt_anotherPictureDoes) {
    // The comment picture's alt text sits inside the word, splitting "п" from "ерелома". A plain
    // picture in the same place is the case that must separate the word.
    const std::string mark = W("<img alt=\"Комментарий$4$\" src=\"comment.gif\"/ >");
    folder.Build({
        {"marked.htm", W("С меткой"),
         W("<html><title>") + W("С меткой") + "</title><p>" + W("эпохой п") + mark + W("ерелома.") + "</p></html>"},
        {"picture.htm", W("С рисунком"),
         W("<html><title>") + W("С рисунком") + "</title><p>" + W("эпохой п<img src=\"x.gif\">ерелома.") +
             "</p></html>"},
    });
    for (const bool wholeWord : {false, true}) {
        SCOPED_TRACE(wholeWord);
        core::TFindClass request(folder, host);
        request.Query = W("эпохой перелома");
        request.WholeWord = wholeWord;
        // PhraseCandidates is given the candidates directly, so this checks the phrase step alone
        // without any index search.
        EXPECT_TRUE(request.PhraseCandidates({"marked.htm", "picture.htm"}));
        EXPECT_EQ(request.ResultRefs, (Strings{"marked.htm"}));
        EXPECT_EQ(request.ResultTitles, (Strings{W("С меткой")}));
    }
}

// 24 matching texts make the maximum 24 / 2 = 12. Positions 0..12 then give the 13 "pos" events
// counted from the maximum onward.
TEST_F(SearchRequest, phraseOverTexts_progressBarFrom21Candidates_everySecondOne) {
    std::vector<TTextCollection::TText> texts;
    for (int i = 1; i <= 24; ++i)
        texts.push_back({"t" + std::to_string(i) + ".htm", "T", Page("T", "<p>война и мир</p>")});
    folder.Build(texts);
    EXPECT_EQ(Phrase(W("война и мир")).size(), 24u);
    const auto &e = host.Bar.Events;
    const auto max = std::find(e.begin(), e.end(), "max 12");
    ASSERT_NE(max, e.end());
    EXPECT_EQ(*(max + 1), "pos 0");
    EXPECT_EQ(*(max + 2), "show");
    EXPECT_EQ(std::count_if(max, e.end(), [](const std::string &s) { return s.rfind("pos ", 0) == 0; }), 13);
    EXPECT_EQ(e.back(), "hide");

    // This rebuild leaves a single text, so the phrase step's bar gets maximum 0.
    folder.Build({{"one.htm", "T", Page("T", "<p>война и мир</p>")}});
    host.Bar.Events.clear();
    Phrase(W("война и мир"));
    EXPECT_NE(std::find(host.Bar.Events.begin(), host.Bar.Events.end(), "hide"), host.Bar.Events.end());
    // The phrase step's own bar follows the index search's.
    const auto &f = host.Bar.Events;
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ(Strings(f.end() - 4, f.end()), (Strings{"max 0", "pos 0", "hide", "hide"}))
        << "a single candidate keeps the bar hidden";
}

TEST_F(SearchRequest, phraseOverTexts_aDisabledStopButtonEndsTheStep) {
    std::vector<TTextCollection::TText> texts;
    for (int i = 1; i <= 30; ++i)
        texts.push_back({"t" + std::to_string(i) + ".htm", "T", Page("T", "<p>война и мир</p>")});
    folder.Build(texts);
    int events = 0;
    // The stop button is disabled after the 40th event, which falls during the phrase step over
    // the 30 candidates. Some of them have been checked by then, but not all.
    host.OnEvents = [&] {
        // The keyword and file phases call in once per line; the phrase step follows them.
        if (++events == 40)
            host.Stop = false;
    };
    const auto hits = Phrase(W("война и мир"));
    EXPECT_FALSE(hits.empty());
    EXPECT_LT(hits.size(), 30u);
    EXPECT_FALSE(host.Running) << "the window learns that the search was stopped";
}

TEST_F(SearchRequest, phraseOverContents_comparesTheWholeQueryWithTheCaptions) {
    // The captions test the comparison. The first holds the phrase with a capital letter. The
    // second holds the same words in another order, so it never matches. The third is an exact
    // match.
    const core::TContentsEntries entries = {
        {W("Война и мир: роман"), "Works\\war.htm", 0, -1},
        {W("Мир и война"), "Works\\x.htm", 0, -1},
        {W("война и мир"), "Works\\y.htm", 1, 0},
    };
    for (const bool matchCase : {false, true}) {
        SCOPED_TRACE(matchCase);
        core::TFindClass request(folder, host);
        request.Query = W("война и мир");
        request.MatchCase = matchCase;
        request.ContentsTree = &entries;
        EXPECT_TRUE(request.PhraseSearch(false));
        const Strings want =
            matchCase ? Strings{"index=2=Works\\y.htm"} : Strings{"index=0=Works\\war.htm", "index=2=Works\\y.htm"};
        EXPECT_EQ(request.ResultRefs, want);
    }
}

TEST_F(SearchRequest, wordSearch_theEngineExistsOnlyWhileItRuns_andTheStopReachesIt) {
    core::TFindClass request(folder, host);
    request.Query = W("война мир");
    bool sawEngine = false;
    // The stop is sent on every event. The engine must exist while events are processed and must
    // be reset to null once the search returns.
    host.OnEvents = [&] {
        sawEngine = sawEngine || request.Engine != nullptr;
        request.Stop();
    };
    EXPECT_FALSE(request.WordSearchTexts());
    EXPECT_TRUE(sawEngine);
    EXPECT_EQ(request.Engine, nullptr);
    EXPECT_FALSE(host.Running) << "a stopped search leaves the window not running";

    host.OnEvents = nullptr;
    // With no stop, the same request runs to the end. The earlier stop did not leave the request
    // unusable.
    EXPECT_TRUE(request.WordSearchTexts());
    EXPECT_TRUE(host.Running);
    EXPECT_EQ(request.ResultRefs.size(), 7u) << "the index knows every text, also the one missing on the disk";
}

TEST(SearchRequestNames, fileNamePartAndExtension) {
    EXPECT_EQ(core::FileNamePart("a.htm"), "a.htm");
    EXPECT_EQ(core::FileNamePart("sub\\b.htm"), "b.htm");
    // Both separators count, so the name is the part after the last backslash or slash.
    EXPECT_EQ(core::FileNamePart("c:x/y.htm"), "y.htm");
    EXPECT_EQ(core::LowerExtension("A.HTM"), ".htm");
    EXPECT_EQ(core::LowerExtension("index=3=Works\\a.HTML"), ".html");
    // The dot lies before the last backslash, so it belongs to a folder name and there is no
    // extension.
    EXPECT_EQ(core::LowerExtension("a.b\\c"), "");
    EXPECT_EQ(core::LowerExtension("noext"), "");
}

} // namespace

namespace {

// In the page, "мир" occurs in <b>, inside "мирный", after "мирный", and as "Мир". With whole word
// and no match case the count is 4: three forms of "мир" plus "труд". With match case and no whole
// word it is 3: the one inside "мирный" counts, and "Мир" does not.
TEST(SearchTextHint, countsTheWordsAsTheViewerFindsThem_andQuotesTheFirstSentenceHoldingOne) {
    TTextCollection folder;
    folder.Write("Works/a.htm", W("<html><title>T</title><p>Начало текста. Здесь  <b>мир</b>\n и труд! Потом "
                                  "мирный мир.</p><p>Мир</p></html>"));
    const auto hint = core::TextHint(folder, "Works\\a.htm", {W("мир"), W("труд")}, false, true);
    EXPECT_TRUE(hint.Read);
    EXPECT_EQ(hint.Occurrences, 4) << "«мирный» is no whole word; «Мир» is one without match case";
    // The sentence is quoted with its tags removed and its runs of blanks and line breaks made
    // into one blank.
    EXPECT_EQ(hint.Sentence, W("Здесь мир и труд!"));
    EXPECT_EQ(core::TextHint(folder, "Works\\a.htm", {W("мир")}, true, false).Occurrences, 3);
    EXPECT_FALSE(core::TextHint(folder, "Works\\none.htm", {W("мир")}, false, false).Read);
    const auto none = core::TextHint(folder, "Works\\a.htm", {W("космос")}, false, false);
    EXPECT_EQ(none.Occurrences, 0);
    EXPECT_TRUE(none.Sentence.empty());
}

} // namespace
