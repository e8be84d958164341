// Any bytes as a collection's keyword index, file index and query (three parts, see fuzz_util.h;
// the first byte holds the options): the search finds what the plain reading of the two formats
// finds, line by line with the stream's line reader and a word comparison of its own, and it finds
// the same whether the interface is served per line or by the clock, over one pair or two. A
// stopped search finds no more than a whole one, and the progress bars stay within their range.
#include "fuzz_util.h"

#include "core/archive/compr_stream.h"
#include "core/collection/collection.h"
#include "core/common/message_sink.h"
#include "core/layout/layout_fields.h"
#include "core/search/index_cache.h"
#include "core/search/make_find.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using THits = std::vector<std::pair<std::string, std::string>>;

// What one search yields. It is compared whole through the defaulted ==, so the plain reading and
// the engine must agree on the order of the hits, on repeats, and on both flags.
struct TOutcome {
    THits Hits;
    bool Found = false;
    bool NoGoodWords = false;

    bool operator==(const TOutcome &) const = default;
};

// Mode is core::kAllWords or core::kAnyWord, taken from bit 0 of the first input byte. WholeWord
// and MatchCase come from bits 1 and 2.
struct TOptions {
    int Mode;
    bool WholeWord;
    bool MatchCase;
};

// --- The formats read the plain way ---

std::vector<std::string> StreamLines(std::string_view bytes) {
    // The bytes are written, then the stream is rewound to 0, so the line reader starts at the
    // first byte it was given.
    core::TMemoryStream stream;
    stream.Write(bytes.data(), bytes.size());
    stream.Seek(0);
    std::vector<std::string> lines;
    std::string line;
    while (core::ReadStreamLine(stream, line))
        lines.push_back(line);
    return lines;
}

// A keyword line as the plain reading cuts it: the bytes before the first ':' less one separator
// byte, and the number list from that ':' on.
struct TKeywordLine {
    std::string Keyword;
    std::string Upper;
    std::string Numbers;
};

// Lines with no ':' are dropped. Example: "abc\t:1:2" has its colon at 4, so Keyword is "abc" and
// Numbers is ":1:2". A line that starts with ':' gives an empty keyword.
std::vector<TKeywordLine> KeywordLines(std::string_view bytes) {
    std::vector<TKeywordLine> out;
    for (const std::string &line : StreamLines(bytes)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue; // no keyword: never matches
        TKeywordLine k;
        k.Keyword = colon >= 1 ? line.substr(0, colon - 1) : std::string();
        // The keyword is upper-cased once per line, so a case-free comparison only has to
        // upper-case the query word.
        k.Upper = core::Cp1251UpperCase(k.Keyword);
        k.Numbers = line.substr(colon);
        out.push_back(std::move(k));
    }
    return out;
}

// Unless matchCase is set, word arrives already upper-cased and is compared with Upper. Whole word
// means equality; otherwise any substring counts, so "OR" matches "WORD".
bool WordMatches(const std::string &word, const TKeywordLine &line, bool wholeWord, bool matchCase) {
    const std::string &candidate = matchCase ? line.Keyword : line.Upper;
    return wholeWord ? word == candidate : candidate.find(word) != std::string::npos;
}

// Thrown by FilePhase at a number that does not convert. PlainSearch catches it and keeps the hits
// gathered up to that point.
struct TAbandon {};

// The keyword phase: the phase result and the numbers joined with ':'.
std::pair<bool, std::string> KeywordPhase(const std::vector<TKeywordLine> &lines, const std::vector<std::string> &words,
                                          const TOptions &o) {
    // Text numbers kept as strings, in the order they first appear.
    std::vector<std::string> set;
    bool result = false;
    for (const std::string &queryWord : words) {
        const std::string word = o.MatchCase ? queryWord : core::Cp1251UpperCase(queryWord);
        std::string collected;
        bool hit = false;
        for (const TKeywordLine &line : lines) {
            if (WordMatches(word, line, o.WholeWord, o.MatchCase)) {
                hit = true;
                collected += line.Numbers;
            }
        }
        // In all-words mode, one word with no matching line fails the whole phase, even after
        // earlier words hit. In any-word mode the word is simply skipped.
        if (!hit) {
            if (o.Mode == core::kAllWords)
                return {false, {}};
            continue;
        }
        const std::vector<std::string> numbers = core::SplitBy(":", collected);
        // The first word that hits seeds the set as it stands, order and repeats included.
        if (set.empty()) {
            set = numbers;
        } else if (o.Mode == core::kAllWords) {
            const std::unordered_set<std::string> present(set.begin(), set.end());
            std::vector<std::string> kept;
            for (const std::string &n : numbers)
                if (present.count(n))
                    kept.push_back(n);
            set = std::move(kept);
            if (set.empty())
                return {result, {}};
        } else {
            // The union appends only numbers not yet present, so each number keeps the place where
            // it first appeared.
            std::unordered_set<std::string> present(set.begin(), set.end());
            for (const std::string &n : numbers)
                if (present.insert(n).second)
                    set.push_back(n);
        }
        result = true;
    }
    std::string joined;
    for (size_t i = 0; i < set.size(); ++i)
        joined += (i ? ":" : "") + set[i];
    return {result, joined};
}

// The file phase; throws TAbandon at a number that does not convert.
void FilePhase(const std::vector<std::string> &lines, const std::string &joined, THits &hits) {
    const std::vector<std::string> numbers = core::SplitBy(":", joined);
    for (size_t k = 1; k <= lines.size(); ++k) {
        bool hit = false;
        for (const std::string &n : numbers) {
            const auto value = core::ParseInt32(n);
            if (!value)
                throw TAbandon{};
            if (*value >= 0 && static_cast<size_t>(*value) == k) {
                hit = true;
                break;
            }
        }
        if (!hit)
            continue;
        // A file line is "reference#:#title". A line without the separator serves as both
        // reference and title.
        const std::vector<std::string> pieces = core::SplitBy("#:#", lines[k - 1]);
        if (!pieces.empty())
            hits.emplace_back(pieces[0], pieces.size() > 1 ? pieces[1] : pieces[0]);
    }
}

// When SplitWords throws, the search ends with no hits. Each pair repeats the file phase into the
// same Hits, so two pairs give every hit twice.
TOutcome PlainSearch(std::string_view keywords, std::string_view files, std::string_view query, const TOptions &o,
                     int pairs) {
    TOutcome out;
    std::vector<std::string> words;
    try {
        words = core::SplitWords(query, true);
    } catch (const core::IsNoGoodWords &) {
        out.NoGoodWords = true;
        return out;
    }
    const auto [result, joined] = KeywordPhase(KeywordLines(keywords), words, o);
    const std::vector<std::string> fileLines = StreamLines(files);
    // The file phase runs only when the keyword phase succeeded.
    for (int p = 0; p < pairs && result; ++p) {
        try {
            FilePhase(fileLines, joined, out.Hits);
            out.Found = out.Found || !out.Hits.empty();
        } catch (const TAbandon &) {
        }
    }
    return out;
}

// --- The engine ---

class TCheckedProgress : public core::TProgressSink {
public:
    // Remembers the range that later positions are checked against.
    void SetMaximum(int maximum) override {
        QM_FUZZ_CHECK(maximum >= 0);
        m_maximum = maximum;
    }
    // Each position must lie between 0 and the last maximum set.
    void SetPosition(int position) override { QM_FUZZ_CHECK(position >= 0 && position <= m_maximum); }
    void SetVisible(bool) override {}

private:
    int m_maximum = 0;
};

// The index files are written just before each search, so any message at all fails the run.
class TNoMessages : public core::TMessageSink {
public:
    void Message(core::TMessageKind, const std::string &) override {
        qm_fuzz::Fail("no message about files that read well", __FILE__, __LINE__);
    }
};

// With None, no progress sink or idle hook is installed. PerLine installs the idle hook; Clock
// adds a fake clock as well.
enum class TPace { None, PerLine, Clock };

TOutcome EngineSearch(core::TCollection &c, std::string_view query, const TOptions &o, TPace pace, int pairs,
                      long stopAt) {
    // Cleared before every search, so nothing read by an earlier call carries over into this one.
    c.State<core::TIndexCache>().Clear();
    core::TMakeFind find(c);
    TCheckedProgress progress, pairProgress;
    TNoMessages messages;
    find.Messages = &messages;
    long idles = 0;
    int64_t now = 0;
    if (pace != TPace::None) {
        find.Progress = &progress;
        find.PairProgress = &pairProgress;
        // Counts idle calls and requests a stop at call number stopAt. A stopAt of 0 is never
        // reached, because the count starts at 1.
        find.OnIdle = [&] {
            if (++idles == stopAt)
                find.StopRequested = true;
        };
    }
    if (pace == TPace::Clock) {
        // Each read of the clock moves it on by 7, so the interval of 20 passes after a few reads
        // without any real time going by.
        find.IdleClock = [&now] { return now += 7; };
        find.IdleIntervalMs = 20;
    }
    std::vector<std::string> indexPairs;
    // The collection's pair is listed once per pair, so pairs = 2 searches the same two files
    // twice, as PlainSearch repeats them.
    for (int p = 0; p < pairs; ++p)
        for (const std::string &path : core::CollectionIndexPair(c))
            indexPairs.push_back(path);
    TOutcome out;
    std::vector<std::string> refs, titles;
    try {
        out.Found = find.SearchIndex(indexPairs, query, refs, titles, o.Mode, o.WholeWord, o.MatchCase);
    } catch (const core::IsNoGoodWords &) {
        out.NoGoodWords = true;
    }
    // References and titles are parallel lists, zipped into the hits.
    QM_FUZZ_CHECK(refs.size() == titles.size());
    for (size_t i = 0; i < refs.size(); ++i)
        out.Hits.emplace_back(refs[i], titles[i]);
    return out;
}

// Built once and never destroyed. With the code "XX", its index files are the XX_keywords.idx and
// XX_files.idx that each input rewrites.
core::TCollection &Collection() {
    static core::TCollection *c = [] {
        auto *collection = new core::TCollection;
        collection->ProgramFolder = qm_fuzz::ScratchFolder() / "index";
        collection->CollectionFolder = "Works\\";
        collection->CollectionCode = "XX";
        std::filesystem::create_directories(collection->ProgramFolder / "Works");
        return collection;
    }();
    return *c;
}

// Each hit of part must occur in whole. Repeats are not counted.
bool Within(const THits &part, const THits &whole) {
    return std::all_of(part.begin(), part.end(),
                       [&](const auto &hit) { return std::find(whole.begin(), whole.end(), hit) != whole.end(); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // Bits 0 to 2 of the first byte fill TOptions, bit 3 picks the pace of the two-pair run, and
    // the high four bits set where a stopped run stops.
    const uint8_t options = data[0];
    const std::vector<std::string_view> parts =
        qm_fuzz::SplitParts(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1), 3);
    // The plain reading compares every query word with every line; a query is a few words.
    const std::string_view query = parts[2].substr(0, 200);
    const TOptions o{options & 1 ? core::kAllWords : core::kAnyWord, (options & 2) != 0, (options & 4) != 0};

    core::TCollection &c = Collection();
    // Both files are rewritten before any search, so every engine run reads this input.
    qm_fuzz::WriteFile(c.ProgramFolder / "Works" / "XX_keywords.idx", parts[0]);
    qm_fuzz::WriteFile(c.ProgramFolder / "Works" / "XX_files.idx", parts[1]);

    // The plain reading over one pair is the answer that all three paces must match exactly.
    const TOutcome expected = PlainSearch(parts[0], parts[1], query, o, 1);
    QM_FUZZ_CHECK(EngineSearch(c, query, o, TPace::None, 1, 0) == expected);
    QM_FUZZ_CHECK(EngineSearch(c, query, o, TPace::PerLine, 1, 0) == expected);
    QM_FUZZ_CHECK(EngineSearch(c, query, o, TPace::Clock, 1, 0) == expected);
    // Two pairs must give the plain reading repeated over two pairs, under either pace.
    QM_FUZZ_CHECK(EngineSearch(c, query, o, options & 8 ? TPace::Clock : TPace::PerLine, 2, 0) ==
                  PlainSearch(parts[0], parts[1], query, o, 2));

    // Stopped after some turns of the interface.
    const long stopAt = 1 + (options >> 4) * 3;
    // stopAt runs from 1 to 46. Options 0x30, for example, give 1 + 3·3 = 10 idle calls.
    for (const TPace pace : {TPace::PerLine, TPace::Clock}) {
        // A stopped search may return fewer hits, but only ones the full search finds. The
        // no-good-words case must not depend on the stop.
        const TOutcome stopped = EngineSearch(c, query, o, pace, 1, stopAt);
        QM_FUZZ_CHECK(stopped.NoGoodWords == expected.NoGoodWords);
        QM_FUZZ_CHECK(Within(stopped.Hits, expected.Hits));
    }
    return 0;
}
