// Where the hits of a search lie in a page's source, found in its displayed text as the viewer
// finds them.
#include "annotations_test_util.h"

#include "core/search/hit_ranges.h"
#include "core/viewer/displayed_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using annotest::Mark;
using testutil::W;

// The range of the n-th (from 0) occurrence of what in source, of its own length or of length.
core::TSourceRange At(const std::string &source, const std::string &what, int n = 0, int length = -1) {
    // Each further search starts one byte past the previous find, so overlapping occurrences count
    // too; an occurrence that is not there fails the test, naming the text sought.
    size_t at = source.find(what);
    for (int i = 0; i < n && at != std::string::npos; ++i)
        at = source.find(what, at + 1);
    EXPECT_NE(at, std::string::npos) << what;
    // A negative length takes the byte length of what itself; the mark case passes its own length
    // because its hit runs over bytes that what does not contain.
    return {static_cast<int32_t>(at), static_cast<int32_t>(length < 0 ? what.size() : static_cast<size_t>(length))};
}

// The displayed text is built from the same source as the viewer builds it, so hits are sought in
// what the reader sees and then mapped back to byte ranges in the source; the default progress is
// empty.
core::THitRanges Find(const std::string &source, const std::vector<std::string> &words, bool matchCase, bool wholeWord,
                      const core::THitProgress &progress = {}) {
    return core::FindHitRanges(source, core::DisplayedPage(source).Text, words, matchCase, wholeWord, progress);
}

} // namespace

// Expected ranges are listed word by word and, within one word, in source order: in the fourth
// case «котик» comes before «и» although «и» stands first in the page.
TEST(HitRanges, everyHitOfEveryWord_wordByWord_asTheFindRuleFindsThem) {
    const std::string cats = W("<html><body><p>кот и котик</p><p>Кот, КОТ &amp; кот</p></body></html>");
    const std::string amp = W("<p>A&amp;B и A&amp;b</p>");
    // The mark sits between the second and third letters of «кот», so the expected hit starts at
    // «ко» and is two letters, the whole mark and one more letter long.
    const std::string marked = W("<p>ко") + Mark(4) + W("т у окна</p>");
    // In the first case the second occurrence of «кот» is the start of «котик»; the whole-word
    // case drops just that one, and the repeated «КОТИК» and the empty word add no range.
    struct Case {
        const char *name;
        std::string source;
        std::vector<std::string> words;
        bool matchCase;
        bool wholeWord;
        std::vector<core::TSourceRange> expected;
    } const cases[] = {
        {"any case, inside words too",
         cats,
         {W("кот")},
         false,
         false,
         {At(cats, W("кот")), At(cats, W("кот"), 1), At(cats, W("Кот")), At(cats, W("КОТ")), At(cats, W("кот"), 2)}},
        {"match case", cats, {W("Кот")}, true, false, {At(cats, W("Кот"))}},
        {"whole words only",
         cats,
         {W("кот")},
         false,
         true,
         {At(cats, W("кот")), At(cats, W("Кот")), At(cats, W("КОТ")), At(cats, W("кот"), 2)}},
        {"a word again in other letters, and an empty word, find nothing more",
         cats,
         {W("котик"), W("КОТИК"), "", W("и")},
         false,
         true,
         {At(cats, W("котик")), At(cats, W("и"))}},
        {"the words in their order, each from the top",
         cats,
         {W("КОТ"), W("котик")},
         true,
         false,
         {At(cats, W("КОТ")), At(cats, W("котик"))}},
        {"an entity inside a hit is taken whole", amp, {"A&B"}, false, false, {At(amp, "A&amp;B"), At(amp, "A&amp;b")}},
        {"a comment mark inside the word is part of the hit",
         marked,
         {W("кот")},
         false,
         true,
         {At(marked, W("ко"), 0, 2 + static_cast<int>(Mark(4).size()) + 1)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const core::THitRanges hits = Find(c.source, c.words, c.matchCase, c.wholeWord);
        // No progress callback is passed, so a search can only end by running out of hits and must
        // never report itself stopped.
        EXPECT_FALSE(hits.Stopped);
        EXPECT_EQ(hits.Ranges, c.expected);
    }
}

// The page declares UTF-8 and is written as raw UTF-8 bytes, two per Cyrillic letter, so the
// expected range is located with the raw literal.
TEST(HitRanges, aUtf8Page_hitsEndBehindTheLastCharactersOtherBytes) {
    const std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                             "</head><body><p>мой кот</p></body></html>";
    const core::THitRanges hits = Find(page, {W("кот")}, false, true);
    ASSERT_EQ(hits.Ranges.size(), 1u);
    EXPECT_EQ(hits.Ranges[0], At(page, "кот")); // six bytes
}

TEST(HitRanges, theProgressIsAskedAtEveryHit_andStopsTheSearch_keepingWhatWasFound) {
    const std::string page = W("<p>кот кот</p><p>пёс кот</p>");
    std::vector<std::pair<size_t, size_t>> asked;
    // The callback gets the 1-based number of the word being searched and the word count: the
    // «пёс» hit gives (1, 2), then each of the three «кот» hits gives (2, 2).
    const core::THitRanges all = Find(page, {W("пёс"), W("кот")}, false, false, [&](size_t done, size_t total) {
        asked.emplace_back(done, total);
        return true;
    });
    EXPECT_EQ(all.Ranges.size(), 4u);
    EXPECT_EQ(asked, (std::vector<std::pair<size_t, size_t>>{{1, 2}, {2, 2}, {2, 2}, {2, 2}}));

    // The callback answers true twice and false on its third call, at the second «кот» hit; that
    // hit is not kept, so only the «пёс» hit and the first «кот» hit remain.
    int left = 2;
    const core::THitRanges stopped =
        Find(page, {W("пёс"), W("кот")}, false, false, [&](size_t, size_t) { return left-- > 0; });
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.Ranges, (std::vector<core::TSourceRange>{At(page, W("пёс")), At(page, W("кот"))}));
}
