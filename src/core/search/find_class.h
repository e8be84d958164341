#pragma once
// TFindClass: the search request that the search window owns. It carries the query and its
// options, runs the word searches over the texts (index search) and over a section's contents,
// the whole-phrase searches, and the two walks through a text that a viewer shows: the find in the
// active text, hit after hit, and the showing of the hits of a text opened from the result list.
//
// The phrase step keeps a candidate text exactly when the viewer's find would find the phrase in
// it: the text is read as the viewer's document would hold it (core/viewer/displayed_text.h) and
// searched by the viewer's find rule; a page beyond that reading is handed to the host's document.
#include "core/common/message_sink.h"
#include "core/contents/contents_list.h"
#include "core/viewer/displayed_text.h"
#include "core/viewer/find_rule.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class TCollection;
class TMakeFind;

// Scope bits.
inline constexpr int kScopeContents = 1;
inline constexpr int kScopeAllTexts = 2;
inline constexpr int kScopeActiveText = 4;

// What a request needs of the search window.
class TFindHost {
public:
    virtual ~TFindHost() = default;
    // Lets the user's input in (Stop, Esc) while a search runs.
    virtual void ProcessEvents() = 0;
    virtual bool SearchRunning() const = 0;
    virtual void SetSearchRunning(bool running) = 0;
    // A disabled Stop button ends the phrase step.
    virtual bool StopEnabled() const = 0;
    // The window's progress bar and its message boxes; either may be null.
    virtual TProgressSink *Progress() = 0;
    virtual TMessageSink *Messages() = 0;
    // The displayed text and title of a page (program path) as a real viewer document holds them,
    // for pages core cannot read exactly; nullopt when the host has no document to ask.
    virtual std::optional<TDisplayedPage> ViewerPage(const std::string &path) {
        (void)path;
        return std::nullopt;
    }
};

// The text shown in the active text window: its viewer and its annotation editor.
class TFindTarget {
public:
    virtual ~TFindTarget() = default;
    virtual int Caret() const = 0;
    virtual void SetCaret(int position) = 0;
    // Caret and selection start at the position, no selection.
    virtual void SetSelStart(int position) = 0;
    // Selects from the caret over that many characters; 0: no selection.
    virtual void SetSelLength(int length) = 0;
    // The viewer's find from the caret: a hit is selected and the caret goes behind it.
    virtual bool Find(const std::string &what, bool wholeWord, bool matchCase) = 0;
    // Makes the view follow its vertical scroll bar.
    virtual void FollowScrollBar() = 0;

    virtual bool StopMarking() const = 0;
    virtual void SetStopMarking(bool stop) = 0;
    virtual bool HitsShown() const = 0;
    virtual void SetHitsShown(bool shown) = 0;
    // Removes the marks of earlier hits; true when there were some.
    virtual bool ClearHighlights() = 0;
    virtual void HighlightHits(const std::vector<std::string> &words, bool matchCase, bool wholeWord) = 0;

    // The find by word forms (core/search/forms_find.h) from the caret, otherwise as Find. A target
    // that has none finds whole words without regard to case.
    virtual bool FindForms(const std::string &what) { return Find(what, true, false); }
    // Marks every hit of the words' forms; a target that cannot marks whole words without case.
    virtual void HighlightForms(const std::vector<std::string> &words) { HighlightHits(words, false, true); }
    // The walk stopped at the hit that is selected now (found), or at none: the target shows that
    // hit in a colour of its own until the next step.
    virtual void ShowCurrentHit(bool found) { (void)found; }
};

// FindState values.
inline constexpr int kFindStart = -1;
inline constexpr int kFindContinue = 10000;
inline constexpr int kFindFinished = -10;

// The find-in-text state that the search window keeps.
struct TFindTextState {
    std::vector<std::string> QueryWords; // the words, or the whole query as one in phrase mode
    int FindWordIndex = -1;
    int FindPosition = 0;
    // kFindStart, kFindContinue, kFindFinished, or the index of the result line opened last.
    int FindState = kFindStart;
    bool QueryChanged = true;

    // The annotation editor removed the marks of the hits.
    void MarksRemoved() {
        FindState = kFindFinished;
        QueryChanged = true;
    }
};

enum class TFindOutcome {
    Hit,        // a hit is selected
    Finished,   // no more hits: "Поиск завершен"
    NotFound,   // cyclic search without any hit: "Поиск завершен - фраза не найдена"
    Interrupted // Esc while the hits were being marked
};

class TFindClass {
public:
    // The collection and the host must outlive the request.
    TFindClass(TCollection &collection, TFindHost &host);
    ~TFindClass();
    TFindClass(const TFindClass &) = delete;
    TFindClass &operator=(const TFindClass &) = delete;

    bool MatchAll = false;
    bool MatchCase = false;
    bool WholeWord = false;
    bool Cyclic = false;
    // Word forms (word_forms.h): every search matches each query word's forms; case and whole word
    // do not count then.
    bool Forms = false;
    // The hits of the texts and of the contents in the order of relevance.h.
    bool Rank = false;
    int Scope = kScopeAllTexts;
    std::string Query;
    const TContentsEntries *ContentsTree = nullptr;
    std::vector<std::string> ResultRefs;
    std::vector<std::string> ResultTitles;
    // The engine of the running index search; null when none runs.
    TMakeFind *Engine = nullptr;
    // With a clock (milliseconds) the searches let the host's events in every IdleIntervalMs
    // instead of per line and per candidate.
    std::function<int64_t()> IdleClock;
    int64_t IdleIntervalMs = 30;

    // The three searches return whether ResultRefs holds a hit; IsNoGoodWords passes through.
    bool WordSearchTexts();
    bool WordSearchContents();
    bool PhraseSearch(bool inTexts);
    // The phrase step alone: keeps those of the candidate texts (file names in the collection
    // folder) in which the viewer's find finds Query, with their documents' titles.
    bool PhraseCandidates(const std::vector<std::string> &candidates);
    // Ends the running index search (Stop, Esc).
    void Stop();

    // One step of the find in the active text. anyWord: the query's words are found one after
    // another; otherwise the whole query. cyclic: the cyclic search box.
    TFindOutcome FindInText(TFindTarget &target, TFindTextState &state, bool anyWord, bool cyclic);
    // Marks and finds the query words in the text just opened from the result line `line`; with
    // forms, their forms.
    void ShowHitsInText(TFindTarget &target, TFindTextState &state, int line, bool matchCase, bool wholeWord,
                        bool forms = false);

private:
    bool Walk(TFindTarget &target, TFindTextState &state, int from, bool forms) const;
    void FollowUp(TFindTarget &target, TFindTextState &state, bool found) const;
    void OrderHits(std::vector<int> &wordCounts);
    // A candidate as the viewer's find sees it: its title, and its text with the pictures of
    // comment marks passed over.
    struct TFindPage {
        std::string Title;
        TFindText Text;
    };
    std::optional<TFindPage> ReadPage(const std::string &path);
    void Events();

    TCollection &m_collection;
    TFindHost &m_host;
    std::map<std::string, std::optional<std::string>> m_sheets; // style sheets read in this search
    int64_t m_lastEvents = 0;
    bool m_eventsStarted = false;
};

// The file name of a reference: what follows its last '\', '/' or ':'.
std::string FileNamePart(std::string_view reference);
// The extension of a name, '.' included, lower-cased (Windows-1251); empty when it has none.
std::string LowerExtension(std::string_view name);

} // namespace core
