#pragma once
// TMakeFind: the index search over a collection's keyword and file indexes, and the word search
// over the captions of a section's contents.
//
// Keyword index "<code>_keywords.idx", Windows-1251 lines (a line ends at CR; LF bytes are dropped):
//   keyword, one separator byte (any but ':'), then ":n" one or more times
// The keyword is the line's first p-2 bytes, p being the 1-based position of its first ':'; the
// number list is the rest from that ':'. Each n is a line number of the file index, from 1. A line
// without ':' has no keyword. The lines are in no particular order.
// File index "<code>_files.idx", line k describing text k:
//   file name inside the collection folder "#:#" title
#include "core/common/message_sink.h"
#include "core/contents/contents_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class TCollection;
class TIndexCache;
class TMemoryStream;
class TWordMatcher;

// CollectionFolder + CollectionCode + "_keywords.idx", and the same with "_files.idx".
std::vector<std::string> CollectionIndexPair(const TCollection &collection);

// Working memory that one search hands to the next, so that a search does not allocate afresh.
class TSearchScratchPool {
public:
    TSearchScratchPool();
    ~TSearchScratchPool();
    TSearchScratchPool(const TSearchScratchPool &) = delete;
    TSearchScratchPool &operator=(const TSearchScratchPool &) = delete;

private:
    friend class TMakeFind;
    struct TFree;
    std::unique_ptr<TFree> m_free;
};

class TMakeFind {
public:
    // Index files are read through the collection's index cache; the scratch pool, when given,
    // lends the working memory.
    explicit TMakeFind(TCollection &collection);
    ~TMakeFind();

    TCollection &Collection() const { return m_collection; }
    TMakeFind(const TMakeFind &) = delete;
    TMakeFind &operator=(const TMakeFind &) = delete;

    // Called once for every line read from either index file. The search window pumps its events
    // here so that Stop and Esc can set StopRequested.
    std::function<void()> OnIdle;
    // With a clock (milliseconds, steadily rising) OnIdle is called at most once per IdleIntervalMs,
    // never per line; the keyword index is then read and scanned in steps, once for all query words,
    // with the bar moving as the scan goes and StopRequested looked at after every step. The hits
    // are the same.
    std::function<int64_t()> IdleClock;
    int64_t IdleIntervalMs = 30;
    // Read after every OnIdle and after every index pair; the index search then ends early.
    bool StopRequested = false;
    // The search window's progress bar; may be null.
    TProgressSink *Progress = nullptr;
    // The window shown while two or more pairs are searched; may be null.
    TProgressSink *PairProgress = nullptr;
    // Warnings about the index files; may be null.
    TMessageSink *Messages = nullptr;
    // Word forms: each query word matches the keywords and caption words that are forms of it
    // (word_forms.h); whole word and match case then do not count. The keyword index is keyed once
    // per run (the collection's TStemTableCache).
    bool Forms = false;
    // When given, gets one number per hit appended, parallel to resultRefs: how many of the query's
    // words the text or caption holds.
    std::vector<int> *WordCounts = nullptr;

    // pairs: keyword index, file index, keyword index, file index, ... (program paths). Appends each
    // hit's file name to resultRefs and its title to resultTitles, in file index order, each text at
    // most once per pair. True when a pair's file phase left resultRefs non-empty. mode: kAnyWord or
    // kAllWords. Raises IsNoGoodWords for a query without a word of MinWordLength bytes; any other
    // failure inside a pair abandons that pair.
    bool SearchIndex(const std::vector<std::string> &pairs, std::string_view query,
                     std::vector<std::string> &resultRefs, std::vector<std::string> &resultTitles, int mode,
                     bool wholeWord, bool matchCase);

    // Matches the words of every entry's caption (tree order) with the query's; appends
    // "index=" + entry index + "=" + the entry's text path, and the caption. True when an entry
    // matched. Raises IsNoGoodWords as SearchIndex does. Neither calls OnIdle nor stops.
    bool SearchContents(const TContentsEntries &entries, std::string_view query, std::vector<std::string> &resultRefs,
                        std::vector<std::string> &resultTitles, int mode, bool wholeWord, bool matchCase);

    struct TScratch;

private:
    bool KeywordPhase(const std::string &path, std::string_view query, int mode, bool wholeWord, bool matchCase);
    bool FilePhase(const std::string &path, std::vector<std::string> &resultRefs,
                   std::vector<std::string> &resultTitles);
    bool PacedKeywordPhase(std::string_view bytes, size_t words, const std::vector<TWordMatcher> &matchers, int mode);
    bool FormsKeywordPhase(const std::shared_ptr<const TMemoryStream> &index, const std::vector<std::string> &words,
                           int mode);
    // How many words' keyword lines name each text, for WordCounts.
    void CountWords(size_t lines);
    bool CombineWord(std::string_view bytes, size_t word, size_t reached, int mode, bool &indexed, bool &result);
    void JoinNumbers();
    void Warn(const std::string &text);
    // OnIdle now, or when the clock says it is time.
    void PacedIdle();
    // PacedIdle, then whether a stop was asked for.
    bool StoppedInPass();
    void Idle() {
        if (OnIdle)
            OnIdle();
    }

    TCollection &m_collection;
    std::unique_ptr<TScratch> m_scratch;
    int64_t m_lastIdle = 0;
    bool m_idleStarted = false;
};

} // namespace core
