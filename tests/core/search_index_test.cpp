/*
 * Exercises TMakeFind's two searches: SearchIndex over pairs of a keyword index and a file index,
 * and SearchContents over contents entries. The keyword index holds lines of a keyword, one
 * separator byte and colon-prefixed text numbers; each query word rescans it, matching keywords as
 * whole words or parts, with or without case, and the numbers of all words are joined by OR or
 * AND. The file index is then read once in its own line order, and each line whose number was
 * gathered appends a reference and a title to the caller's lists. The fixture writes both index
 * files with CR LF line ends before each test, and a test may overwrite either before searching.
 * Idle calls, stop requests, progress bars and warnings are observed through counters, recorded
 * events and messages.
 */
#include "search_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/compr_stream.h"
#include "core/contents/contents_list.h"
#include "core/search/index_cache.h"
#include "core/search/make_find.h"
#include "core/search/word_split.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using searchtest::CrLfLines;
using searchtest::Refs;
using searchtest::RunIndexSearch;
using searchtest::TRecordingMessages;
using searchtest::TRecordingProgress;
using searchtest::TSearchFolder;
using testutil::W;
using Strings = std::vector<std::string>;

// Texts 1..7; the keyword lines are in no particular order.
const Strings kFileLines = {"a.htm#:#" + W("Альфа"),  "b.htm#:#" + W("Бета"),    "c.htm#:#" + W("Гамма"),
                            "d.htm#:#" + W("Дельта"), "e.htm#:#" + W("Эпсилон"), "f.htm#:#" + W("Дзета"),
                            "g.htm#:#" + W("Эта")};
// Each line is a keyword, one separator byte (TAB here) and colon-prefixed numbers of 1-based
// lines in kFileLines; «07» reads as 7, so «война» lists texts 7 and 2.
const Strings kKeywordLines = {
    W("труд\t:7:3"), W("мир\t:1:7"), W("пригород\t:2"), W("северо\t:4"),   W("западный\t:4:5"),
    "1812\t:6",      W("город\t:5"), W("мирный\t:3"),   W("война\t:07:2"), W("москва\t:6"),
};

// Each test gets its own folder with both index files written in SetUp; tests that need other
// contents overwrite them before searching.
class SearchIndex : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteKeywords(CrLfLines(kKeywordLines));
        folder.WriteFiles(CrLfLines(kFileLines));
    }

    TSearchFolder folder;
};

struct QueryCase {
    const char *name;
    std::string query;
    int mode;
    bool wholeWord;
    bool matchCase;
    Strings refs;
};

TEST_F(SearchIndex, queryCases_findTheTextsOfTheMatchingKeywordsInFileIndexOrder) {
    // Traced against kKeywordLines: «мир» lists 1 and 7 and «труд» 7 and 3, so OR gives a, c, g
    // and AND only g; «ГОР» as a part ignoring case hits «пригород» (2) and «город» (5);
    // «северо-западный» is split at the hyphen and AND keeps text 4.
    const QueryCase cases[] = {
        {"'и' is dropped from «мир и труд»; both words count",
         W("мир и труд"),
         core::kAnyWord,
         true,
         false,
         {"a.htm", "c.htm", "g.htm"}},
        {"OR over two words that both list text 7 gives it once",
         W("мир труд"),
         core::kAnyWord,
         true,
         false,
         {"a.htm", "c.htm", "g.htm"}},
        {"hits follow the file index, not the order of the query words",
         W("труд мир"),
         core::kAnyWord,
         true,
         false,
         {"a.htm", "c.htm", "g.htm"}},
        {"AND keeps the texts listed by every word", W("мир труд"), core::kAllWords, true, false, {"g.htm"}},
        {"AND with a word without any keyword finds nothing", W("мир космос"), core::kAllWords, false, false, {}},
        {"«северо-западный» searches both halves", W("северо-западный"), core::kAllWords, true, false, {"d.htm"}},
        {"«1812» is a word", "1812", core::kAnyWord, true, false, {"f.htm"}},
        {"«ГОР» finds «пригород» and «город» as parts of words",
         W("ГОР"),
         core::kAnyWord,
         false,
         false,
         {"b.htm", "e.htm"}},
        {"with whole words «ГОР» finds nothing", W("ГОР"), core::kAnyWord, true, false, {}},
        {"part of a word: «мир» also finds «мирный»",
         W("мир"),
         core::kAnyWord,
         false,
         false,
         {"a.htm", "c.htm", "g.htm"}},
        {"whole word ignoring case: «МОСКВА» finds «москва»", W("МОСКВА"), core::kAnyWord, true, false, {"f.htm"}},
        {"whole word with case: «Москва» misses the lower-case keyword", W("Москва"), core::kAnyWord, true, true, {}},
        {"«07» and «2» are different strings but one line each",
         W("война пригород"),
         core::kAnyWord,
         true,
         false,
         {"b.htm", "g.htm"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = RunIndexSearch(folder, c.query, c.mode, c.wholeWord, c.matchCase);
        // Every query here holds a word long enough to search, so Result alone tells whether
        // anything was found.
        EXPECT_FALSE(run.NoGoodWords);
        EXPECT_EQ(Refs(run.Hits), c.refs);
        EXPECT_EQ(run.Result, !c.refs.empty());
    }
}

TEST_F(SearchIndex, hits_carryTheTitlesOfTheFileIndex) {
    // «западный» lists texts 4 and 5, whose file lines carry the titles Дельта and Эпсилон.
    const auto run = RunIndexSearch(folder, W("западный"));
    EXPECT_EQ(run.Hits, (searchtest::THits{{"d.htm", W("Дельта")}, {"e.htm", W("Эпсилон")}}));
}

TEST_F(SearchIndex, queryWithoutAWordOfThreeLetters_raisesIsNoGoodWordsBeforeReadingAnything) {
    int idle = 0;
    core::TMakeFind engine(folder);
    engine.OnIdle = [&] { ++idle; };
    // Every word has fewer than three letters; OnIdle never being called shows that no line of
    // either index was read.
    const auto run = RunIndexSearch(engine, W("и на по"));
    EXPECT_TRUE(run.NoGoodWords);
    EXPECT_TRUE(run.Hits.empty());
    EXPECT_EQ(idle, 0);
}

TEST_F(SearchIndex, numberListEndingWithColon_voidsThePair) {
    folder.WriteKeywords(CrLfLines({W("мир\t:3:"), W("труд\t:1")}));
    // The trailing colon leaves an empty last number, which alone voids the whole list, so text 3
    // is not found and Result is false.
    const auto run = RunIndexSearch(folder, W("мир"));
    EXPECT_FALSE(run.Result);
    EXPECT_TRUE(run.Hits.empty());
    // Together with another word's numbers the empty piece disappears, as the lists are joined first.
    const auto both = RunIndexSearch(folder, W("мир труд"));
    EXPECT_EQ(Refs(both.Hits), (Strings{"a.htm", "c.htm"}));
}

TEST_F(SearchIndex, badNumberAfterAHit_abandonsThePairButKeepsWhatWasAppended) {
    folder.WriteKeywords(CrLfLines({W("мир\t:1:x:3")}));
    // Numbers are handled left to right: text 1 is appended before «x» fails to convert, and the
    // rest of the pair is dropped.
    const auto run = RunIndexSearch(folder, W("мир"));
    EXPECT_FALSE(run.Result) << "the file phase did not end";
    EXPECT_EQ(Refs(run.Hits), (Strings{"a.htm"})) << "line 1 came before the number that does not convert";
}

TEST_F(SearchIndex, fileLineWithoutTitle_givesAnEmptyTitle) {
    folder.WriteFiles(
        CrLfLines({"a.htm#:#", "b.htm", "", "d.htm#:#" + W(" Дельта "), "e.htm#:#" + W(" Эпсилон ") + "#:#x"}));
    folder.WriteKeywords(CrLfLines({W("мир\t:1:2:3:4:5")}));
    const auto run = RunIndexSearch(folder, W("мир"));
    EXPECT_EQ(run.Hits,
              (searchtest::THits{{"a.htm", ""}, {"b.htm", "b.htm"}, {"d.htm", W(" Дельта ")}, {"e.htm", W("Эпсилон")}}))
        << "a line without #:# is titled by its name; an empty line describes no text; a title is trimmed only "
           "when another piece follows it";
}

TEST_F(SearchIndex, keywordLineShapes_keywordIsTheBytesBeforeTheSeparatorBeforeTheFirstColon) {
    folder.WriteKeywords(CrLfLines({
        W("альфа :1"),      // blank as separator
        W("бета|:2"),       // any byte but ':' may separate
        W("гамма;:3"),      // even a delimiter
        W("дельтаX:4:5"),   // no separator written: the last letter is taken as one
        W(":6"),            // no keyword
        W("эпсилон"),       // no number list
        W("эта\t:7 "),      // a blank after a lone number stays in it
        W("ипсилон\t\t:1"), // two bytes before ':': the keyword keeps the first TAB
    }));
    // «дельтаX:4:5» shows the byte before the colon is cut off even when it is a letter, so
    // «дельта» is the keyword and «дельтаx» is not found even as a part; «ипсилон» keeps one TAB,
    // failing whole-word but matching as a part.
    const struct {
        const char *name;
        std::string query;
        bool wholeWord;
        Strings refs;
    } cases[] = {
        {"blank separator", W("альфа"), true, {"a.htm"}},
        {"bar separator", W("бета"), true, {"b.htm"}},
        {"semicolon separator", W("гамма"), true, {"c.htm"}},
        {"the byte before ':' is the separator", W("дельта"), true, {"d.htm", "e.htm"}},
        {"the separator is not part of the keyword", W("дельтаx"), false, {}},
        {"a line without ':' has no keyword", W("эпсилон"), false, {}},
        {"a lone number with a trailing blank does not convert", W("эта"), true, {}},
        {"a keyword holding a TAB is no whole word", W("ипсилон"), true, {}},
        {"but contains the word", W("ипсилон"), false, {"a.htm"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case searches ignoring case and for any word, so only the whole-word flag changes
        // between them.
        EXPECT_EQ(Refs(RunIndexSearch(folder, c.query, core::kAnyWord, c.wholeWord).Hits), c.refs);
    }
}

TEST_F(SearchIndex, lineEnds_onlyCrEndsALineAndLfBytesAreDropped) {
    // "ми\nр" reads as "мир"; a file with bare LF line ends is one line whose keyword is the first one.
    folder.WriteKeywords(W("ми\nр\t:1\r\nтр\nуд\n\t:2\r"));
    // Once LF bytes are dropped, the CR-ended lines read «мир\t:1» and «труд\t:2».
    EXPECT_EQ(Refs(RunIndexSearch(folder, W("мир"), core::kAnyWord, true).Hits), (Strings{"a.htm"}));
    EXPECT_EQ(Refs(RunIndexSearch(folder, W("труд"), core::kAnyWord, true).Hits), (Strings{"b.htm"}));
    // Bare LF line ends make one line: keyword "мир", number list ":1труд\t:2", which does not convert.
    folder.WriteKeywords(W("мир\t:1\nтруд\t:2\n"));
    // Without a CR the whole file is one keyword line: «мир» matches it and one file line is also
    // read, two calls, while «труд» matches no keyword and reads only that line.
    for (const auto &[query, lines] : {std::pair{W("мир"), 2}, std::pair{W("труд"), 1}}) {
        SCOPED_TRACE(query);
        int idle = 0;
        core::TMakeFind engine(folder);
        engine.OnIdle = [&] { ++idle; };
        EXPECT_TRUE(RunIndexSearch(engine, query, core::kAnyWord, true).Hits.empty());
        EXPECT_EQ(idle, lines) << "one keyword line, and a file line only when the keyword matched";
    }
    // The file index reads the same way.
    folder.WriteKeywords(CrLfLines({W("мир\t:2")}));
    folder.WriteFiles("a.htm#:#A\rb.h\ntm#:#B\r");
    EXPECT_EQ(RunIndexSearch(folder, W("мир")).Hits, (searchtest::THits{{"b.htm", "B"}}));
}

TEST_F(SearchIndex, andWhoseSecondWordSharesNoText_findsNothing) {
    // «северо» lists only 4 and «1812» only 6, so the intersection is empty.
    const auto run = RunIndexSearch(folder, W("северо 1812"), core::kAllWords, true);
    EXPECT_FALSE(run.Result);
    EXPECT_TRUE(run.Hits.empty());
}

TEST_F(SearchIndex, onIdle_isCalledOncePerLineReadFromEitherFile) {
    // Each file ends in CR LF, so the reader sees one more, empty, line after the last.
    folder.WriteKeywords(CrLfLines({W("мир\t:1"), W("труд\t:2"), "x\t:3"}));
    folder.WriteFiles(CrLfLines({"a.htm#:#A", "b.htm#:#B"}));
    int idle = 0;
    core::TMakeFind engine(folder);
    engine.OnIdle = [&] { ++idle; };
    const auto run = RunIndexSearch(engine, W("мир труд"));
    EXPECT_EQ(Refs(run.Hits), (Strings{"a.htm", "b.htm"}));
    // Four keyword lines (three plus the empty one) are read for each of the two words, since
    // every word rescans the keyword index, and three file lines are read once.
    EXPECT_EQ(idle, 2 * 4 + 3);
}

TEST_F(SearchIndex, stopRequestedInOnIdle_endsTheSearchWithoutHits) {
    int idle = 0;
    core::TMakeFind engine(folder);
    // StopRequested is left set after the search ends; the engine does not clear it.
    engine.OnIdle = [&] {
        ++idle;
        engine.StopRequested = true;
    };
    const auto run = RunIndexSearch(engine, W("мир труд"));
    EXPECT_FALSE(run.Result);
    EXPECT_TRUE(run.Hits.empty());
    EXPECT_EQ(idle, 2) << "one line per word, then no file phase";
    EXPECT_TRUE(engine.StopRequested);
}

TEST_F(SearchIndex, stopRequestedDuringTheFilePhase_appendsNothing) {
    int idle = 0;
    // Ten keyword lines plus the empty one after the last CR LF; the idle call after them is the
    // first of the file phase and sets the stop, so twelve lines are read and nothing is appended.
    const int keywordLines = static_cast<int>(kKeywordLines.size()) + 1;
    core::TMakeFind engine(folder);
    engine.OnIdle = [&] {
        if (++idle > keywordLines)
            engine.StopRequested = true;
    };
    const auto run = RunIndexSearch(engine, W("мир"));
    EXPECT_TRUE(run.Hits.empty());
    EXPECT_EQ(idle, keywordLines + 1);
}

TEST_F(SearchIndex, missingFileIndex_warnsWithItsPathAndFindsNothing) {
    std::filesystem::remove(folder.Path() / "Works" / "QM_files.idx");
    TRecordingMessages messages;
    core::TMakeFind engine(folder);
    engine.Messages = &messages;
    const auto run = RunIndexSearch(engine, W("мир"));
    EXPECT_FALSE(run.Result);
    EXPECT_TRUE(run.Hits.empty());
    // The warning shows the disk path converted by PathToCp1251, while CollectionIndexPair names
    // the file relative to the folder with a backslash.
    const std::string shown = core::PathToCp1251(folder.Path() / "Works" / "QM_files.idx");
    EXPECT_EQ(messages.Warnings, (Strings{W("Индексный файл не найден (") + shown + ")"}))
        << "the warning names the file on the disk";
    EXPECT_EQ(core::CollectionIndexPair(folder)[1], "Works\\QM_files.idx");
}

TEST_F(SearchIndex, missingKeywordIndex_skipsThePairSilently) {
    // Unlike a missing file index, a missing keyword index gives neither a warning nor hits.
    std::filesystem::remove(folder.Path() / "Works" / "QM_keywords.idx");
    TRecordingMessages messages;
    core::TMakeFind engine(folder);
    engine.Messages = &messages;
    const auto run = RunIndexSearch(engine, W("мир"));
    EXPECT_FALSE(run.Result);
    EXPECT_TRUE(run.Hits.empty());
    EXPECT_TRUE(messages.Warnings.empty());
}

TEST_F(SearchIndex, failureWhileScanningAWord_warnsAndKeepsWhatTheWordGathered) {
    folder.WriteKeywords(CrLfLines({W("мир\t:1"), W("мирный\t:2"), W("труд\t:3")}));
    int idle = 0;
    TRecordingMessages messages;
    core::TMakeFind engine(folder);
    engine.Messages = &messages;
    // Only the second call throws, inside the scan for «мир»; later calls return normally, so
    // «труд» is still scanned and the file phase appends texts 1 and 3.
    engine.OnIdle = [&] {
        if (++idle == 2)
            throw std::runtime_error("lost");
    };
    const auto run = RunIndexSearch(engine, W("мир труд"));
    EXPECT_EQ(Refs(run.Hits), (Strings{"a.htm", "c.htm"})) << "«мирный» on line 2 was never compared";
    // The exception is turned into one general warning instead of leaving the search.
    EXPECT_EQ(messages.Warnings, (Strings{W("Неизвестная ошибка в модуле поиска")}));
}

TEST_F(SearchIndex, progressBar_stepsEvery50000BytesOverAllWords) {
    // 120,000 bytes of keyword index and two words: a maximum of 240,000 div 50,000 = 4.
    Strings lines = {W("мир\t:1")};
    std::string bytes = CrLfLines(lines);
    // Each filler line is 97 letters plus TAB, colon, digit, CR and LF; the last line is padded
    // with y so the file is exactly 120,000 bytes.
    const std::string filler = std::string(97, 'z') + "\t:1\r\n"; // 102 bytes
    while (bytes.size() + filler.size() <= 120000)
        bytes += filler;
    bytes += std::string(120000 - bytes.size() - 5, 'y') + "\t:1\r\n";
    ASSERT_EQ(bytes.size(), 120000u);
    folder.WriteKeywords(bytes);
    TRecordingProgress progress;
    core::TMakeFind engine(folder);
    engine.Progress = &progress;
    RunIndexSearch(engine, W("мир труд"));
    // Positions count whole 50,000-byte steps of the bytes read over both scans: 240,000 bytes
    // reach step 4, and the remaining 40,000 make no further step.
    EXPECT_EQ(progress.Events, (Strings{"max 4", "pos 0", "show", "pos 1", "pos 2", "pos 3", "pos 4", "hide"}));
}

TEST_F(SearchIndex, severalPairs_searchEachInTurnUnderTheAllSectionsProgress) {
    // The second pair lists text 2 for «мир», which is y.htm in its own file index; hits of each
    // pair are appended in pair order.
    folder.Write("Other/QM_keywords.idx", CrLfLines({W("мир\t:2")}));
    folder.Write("Other/QM_files.idx", CrLfLines({"x.htm#:#X", "y.htm#:#Y"}));
    const auto pair = core::CollectionIndexPair(folder);
    const Strings pairs = {pair[0], pair[1], std::string("Other\\QM_keywords.idx"), std::string("Other\\QM_files.idx")};
    TRecordingProgress pairProgress;
    core::TMakeFind engine(folder);
    engine.PairProgress = &pairProgress;
    const auto run = RunIndexSearch(engine, W("мир"), core::kAnyWord, true, false, pairs);
    EXPECT_TRUE(run.Result);
    EXPECT_EQ(Refs(run.Hits), (Strings{"a.htm", "g.htm", "y.htm"}));
    // The pair bar gets a caption and the pair count as maximum, then steps once per finished
    // pair.
    EXPECT_EQ(pairProgress.Events, (Strings{"caption " + W("Идет поиск по всем разделам..."), "max 2", "pos 0", "show",
                                            "pos 1", "pos 2", "hide"}));

    // Three paths are one pair: no progress window, and the odd path is ignored.
    TRecordingProgress single;
    core::TMakeFind second(folder);
    second.PairProgress = &single;
    const auto one = RunIndexSearch(second, W("мир"), core::kAnyWord, true, false, {pairs[0], pairs[1], pairs[2]});
    EXPECT_EQ(Refs(one.Hits), (Strings{"a.htm", "g.htm"}));
    EXPECT_EQ(single.Events, (Strings{"hide"}));
}

TEST_F(SearchIndex, secondPairAfterAFailedOne_stillRuns) {
    folder.Write("Other/QM_keywords.idx", CrLfLines({W("мир\t:1")}));
    folder.Write("Other/QM_files.idx", CrLfLines({"x.htm#:#X"}));
    const Strings pairs = {std::string("Missing\\QM_keywords.idx"), std::string("Missing\\QM_files.idx"),
                           std::string("Other\\QM_keywords.idx"), std::string("Other\\QM_files.idx")};
    core::TMakeFind engine(folder);
    // The first pair's files are not on the disk; the search goes on to the second pair, whose
    // text 1 is x.htm, found here as a part match.
    const auto run = RunIndexSearch(engine, W("мир"), core::kAnyWord, false, false, pairs);
    EXPECT_EQ(Refs(run.Hits), (Strings{"x.htm"}));
}

TEST_F(SearchIndex, indexInTheArchive_winsOverTheDiskAndIsKeptForLaterSearches) {
    core::TArchiveWriter writer;
    // The archive pair lists only text 2 for «мир», so finding b.htm rather than a.htm and g.htm
    // shows the archive was read instead of the disk files.
    writer.AddFile("Works\\QM_keywords.idx", CrLfLines({W("мир\t:2")}));
    writer.AddFile("Works\\QM_files.idx", CrLfLines(kFileLines));
    writer.Write(folder.Path() / "QM_bin.dat");
    folder.OpenArchive("QM_bin.dat");
    EXPECT_EQ(Refs(RunIndexSearch(folder, W("мир"), core::kAnyWord, true).Hits), (Strings{"b.htm"}));
    // Two opens of the same path through the folder's TIndexCache must return the same object.
    const auto first = folder.State<core::TIndexCache>().Open(folder, core::CollectionIndexPair(folder)[0]);
    const auto again = folder.State<core::TIndexCache>().Open(folder, core::CollectionIndexPair(folder)[0]);
    EXPECT_EQ(first.get(), again.get()) << "the member is inflated once";
    EXPECT_EQ(RunIndexSearch(folder, W("мир"), core::kAnyWord, true).Hits.size(), 1u);
}

TEST_F(SearchIndex, diskIndexChangedBetweenSearches_isReadAgain) {
    EXPECT_EQ(Refs(RunIndexSearch(folder, W("мир"), core::kAnyWord, true).Hits), (Strings{"a.htm", "g.htm"}));
    // The rewritten keyword index lists 5 and 6; the second search must see it rather than reuse
    // the first read.
    folder.WriteKeywords(CrLfLines({W("мир\t:5:6")}));
    EXPECT_EQ(Refs(RunIndexSearch(folder, W("мир"), core::kAnyWord, true).Hits), (Strings{"e.htm", "f.htm"}));
}

TEST_F(SearchIndex, searchStartedFromOnIdle_doesNotDisturbTheRunningOne) {
    core::TMakeFind outer(folder);
    Strings innerRefs;
    bool nested = false;
    outer.OnIdle = [&] {
        // The flag limits the inner search to the first idle call of the outer one.
        if (nested)
            return;
        nested = true;
        innerRefs = Refs(RunIndexSearch(folder, W("северо западный"), core::kAllWords, true).Hits);
    };
    const auto run = RunIndexSearch(outer, W("мир труд"), core::kAnyWord, true);
    // The outer result matches an undisturbed «мир труд» search, and the inner AND search gets
    // text 4.
    EXPECT_EQ(Refs(run.Hits), (Strings{"a.htm", "c.htm", "g.htm"}));
    EXPECT_EQ(innerRefs, (Strings{"d.htm"}));
}

TEST_F(SearchIndex, resultsAreAppended_toWhatTheListsHeld) {
    Strings refs = {"old"}, titles = {"Old"};
    core::TMakeFind engine(folder);
    // SearchIndex appends to the lists it is given and keeps what they held; «1812» lists text 6.
    EXPECT_TRUE(
        engine.SearchIndex(core::CollectionIndexPair(folder), W("1812"), refs, titles, core::kAnyWord, true, false));
    EXPECT_EQ(refs, (Strings{"old", "f.htm"}));
    EXPECT_EQ(titles, (Strings{"Old", W("Дзета")}));
}

// --- Contents ---

core::TContentsEntries SampleEntries() {
    // Each line is a path, a semicolon and a caption; a leading TAB marks a child whose path
    // carries =anchor, and only the first semicolon splits, so «; причины» stays in the caption.
    return core::BuildContentsEntries({W("Works\\ogl.htm;Оглавление раздела"), W("Works\\hist01.htm;История"),
                                       W("\tWorks\\hist01.htm=0;Реформы Петра I"),
                                       W("\tWorks\\hist02.htm=350;Отмена крепостного права; причины"),
                                       W("Works\\x.htm;И в"), W("Works\\lit.htm;Литература и мир")});
}

struct ContentsCase {
    const char *name;
    std::string query;
    int mode;
    bool wholeWord;
    Strings refs;
};

TEST(SearchContents, queryCases_matchCaptionWordsInTreeOrder) {
    // References read index=, the 0-based position of the entry, the path and the anchor when
    // given; in «И в мир» the two short words are not sought, so «мир» matches inside «Литература
    // и мир» and never the caption «И в».
    const ContentsCase cases[] = {
        {"a part of a caption word", W("реформ"), core::kAnyWord, false, {"index=2=Works\\hist01.htm=0"}},
        {"OR over captions",
         W("петра отмена"),
         core::kAnyWord,
         true,
         {"index=2=Works\\hist01.htm=0", "index=3=Works\\hist02.htm=350"}},
        {"AND needs every word in one caption",
         W("отмена причины"),
         core::kAllWords,
         true,
         {"index=3=Works\\hist02.htm=350"}},
        {"AND across two captions finds nothing", W("петра отмена"), core::kAllWords, true, {}},
        {"a caption of short words never matches", W("И в мир"), core::kAnyWord, false, {"index=5=Works\\lit.htm"}},
    };
    const auto entries = SampleEntries();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Strings refs, titles;
        core::TCollection collection;
        // The engine is built on an empty collection; the contents search takes its entries as an
        // argument.
        core::TMakeFind engine(collection);
        EXPECT_EQ(engine.SearchContents(entries, c.query, refs, titles, c.mode, c.wholeWord, false), !c.refs.empty());
        EXPECT_EQ(refs, c.refs);
        ASSERT_EQ(titles.size(), refs.size());
    }
}

TEST(SearchContents, hit_isTitledByTheCaption) {
    Strings refs, titles;
    core::TCollection collection;
    core::TMakeFind engine(collection);
    engine.SearchContents(SampleEntries(), W("причины"), refs, titles, core::kAnyWord, false, false);
    EXPECT_EQ(titles, (Strings{W("Отмена крепостного права; причины")}));
}

TEST(SearchContents, shortQuery_raisesIsNoGoodWords) {
    Strings refs, titles;
    core::TCollection collection;
    core::TMakeFind engine(collection);
    TRecordingProgress progress;
    engine.Progress = &progress;
    EXPECT_THROW(engine.SearchContents(SampleEntries(), W("и в"), refs, titles, core::kAnyWord, false, false),
                 core::IsNoGoodWords);
    // The words are rejected before the progress bar is set up.
    EXPECT_TRUE(progress.Events.empty());
}

TEST(SearchContents, neitherIdlesNorStops_andStepsTheBarEveryHundredEntries) {
    core::TContentsEntries entries;
    for (int i = 0; i < 250; ++i)
        core::AddContentsLine(entries, "Works\\t" + std::to_string(i) + ".htm;" + W("Глава ") + std::to_string(i));
    int idle = 0;
    TRecordingProgress progress;
    core::TCollection collection;
    core::TMakeFind engine(collection);
    engine.OnIdle = [&] { ++idle; };
    // Both hooks are set to show they are ignored: all 250 entries are searched and OnIdle is
    // never called.
    engine.StopRequested = true;
    engine.Progress = &progress;
    Strings refs, titles;
    EXPECT_TRUE(engine.SearchContents(entries, W("глава"), refs, titles, core::kAnyWord, false, false));
    EXPECT_EQ(refs.size(), 250u);
    EXPECT_EQ(idle, 0);
    // The maximum is 250 div 100 = 2, and the bar moves at the 100th and 200th entries.
    EXPECT_EQ(progress.Events, (Strings{"max 2", "pos 0", "show", "pos 1", "pos 2", "hide"}));
}

TEST(SearchContents, emptySection_findsNothing) {
    Strings refs, titles;
    core::TCollection collection;
    core::TMakeFind engine(collection);
    TRecordingProgress progress;
    engine.Progress = &progress;
    EXPECT_FALSE(engine.SearchContents({}, W("глава"), refs, titles, core::kAnyWord, false, false));
    // With no entries the bar still goes through setup and hide, with a maximum of 0, and the
    // result is false.
    EXPECT_EQ(progress.Events, (Strings{"max 0", "pos 0", "show", "hide"}));
}

} // namespace
