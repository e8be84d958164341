// The index search with a clock: the same hits as the line-by-line search, the interface served at
// bounded intervals instead of per line, progress while the scan runs, and a stop that ends the
// search at the next step, also while a large index is still being inflated.
#include "search_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/search/make_find.h"
#include "core/search/word_split.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using searchtest::CrLfLines;
using searchtest::RunIndexSearch;
using searchtest::TRecordingProgress;
using searchtest::TSearchFolder;
using testutil::W;
using Strings = std::vector<std::string>;

// A keyword index of many lines built from a few stems, with number lists into `texts` texts.
struct TBigIndex {
    std::string Keywords;
    std::string Files;
    size_t Lines = 0;
};

// Appends random lines until Keywords reaches targetBytes, so the last line may run past it. A
// fixed seed makes the same index on every run. A line is a stem, an ending and a number below
// 997, then a tab and 1 to 12 references to texts 1..texts. For example "word" + "s" + 42 with
// references 7 and 3 gives "words42\t:7:3\r\n".
TBigIndex MakeBigIndex(size_t targetBytes, int texts, unsigned seed) {
    const Strings stems = {W("город"),    W("мир"), W("труд"), W("реформ"), W("истор"), W("войн"),
                           W("пригород"), "word",   W("Мир"),  W("ёлк"),    W("ЁЖ")};
    const Strings endings = {"", W("а"), W("ы"), W("ой"), W("ами"), W("ский"), W("ение"), "s", W("ё")};
    std::mt19937 rng(seed);
    // pick runs up to 1 << 20 and is then reduced modulo each list's size. The same draw also
    // feeds the number suffix through % 997.
    std::uniform_int_distribution<int> pick(0, 1 << 20), text(1, texts), count(1, 12);
    TBigIndex index;
    while (index.Keywords.size() < targetBytes) {
        std::string line = stems[static_cast<size_t>(pick(rng)) % stems.size()] +
                           endings[static_cast<size_t>(pick(rng)) % endings.size()] + std::to_string(pick(rng) % 997);
        line += '\t';
        for (int n = count(rng); n > 0; --n)
            line += ':' + std::to_string(text(rng));
        index.Keywords += line + "\r\n";
        ++index.Lines;
    }
    // One file-index line per text, such as "t5.htm#:#T5" for text 5, so every reference in the
    // keyword lines has a line here.
    for (int i = 1; i <= texts; ++i)
        index.Files += "t" + std::to_string(i) + ".htm#:#T" + std::to_string(i) + "\r\n";
    return index;
}

// One search as RunIndexSearch takes it: query text, mode, whole word, match case.
struct TQuery {
    std::string Text;
    int Mode;
    bool WholeWord;
    bool MatchCase;
};

// The queries cover OR and AND, match case with capitals, and a whole word made of stem, ending
// and number. They also cover a Latin word, ё and Ё, and words that no stem builds. The last one
// checks that a search with no hits paces the same way.
const TQuery kQueries[] = {
    {W("город мир"), core::kAnyWord, false, false},
    {W("город мир"), core::kAllWords, false, false},
    {W("ГОРОД"), core::kAnyWord, false, true},
    {W("мира317"), core::kAnyWord, true, false},
    {W("реформ истор войн"), core::kAllWords, false, false},
    {"word", core::kAnyWord, false, false},
    {W("ёлк ЁЖ"), core::kAnyWord, false, false},
    {W("нет такого"), core::kAnyWord, false, false},
};

// A clock that moves on by `step` milliseconds every time it is read.
struct TStepClock {
    int64_t Now = 0;
    int64_t Step = 1;
    // Each read adds Step before returning, so with Step 1 the n-th read returns n. The lambda
    // captures this, so the TStepClock must outlive every search that uses IdleClock.
    std::function<int64_t()> Fn() {
        return [this] { return Now += Step; };
    }
};

TEST(SearchPaced, sameHitsAsTheLineByLineSearch_withIdleCallsFarFewerThanLines) {
    // Runs every query twice over one shared 3 MiB index (3 << 20 = 3,145,728 bytes at least) with
    // 3000 texts. The first engine has no clock and serves the interface per line. The second has
    // the step clock and the engine's own default interval, since IdleIntervalMs is left unset.
    const TBigIndex big = MakeBigIndex(3 << 20, 3000, 1);
    TSearchFolder folder;
    folder.WriteKeywords(big.Keywords);
    folder.WriteFiles(big.Files);
    for (const TQuery &q : kQueries) {
        SCOPED_TRACE(core::Cp1251ToUtf8(q.Text));
        core::TMakeFind exact(folder);
        int exactIdle = 0;
        exact.OnIdle = [&] { ++exactIdle; };
        // Without IdleClock this run gives the per-line count of OnIdle calls that the paced run
        // is measured against.
        const auto want = RunIndexSearch(exact, q.Text, q.Mode, q.WholeWord, q.MatchCase);

        core::TMakeFind paced(folder);
        TStepClock clock;
        int idle = 0;
        paced.OnIdle = [&] { ++idle; };
        paced.IdleClock = clock.Fn();
        const auto got = RunIndexSearch(paced, q.Text, q.Mode, q.WholeWord, q.MatchCase);
        EXPECT_EQ(got.Hits, want.Hits);
        EXPECT_EQ(got.Result, want.Result);
        EXPECT_GT(exactIdle, static_cast<int>(big.Lines));
        // The paced engine must call OnIdle less than a fiftieth as often as the per-line engine,
        // while its hits and result stay equal.
        EXPECT_LT(idle * 50, exactIdle) << "the interface is served per step of the clock, not per line";
    }
}

TEST(SearchPaced, progressMovesWhileTheScanRuns_andEndsAtItsMaximum) {
    // This index is at least 2 MiB. The expected maximum below follows from its byte size alone.
    const TBigIndex big = MakeBigIndex(2 << 20, 500, 2);
    TSearchFolder folder;
    folder.WriteKeywords(big.Keywords);
    folder.WriteFiles(big.Files);
    core::TMakeFind engine(folder);
    TStepClock clock;
    TRecordingProgress progress;
    std::vector<size_t> eventsAtIdle;
    engine.OnIdle = [&] { eventsAtIdle.push_back(progress.Events.size()); };
    engine.IdleClock = clock.Fn();
    // Each clock read moves 1 ms, so with a 1 ms interval the interval has passed by the next
    // read. The scan then serves the interface and moves the bar at every step.
    engine.IdleIntervalMs = 1;
    engine.Progress = &progress;
    RunIndexSearch(engine, W("город труд"));
    // The maximum is 2 * bytes / 50000 with integer division. For the smallest possible index of
    // 2,097,152 bytes this gives 4,194,304 / 50000 = 83.
    const std::string max = "max " + std::to_string(2 * big.Keywords.size() / 50000);
    ASSERT_GE(progress.Events.size(), 4u);
    EXPECT_EQ(progress.Events[0], max);
    EXPECT_EQ(progress.Events[1], "pos 0");
    EXPECT_EQ(progress.Events[2], "show");
    int last = 0, positions = 0;
    // Only "pos N" events are checked. They must never go back, and the last one must equal the
    // maximum.
    for (const std::string &e : progress.Events)
        if (e.rfind("pos ", 0) == 0) {
            const int p = std::stoi(e.substr(4));
            EXPECT_GE(p, last);
            last = p;
            ++positions;
        }
    EXPECT_EQ("max " + std::to_string(last), max);
    EXPECT_GE(positions, 8) << "a position for every step of the scan";
    ASSERT_FALSE(eventsAtIdle.empty());
    // The first OnIdle must see fewer events than all but the last. This means at least one
    // position was shown before the search ended.
    EXPECT_LT(eventsAtIdle.front(), progress.Events.size() - 1) << "the interface saw the bar move before the end";
    EXPECT_EQ(progress.Events.back(), "hide");
}

TEST(SearchPaced, stopDuringTheScan_endsItAtTheNextStepWithoutHits) {
    const TBigIndex big = MakeBigIndex(3 << 20, 500, 3);
    TSearchFolder folder;
    folder.WriteKeywords(big.Keywords);
    folder.WriteFiles(big.Files);
    core::TMakeFind engine(folder);
    TStepClock clock;
    TRecordingProgress progress;
    int idle = 0, progressAtStop = -1;
    engine.IdleClock = clock.Fn();
    engine.IdleIntervalMs = 1;
    engine.Progress = &progress;
    engine.OnIdle = [&] {
        // Only the third call asks to stop. The number of events at that moment is recorded, so
        // the events that follow can be counted.
        if (++idle == 3) {
            engine.StopRequested = true;
            progressAtStop = static_cast<int>(progress.Events.size());
        }
    };
    const auto run = RunIndexSearch(engine, W("город мир"));
    EXPECT_TRUE(run.Hits.empty());
    EXPECT_FALSE(run.Result);
    EXPECT_EQ(idle, 3) << "nothing more after the stop";
    // Exactly one progress event may follow the stop request.
    EXPECT_EQ(static_cast<int>(progress.Events.size()), progressAtStop + 1) << "only the bar's hiding follows";
}

TEST(SearchPaced, stopWhileALargeIndexIsInflated_endsTheReadingAndCachesNothing) {
    // At 6 MiB the index is large enough that inflating it from the archive takes several steps.
    const TBigIndex big = MakeBigIndex(6 << 20, 500, 4);
    TSearchFolder folder;
    core::TArchiveWriter writer;
    // Both indexes go into QM_bin.dat under the collection's folder and code. Once the archive is
    // open, the engine reads them from there instead of from loose files.
    writer.AddFile("Works\\QM_keywords.idx", big.Keywords);
    writer.AddFile("Works\\QM_files.idx", big.Files);
    writer.Write(folder.Path() / "QM_bin.dat");
    folder.OpenArchive("QM_bin.dat");

    core::TMakeFind engine(folder);
    TStepClock clock;
    int idle = 0;
    engine.IdleClock = clock.Fn();
    engine.IdleIntervalMs = 1;
    // Every call asks to stop. Because only one call is made, the stop is checked during the first
    // step of the inflation, before any scan.
    engine.OnIdle = [&] {
        ++idle;
        engine.StopRequested = true;
    };
    const auto run = RunIndexSearch(engine, W("город"));
    EXPECT_TRUE(run.Hits.empty());
    EXPECT_EQ(idle, 1) << "the first step of the inflation asked, and the answer ended it";

    // The next search reads the index anew and finds what the line-by-line search finds.
    core::TMakeFind again(folder);
    // This reuses the same clock object. Its Now has already moved on, so the values it returns
    // keep rising.
    again.IdleClock = clock.Fn();
    const auto paced = RunIndexSearch(again, W("город"));
    core::TMakeFind exact(folder);
    // A clockless engine gives the reference hits. A partly inflated index left over from the
    // stopped read would make this search differ or come up empty.
    EXPECT_EQ(paced.Hits, RunIndexSearch(exact, W("город")).Hits);
    EXPECT_FALSE(paced.Hits.empty());
}

TEST(SearchPaced, filePhaseServesTheInterfaceByTheClockToo) {
    TSearchFolder folder;
    std::string files;
    // The keyword below points at texts 1 and 20000. The file phase must therefore read all 20,000
    // file lines to reach the last text.
    for (int i = 1; i <= 20000; ++i)
        files += "t" + std::to_string(i) + ".htm#:#T\r\n";
    folder.WriteFiles(files);
    folder.WriteKeywords(CrLfLines({W("мир\t:1:20000")}));
    core::TMakeFind engine(folder);
    TStepClock clock;
    int idle = 0;
    engine.IdleClock = clock.Fn();
    // With a 1000 ms interval and 1 ms per read, about 20 calls are expected. The bounds 10 and 25
    // allow for clock reads outside the per-line scan.
    engine.IdleIntervalMs = 1000;
    engine.OnIdle = [&] { ++idle; };
    const auto run = RunIndexSearch(engine, W("мир"));
    EXPECT_EQ(run.Hits.size(), 2u);
    EXPECT_GE(idle, 10);
    EXPECT_LE(idle, 25) << "20,000 lines at one millisecond each, one call per second";
}

} // namespace
