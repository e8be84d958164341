#include "core/search/make_find.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/common/messages.h"
#include "core/layout/layout_fields.h"
#include "core/search/index_cache.h"
#include "core/search/stem_table.h"
#include "core/search/word_forms.h"
#include "core/search/word_matcher.h"
#include "core/search/word_split.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

namespace core {
namespace {

constexpr uint64_t kProgressStep = 50000; // bytes of keyword index per step of the bar

// Leaves the current pair; what it appended so far stays.
struct TAbandonPair {};

int ClampInt(uint64_t value) {
    return value > uint64_t(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// The lines of an index as ReadStreamLine reads them: a line ends at CR, LF bytes are dropped. A line
// is a view into the bytes unless an LF stands inside it; then it is copied without its LFs.
class TLineCursor {
public:
    explicit TLineCursor(std::string_view bytes) : m_data(bytes.data()), m_size(bytes.size()) {}

    bool Next(std::string_view &line, std::string &copy) {
        if (m_pos >= m_size)
            return false;
        size_t start = m_pos;
        while (start < m_size && m_data[start] == '\n')
            ++start;
        const auto *cr = static_cast<const char *>(std::memchr(m_data + start, '\r', m_size - start));
        const size_t end = cr ? static_cast<size_t>(cr - m_data) : m_size;
        m_pos = cr ? end + 1 : m_size;
        if (!std::memchr(m_data + start, '\n', end - start)) {
            line = std::string_view(m_data + start, end - start);
            return true;
        }
        copy.clear();
        for (size_t i = start; i < end; ++i)
            if (m_data[i] != '\n')
                copy += m_data[i];
        line = copy;
        return true;
    }

    // The stream position after the last line read.
    size_t Position() const { return m_pos; }

private:
    const char *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Which of a list of strings are present: open addressing over indexes into that list, so the
// table is a flat array whose memory is kept from search to search.
class TViewIndex {
public:
    void Reset(const std::vector<std::string_view> *items, size_t expected) {
        m_items = items;
        m_count = 0;
        size_t capacity = 64;
        while (capacity < expected * 2)
            capacity *= 2;
        m_table.assign(capacity, 0);
    }

    bool Contains(std::string_view value) const { return m_table[Find(value)] != 0; }

    // Adds (*items)[index] unless an equal string is present.
    void Add(size_t index) {
        if ((m_count + 1) * 2 > m_table.size())
            Grow();
        const size_t at = Find((*m_items)[index]);
        if (m_table[at] != 0)
            return;
        m_table[at] = static_cast<uint32_t>(index + 1);
        ++m_count;
    }

private:
    size_t Find(std::string_view value) const {
        const size_t mask = m_table.size() - 1;
        size_t at = std::hash<std::string_view>{}(value)&mask;
        while (m_table[at] != 0 && (*m_items)[m_table[at] - 1] != value)
            at = (at + 1) & mask;
        return at;
    }

    void Grow() {
        std::vector<uint32_t> old;
        old.swap(m_table);
        m_table.assign(old.size() * 2, 0);
        for (const uint32_t entry : old)
            if (entry != 0)
                m_table[Find((*m_items)[entry - 1])] = entry;
    }

    const std::vector<std::string_view> *m_items = nullptr;
    std::vector<uint32_t> m_table;
    size_t m_count = 0;
};

// A keyword line whose keyword a query word matches: its number list is bytes [From, To).
struct TKeywordHit {
    size_t Line;
    size_t From;
    size_t To;
};

} // namespace

// Working memory of a search, handed from one engine to the next.
struct TMakeFind::TScratch {
    std::vector<std::string> collected; // per query word: the number lists of its keyword hits
    std::vector<std::string_view> pieces;
    std::vector<std::string_view> numberSet;
    std::vector<std::string_view> next;
    TViewIndex present;
    std::string joined; // the number set joined with ':'
    std::string lineCopy;
    std::vector<bool> wantedLines;              // by file index line number
    std::vector<size_t> lineEnds;               // keyword index: stream position after each line
    std::vector<std::vector<TKeywordHit>> hits; // per query word, in line order
    // For WordCounts: the keyword index of the last keyword phase and its number of query words;
    // by text number, the words that name it and the last word that counted it.
    std::shared_ptr<const TMemoryStream> keywordIndex;
    size_t words = 0;
    std::vector<uint16_t> wordCounts;
    std::vector<uint32_t> countedBy;
};

namespace {

template <typename T> struct TScopeExit {
    T action;
    ~TScopeExit() { action(); }
};
template <typename T> TScopeExit(T) -> TScopeExit<T>;

// Bit 7 of each byte of v that equals b is set; bits above the lowest one may be set falsely, so only
// the lowest set bit is to be trusted.
inline uint64_t BytesEqual(uint64_t v, uint64_t b) {
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    const uint64_t x = v ^ (b * ones);
    return (x - ones) & ~x & highs;
}

// The position of the first ':' or CR at or after start (size when none), and whether an LF stands
// before it. The keyword part of a line is short, so it is read eight bytes at a time.
inline size_t FindKeywordEnd(const char *data, size_t start, size_t size, bool &lf) {
    size_t at = start;
    while (at + 8 <= size) {
        uint64_t v;
        std::memcpy(&v, data + at, 8);
        const uint64_t stop = BytesEqual(v, ':') | BytesEqual(v, '\r');
        const uint64_t feed = BytesEqual(v, '\n');
        if (stop) {
            const int bit = std::countr_zero(stop);
            lf |= feed != 0 && std::countr_zero(feed) < bit;
            return at + static_cast<size_t>(bit / 8);
        }
        lf |= feed != 0;
        at += 8;
    }
    while (at < size && data[at] != ':' && data[at] != '\r') {
        lf |= data[at] == '\n';
        ++at;
    }
    return at;
}

// Scans the lines that start at or after `from` and before `until`; returns the position after the
// last of them. Lines are numbered on from those already scanned.
template <bool WholeWord, bool MatchCase>
size_t ScanKeywordLines(std::string_view bytes, size_t from, size_t until, const std::vector<TWordMatcher> &matchers,
                        TMakeFind::TScratch &s) {
    const char *data = bytes.data();
    const size_t size = bytes.size();
    const size_t words = matchers.size();
    size_t shortest = SIZE_MAX;
    for (const auto &m : matchers)
        shortest = std::min(shortest, m.Length());
    size_t pos = from;
    for (size_t line = s.lineEnds.size(); pos < size && pos < until; ++line) {
        size_t start = pos;
        while (start < size && data[start] == '\n')
            ++start;
        bool lf = false;
        const size_t at = FindKeywordEnd(data, start, size, lf);
        const bool colon = at < size && data[at] == ':';
        const auto *cr = colon ? static_cast<const char *>(std::memchr(data + at, '\r', size - at))
                               : (at < size ? data + at : nullptr);
        const size_t end = cr ? static_cast<size_t>(cr - data) : size;
        pos = cr ? end + 1 : size;
        s.lineEnds.push_back(pos);
        if (!colon)
            continue;

        // The keyword is the line's bytes before the first ':' less the separator byte; an LF among
        // them is no byte of the line.
        std::string_view keyword;
        if (!lf) {
            keyword = at > start ? std::string_view(data + start, at - start - 1) : std::string_view();
        } else {
            s.lineCopy.clear();
            for (size_t i = start; i < at; ++i)
                if (data[i] != '\n')
                    s.lineCopy += data[i];
            if (!s.lineCopy.empty())
                s.lineCopy.pop_back();
            keyword = s.lineCopy;
        }
        if (keyword.size() < shortest)
            continue;
        for (size_t j = 0; j < words; ++j)
            if (matchers[j].MatchesAs<WholeWord, MatchCase>(keyword))
                s.hits[j].push_back({line, at, end});
    }
    return pos;
}

// One pass over the keyword index for every query word at once: the stream position after each
// line, and for each word the lines whose keyword it matches with the span of their number list.
// The lines are the reader's: a line ends at CR, LF bytes are dropped. The pass may go in pieces:
// each call scans the lines that start before `until`.
void StartKeywordScan(size_t words, TMakeFind::TScratch &s) {
    s.lineEnds.clear();
    for (size_t j = 0; j < words; ++j)
        s.hits[j].clear();
}

size_t ScanKeywordIndex(std::string_view bytes, size_t from, size_t until, const std::vector<TWordMatcher> &matchers,
                        TMakeFind::TScratch &s) {
    if (matchers.empty())
        return bytes.size();
    const bool whole = matchers[0].WholeWord();
    const bool sameCase = matchers[0].MatchCase();
    if (whole)
        return sameCase ? ScanKeywordLines<true, true>(bytes, from, until, matchers, s)
                        : ScanKeywordLines<true, false>(bytes, from, until, matchers, s);
    return sameCase ? ScanKeywordLines<false, true>(bytes, from, until, matchers, s)
                    : ScanKeywordLines<false, false>(bytes, from, until, matchers, s);
}

// Bytes of keyword index scanned between two looks at the clock.
constexpr size_t kScanStep = size_t(256) << 10;

} // namespace

std::vector<std::string> CollectionIndexPair(const TCollection &collection) {
    const std::string base = collection.CollectionFolder + collection.CollectionCode + "_";
    return {base + "keywords.idx", base + "files.idx"};
}

// A second engine may run while the first waits in OnIdle: each takes its own scratch.
struct TSearchScratchPool::TFree {
    std::vector<std::unique_ptr<TMakeFind::TScratch>> Items;
};

TSearchScratchPool::TSearchScratchPool() : m_free(std::make_unique<TFree>()) {}
TSearchScratchPool::~TSearchScratchPool() = default;

TMakeFind::TMakeFind(TCollection &collection) : m_collection(collection) {
    auto &pool = collection.State<TSearchScratchPool>().m_free->Items;
    if (pool.empty()) {
        m_scratch = std::make_unique<TScratch>();
    } else {
        m_scratch = std::move(pool.back());
        pool.pop_back();
    }
}

TMakeFind::~TMakeFind() {
    auto &pool = m_collection.State<TSearchScratchPool>().m_free->Items;
    if (pool.size() < 2)
        pool.push_back(std::move(m_scratch));
}

void TMakeFind::Warn(const std::string &text) {
    if (Messages)
        Messages->Warning(text);
}

bool TMakeFind::StoppedInPass() {
    PacedIdle();
    return StopRequested;
}

void TMakeFind::PacedIdle() {
    if (!IdleClock) {
        Idle();
        return;
    }
    const int64_t now = IdleClock();
    if (!m_idleStarted) {
        m_idleStarted = true;
        m_lastIdle = now;
        return;
    }
    if (now - m_lastIdle >= IdleIntervalMs) {
        m_lastIdle = now;
        Idle();
    }
}

bool TMakeFind::SearchIndex(const std::vector<std::string> &pairs, std::string_view query,
                            std::vector<std::string> &resultRefs, std::vector<std::string> &resultTitles, int mode,
                            bool wholeWord, bool matchCase) {
    const TScopeExit hide{[this] {
        if (PairProgress)
            PairProgress->SetVisible(false);
        if (Progress)
            Progress->SetVisible(false);
        // The index's memory goes back to the cache for its next read.
        m_scratch->keywordIndex.reset();
    }};
    if (IdleClock) {
        // The interface gets its first turn one interval after the search began.
        m_idleStarted = true;
        m_lastIdle = IdleClock();
    }
    const size_t pairCount = pairs.size() / 2;
    const bool showPairs = pairs.size() > 3 && PairProgress;
    if (showPairs) {
        PairProgress->SetCaption(messages::SearchingAllSections());
        PairProgress->SetMaximum(ClampInt(pairCount));
        PairProgress->SetPosition(0);
        PairProgress->SetVisible(true);
    }
    bool found = false;
    for (size_t p = 0; p < pairCount; ++p) {
        try {
            if (KeywordPhase(pairs[2 * p], query, mode, wholeWord, matchCase) &&
                FilePhase(pairs[2 * p + 1], resultRefs, resultTitles))
                found = true;
        } catch (const IsNoGoodWords &) {
            throw;
        } catch (const ELoadError &e) {
            // A damaged archive member: the user learns why the pair gave nothing.
            Warn(e.what());
        } catch (const TAbandonPair &) {
            // A number that does not convert: the pair gives nothing more.
        } catch (const EReadStopped &) {
            // Stop while the index was read: the pair gives nothing, and the loop ends below.
        } catch (const EFOpenError &) {
            // A missing keyword index: the pair gives nothing, as the reader always did.
        } catch (const std::exception &) {
            Warn(messages::UnknownSearchError());
        }
        if (StopRequested)
            break;
        if (showPairs)
            PairProgress->SetPosition(ClampInt(p + 1));
    }
    return found;
}

bool TMakeFind::KeywordPhase(const std::string &path, std::string_view query, int mode, bool wholeWord,
                             bool matchCase) {
    TScratch &s = *m_scratch;
    const std::vector<std::string> words = SplitWords(query, true);
    const std::shared_ptr<const TMemoryStream> index =
        IdleClock ? m_collection.State<TIndexCache>().Open(m_collection, path,
                                                           [this] {
                                                               PacedIdle();
                                                               return !StopRequested;
                                                           })
                  : m_collection.State<TIndexCache>().Open(m_collection, path);
    const std::string_view bytes = index->Bytes();
    const uint64_t size = bytes.size();

    uint64_t shown = 0;
    uint64_t nextShow = kProgressStep;
    if (Progress) {
        Progress->SetMaximum(ClampInt(words.size() * size / kProgressStep));
        Progress->SetPosition(0);
        Progress->SetVisible(true);
    }

    if (s.collected.size() < words.size())
        s.collected.resize(words.size());
    if (s.hits.size() < words.size())
        s.hits.resize(words.size());
    s.keywordIndex = index;
    s.words = words.size();
    if (Forms)
        return FormsKeywordPhase(index, words, mode);
    std::vector<TWordMatcher> matchers;
    matchers.reserve(words.size());
    for (const auto &word : words)
        matchers.emplace_back(word, wholeWord, matchCase);
    if (IdleClock)
        return PacedKeywordPhase(bytes, words.size(), matchers, mode);
    StartKeywordScan(words.size(), s);
    try {
        ScanKeywordIndex(bytes, 0, bytes.size(), matchers, s);
    } catch (const std::exception &) {
        // What was compared before the failure stands.
        Warn(messages::UnknownSearchError());
    }
    const size_t scanned = s.lineEnds.size();

    s.numberSet.clear();
    bool indexed = false; // s.present describes s.numberSet
    bool result = false;
    for (size_t j = 0; j < words.size(); ++j) {
        // The word's own pass over the lines, as far as the idle callback lets it go: progress, idle,
        // stop, in that order for every line; its keywords were compared above.
        size_t reached = scanned;
        if (OnIdle || Progress || StopRequested) {
            const uint64_t before = size * j;
            size_t line = 0;
            try {
                for (; line < s.lineEnds.size(); ++line) {
                    if (Progress && before + s.lineEnds[line] >= nextShow) {
                        shown = (before + s.lineEnds[line]) / kProgressStep;
                        nextShow = (shown + 1) * kProgressStep;
                        Progress->SetPosition(ClampInt(shown));
                    }
                    Idle();
                    if (StopRequested)
                        break;
                }
            } catch (const std::exception &) {
                Warn(messages::UnknownSearchError());
            }
            reached = std::min(reached, line);
        }
        if (!CombineWord(bytes, j, reached, mode, indexed, result))
            break;
    }
    JoinNumbers();
    return result;
}

bool TMakeFind::PacedKeywordPhase(std::string_view bytes, size_t words, const std::vector<TWordMatcher> &matchers,
                                  int mode) {
    TScratch &s = *m_scratch;
    const uint64_t size = bytes.size();
    StartKeywordScan(words, s);
    // The scan runs once for all words; the bar covers the words' passes as one.
    size_t pos = 0;
    int shown = 0;
    bool stopped = false;
    try {
        while (pos < size) {
            pos = ScanKeywordIndex(bytes, pos, pos + kScanStep, matchers, s);
            const int position = ClampInt(words * uint64_t(pos) / kProgressStep);
            if (Progress && position > shown) {
                shown = position;
                Progress->SetPosition(shown);
            }
            PacedIdle();
            if (StopRequested) {
                stopped = true;
                break;
            }
        }
    } catch (...) {
        Warn(messages::UnknownSearchError());
    }
    s.numberSet.clear();
    bool result = false;
    if (!stopped) {
        const size_t scanned = s.lineEnds.size();
        bool indexed = false;
        for (size_t j = 0; j < words; ++j)
            if (!CombineWord(bytes, j, scanned, mode, indexed, result))
                break;
    }
    JoinNumbers();
    return result;
}

bool TMakeFind::FormsKeywordPhase(const std::shared_ptr<const TMemoryStream> &index,
                                  const std::vector<std::string> &words, int mode) {
    TScratch &s = *m_scratch;
    const std::string_view bytes = index->Bytes();
    const std::shared_ptr<const TStemTable> table = m_collection.State<TStemTableCache>().For(index, bytes, [this] {
        PacedIdle();
        return !StopRequested;
    });
    s.numberSet.clear();
    bool result = false;
    if (table && !StopRequested) {
        TWordForms forms;
        for (size_t j = 0; j < words.size(); ++j) {
            std::vector<TKeywordHit> &hits = s.hits[j];
            hits.clear();
            for (const std::string &key : forms.Keys(words[j]))
                for (const TKeywordLine &line : table->Lines(key))
                    hits.push_back({line.Line, line.From, line.To});
            // A line that holds two of the word's keys counts once, and the lines go in their order.
            std::sort(hits.begin(), hits.end(),
                      [](const TKeywordHit &a, const TKeywordHit &b) { return a.Line < b.Line; });
            hits.erase(std::unique(hits.begin(), hits.end(),
                                   [](const TKeywordHit &a, const TKeywordHit &b) { return a.Line == b.Line; }),
                       hits.end());
        }
        if (Progress)
            Progress->SetPosition(ClampInt(words.size() * uint64_t(bytes.size()) / kProgressStep));
        bool indexed = false;
        for (size_t j = 0; j < words.size(); ++j)
            if (!CombineWord(bytes, j, SIZE_MAX, mode, indexed, result))
                break;
    }
    JoinNumbers();
    return result;
}

void TMakeFind::CountWords(size_t lines) {
    TScratch &s = *m_scratch;
    s.wordCounts.assign(lines + 1, 0);
    s.countedBy.assign(lines + 1, 0);
    if (!s.keywordIndex)
        return;
    const std::string_view bytes = s.keywordIndex->Bytes();
    for (size_t j = 0; j < s.words && j < s.hits.size(); ++j) {
        for (const TKeywordHit &h : s.hits[j]) {
            size_t n = 0;
            bool digits = false;
            for (size_t i = h.From; i <= h.To; ++i) {
                const char c = i < h.To ? bytes[i] : ':';
                if (c >= '0' && c <= '9') {
                    n = n > lines ? n : n * 10 + static_cast<size_t>(c - '0');
                    digits = true;
                } else if (c == ':') {
                    if (digits && n >= 1 && n <= lines && s.countedBy[n] != j + 1) {
                        s.countedBy[n] = static_cast<uint32_t>(j + 1);
                        ++s.wordCounts[n];
                    }
                    n = 0;
                    digits = false;
                }
            }
        }
    }
}

// Adds the number lists of word j's keyword lines before line `reached` to the number set; false
// when the phase ends here.
bool TMakeFind::CombineWord(std::string_view bytes, size_t j, size_t reached, int mode, bool &indexed, bool &result) {
    TScratch &s = *m_scratch;
    std::string &collected = s.collected[j];
    collected.clear();
    bool hit = false;
    size_t seen = 0;
    for (const TKeywordHit &h : s.hits[j]) {
        if (h.Line >= reached)
            break;
        hit = true;
        if (IdleClock && (++seen & 0x3FF) == 0 && StoppedInPass()) {
            s.numberSet.clear();
            result = false;
            return false;
        }
        const std::string_view numbers = bytes.substr(h.From, h.To - h.From);
        if (numbers.find('\n') == std::string_view::npos) {
            collected.append(numbers);
        } else {
            for (const char c : numbers)
                if (c != '\n')
                    collected += c;
        }
    }

    if (!hit) {
        if (mode == kAllWords) {
            s.numberSet.clear();
            result = false;
            return false;
        }
        return true;
    }
    SplitByViews(":", collected, s.pieces);
    if (IdleClock && StoppedInPass()) {
        s.numberSet.clear();
        result = false;
        return false;
    }
    if (s.numberSet.empty()) {
        s.numberSet = s.pieces;
        indexed = false;
    } else if (mode == kAllWords) {
        s.present.Reset(&s.numberSet, s.numberSet.size());
        for (size_t i = 0; i < s.numberSet.size(); ++i)
            s.present.Add(i);
        s.next.clear();
        for (const auto number : s.pieces)
            if (s.present.Contains(number))
                s.next.push_back(number);
        s.numberSet.swap(s.next);
        indexed = false;
        if (s.numberSet.empty())
            return false;
    } else {
        if (!indexed) {
            s.present.Reset(&s.numberSet, s.numberSet.size() + s.pieces.size());
            for (size_t i = 0; i < s.numberSet.size(); ++i)
                s.present.Add(i);
            indexed = true;
        }
        for (const auto number : s.pieces) {
            if (!s.present.Contains(number)) {
                s.numberSet.push_back(number);
                s.present.Add(s.numberSet.size() - 1);
            }
        }
    }
    result = true;
    return true;
}

void TMakeFind::JoinNumbers() {
    TScratch &s = *m_scratch;
    s.joined.clear();
    for (size_t i = 0; i < s.numberSet.size(); ++i) {
        if (i > 0)
            s.joined += ':';
        s.joined.append(s.numberSet[i]);
    }
}

bool TMakeFind::FilePhase(const std::string &path, std::vector<std::string> &resultRefs,
                          std::vector<std::string> &resultTitles) {
    TScratch &s = *m_scratch;
    std::shared_ptr<const TMemoryStream> index;
    try {
        index = IdleClock ? m_collection.State<TIndexCache>().Open(m_collection, path,
                                                                   [this] {
                                                                       PacedIdle();
                                                                       return !StopRequested;
                                                                   })
                          : m_collection.State<TIndexCache>().Open(m_collection, path);
    } catch (const EFOpenError &) {
        Warn(messages::IndexNotFound(PathToCp1251(m_collection.ProgramFolder / NativePath(path))));
        return !resultRefs.empty();
    }
    const std::string_view bytes = index->Bytes();

    // Numbers are converted in list order and compared in that order with each line number, so a line
    // is a hit when its number stands before the first number that does not convert; reaching that
    // number abandons the pair. The wanted line numbers are marked in a table as long as the file
    // has lines (numbers beyond its end name no line).
    const size_t lines = size_t(std::count(bytes.begin(), bytes.end(), '\r')) + 1;
    s.wantedLines.assign(lines + 1, false);
    SplitByViews(":", s.joined, s.pieces);
    bool badNumber = false;
    for (size_t i = 0; i < s.pieces.size(); ++i) {
        const auto number = ParseInt32(s.pieces[i]);
        if (!number) {
            badNumber = true;
            break;
        }
        if (*number > 0 && size_t(*number) <= lines)
            s.wantedLines[size_t(*number)] = true;
        if (IdleClock && (i & 0xFFFF) == 0xFFFF) {
            PacedIdle();
            if (StopRequested)
                return !resultRefs.empty();
        }
    }

    if (WordCounts)
        CountWords(lines);

    TLineCursor cursor(bytes);
    std::string_view line;
    size_t lineNumber = 0;
    while (cursor.Next(line, s.lineCopy)) {
        ++lineNumber;
        PacedIdle();
        if (StopRequested)
            break;
        if (lineNumber <= lines && s.wantedLines[lineNumber]) {
            SplitByViews("#:#", line, s.pieces);
            // An empty line describes no text; a line without "#:#" is titled by its file name.
            if (!s.pieces.empty()) {
                resultRefs.emplace_back(s.pieces[0]);
                resultTitles.emplace_back(s.pieces.size() > 1 ? s.pieces[1] : s.pieces[0]);
                if (WordCounts)
                    WordCounts->push_back(s.wordCounts[lineNumber]);
            }
        } else if (badNumber) {
            throw TAbandonPair{};
        }
    }
    return !resultRefs.empty();
}

bool TMakeFind::SearchContents(const TContentsEntries &entries, std::string_view query,
                               std::vector<std::string> &resultRefs, std::vector<std::string> &resultTitles, int mode,
                               bool wholeWord, bool matchCase) {
    const std::vector<std::string> words = SplitWords(query, true);
    std::vector<TWordMatcher> matchers;
    TWordForms forms;
    std::vector<TFormsMatcher> formsMatchers;
    if (Forms) {
        formsMatchers.reserve(words.size());
        for (const auto &word : words)
            formsMatchers.emplace_back(word, forms);
    } else {
        matchers.reserve(words.size());
        for (const auto &word : words)
            matchers.emplace_back(word, wholeWord, matchCase);
    }
    const auto wordMatches = [&](size_t j, const std::string &candidate) {
        return Forms ? formsMatchers[j].Matches(candidate) : matchers[j].Matches(candidate);
    };

    const TScopeExit hide{[this] {
        if (Progress)
            Progress->SetVisible(false);
    }};
    const int count = static_cast<int>(std::min<size_t>(entries.size(), INT_MAX));
    int position = 0;
    if (Progress) {
        Progress->SetMaximum((count - 1) / 100);
        Progress->SetPosition(0);
        Progress->SetVisible(true);
    }
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const TContentsEntry &entry = entries[static_cast<size_t>(i)];
        const std::vector<std::string> captionWords = SplitWords(entry.Caption, false);
        if ((i + 1) / 100 > position) {
            ++position;
            if (Progress)
                Progress->SetPosition(position);
        }
        bool matched = false;
        if (!captionWords.empty()) {
            const bool all = mode == kAllWords;
            matched = all;
            for (size_t j = 0; j < words.size(); ++j) {
                const bool any = std::any_of(captionWords.begin(), captionWords.end(),
                                             [&](const std::string &w) { return wordMatches(j, w); });
                if (any != all) {
                    matched = any;
                    break;
                }
            }
        }
        if (matched) {
            resultRefs.push_back("index=" + std::to_string(i) + "=" + entry.Path);
            resultTitles.push_back(entry.Caption);
            if (WordCounts) {
                int held = 0;
                for (size_t j = 0; j < words.size(); ++j)
                    held += std::any_of(captionWords.begin(), captionWords.end(),
                                        [&](const std::string &w) { return wordMatches(j, w); });
                WordCounts->push_back(held);
            }
            found = true;
        }
    }
    return found;
}

} // namespace core
