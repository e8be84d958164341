#pragma once
// What the search window decides, without its widgets: the state of its controls and the rules
// that tie them together, the check of the typed query, the run of a search and the result lines
// it leaves, the opening of a result, the keys, and the values it keeps between runs. The window
// (ui/search/form_search.h) shows this state in its controls and hands every click here.
#include "core/common/message_sink.h"
#include "core/contents/contents_list.h"
#include "core/search/find_class.h"
#include "core/settings/general_options.h"
#include "core/settings/settings_store.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core {

class TCollection;

enum class TSearchMode { AnyWord, AllWords, Phrase };

// The check boxes and radio buttons: checked and enabled states.
struct TSearchControls {
    bool ScopeContents = false;
    bool ScopeAllTexts = true;
    bool ScopeActiveText = false;
    bool ScopeActiveTextEnabled = true;
    bool MatchCase = false;
    bool WholeWord = false;
    // Word forms leave case and whole word aside: their boxes are then disabled.
    bool MatchCaseEnabled = true;
    bool WholeWordEnabled = true;
    bool Cyclic = false;
    bool CyclicEnabled = false;
    TSearchMode Mode = TSearchMode::AnyWord;
    bool AllWordsEnabled = true;
    // "Все формы слова", and the order "по совпадениям" instead of "по порядку".
    bool WordForms = false;
    bool RankByMatches = false;
    bool SearchEnabled = false;
    bool StopEnabled = false;

    bool operator==(const TSearchControls &) const = default;
};

// Kinds of result lines.
inline constexpr int kLineTextHit = 0;
inline constexpr int kLineContentsHit = 1;
inline constexpr int kLineOther = 100; // headings and messages

struct TResultLine {
    std::string Text; // what the list shows
    std::string Ref;  // file name of a text hit, "index=" N "=" path of a contents hit, the text of a message
    int Kind = kLineOther;

    bool operator==(const TResultLine &) const = default;
};

// The typed query after its check.
struct TQueryCheck {
    std::string Text;          // what the edit is to hold
    bool MixedScripts = false; // a Latin and a Cyrillic letter stood side by side: the text was emptied
    bool LongEnough = false;   // at least three characters
};

// Runs on every change of the query edit.
TQueryCheck CheckQuery(std::string_view text);
// A Latin letter next to a Cyrillic one (Ё and ё included), in either order.
bool HasMixedScripts(std::string_view text);

// How many times the start shows the search window, one after the other: once for every saved
// window pair whose first value is 2, and only with StartLastWin.
int SearchWindowReopenCount(const TGeneralOptions &options);

// A rectangle on the screen, in pixels.
struct TScreenBox {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TScreenBox &) const = default;
};

// Where the search window's top left corner goes so that the window leaves a hit on the text in
// view: where it is when it covers no part of the hit (a margin around it counted); otherwise the
// place nearest to where it is, above or below the hit, else left or right of it, that lies on the
// screen; where it is when no place does.
std::pair<int, int> PlaceClearOf(const TScreenBox &window, const TScreenBox &hit, const TScreenBox &screen);

// The window's place as stored: what was read, nullopt where nothing could be.
struct TSearchPlace {
    std::optional<int> Left, Top, Width, State;
};

// What the model needs of the window.
class TSearchWindowHost {
public:
    virtual ~TSearchWindowHost() = default;
    virtual std::string QueryText() const = 0;
    virtual void SetQueryText(const std::string &text) = 0;
    virtual void ProcessEvents() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // The controls' state changed; the window shows it.
    virtual void ControlsChanged() = 0;
    // Lines were cleared or appended.
    virtual void LinesChanged() = 0;
    virtual TProgressSink *Progress() = 0;
    virtual TMessageSink &Messages() = 0;
    // The text of the active text window; null when there is none.
    virtual TFindTarget *ActiveText() = 0;
    // The current section's contents; null when there is none.
    virtual const TContentsEntries *CurrentContents() = 0;
    // Opens a text path (relative to the program folder) in the text window.
    virtual void OpenText(const std::string &caption, const std::string &textPath) = 0;
    virtual void EnsureTreeWindow() = 0;
    virtual void SelectByIndex(int entryIndex) = 0;
    // A real viewer document's reading of a page core cannot read exactly (see TFindHost).
    virtual std::optional<TDisplayedPage> ViewerPage(const std::string &path) {
        (void)path;
        return std::nullopt;
    }
};

class TSearchWindowModel {
public:
    // The collection and the host must outlive the model.
    TSearchWindowModel(TCollection &collection, TSearchWindowHost &host);
    ~TSearchWindowModel();
    TSearchWindowModel(const TSearchWindowModel &) = delete;
    TSearchWindowModel &operator=(const TSearchWindowModel &) = delete;

    const TSearchControls &Controls() const { return m_controls; }
    const std::vector<TResultLine> &Lines() const { return m_lines; }
    bool LinesOpenable() const { return m_linesOpenable; }
    bool SearchRunning() const { return m_searchRunning; }
    TFindTextState &FindText() { return m_find; }
    const TFindTextState &FindText() const { return m_find; }
    TFindClass &Request() { return *m_request; }

    // The query edit changed: checks it; the edit gets the checked text back when it differs.
    void QueryEdited();

    // Clicks, also when the program sets a box.
    void SetScopeContents(bool checked);
    void SetScopeAllTexts(bool checked);
    void SetScopeActiveText(bool checked);
    void SetMatchCase(bool checked);
    void SetWholeWord(bool checked);
    void SetCyclic(bool checked);
    void SetMode(TSearchMode mode);
    void SetWordForms(bool checked);
    void SetRankByMatches(bool ranked);
    // The "Дополнительно" panel was rolled up or down.
    void PanelRolled();

    // The window is shown, and its timer ticks every 2 s while it is.
    void Shown(bool textWindowExists);
    void TimerTick(bool textWindowExists);

    // The Search button and Enter. A second run while one runs is ignored.
    void RunSearch();
    // A click on a result line.
    void OpenResult(int line);
    // The Stop button.
    void Stop();
    // Esc: true when the window is to close.
    bool Escape();
    // The annotation editor removed the marks of the hits.
    void MarksRemoved() { m_find.MarksRemoved(); }

    // The values kept between runs, each read or written on its own, only while startLastWin is on.
    // Reading sets the boxes through their click rules. The place is for the window to apply.
    TSearchPlace ReadSettings(const TSettingsStore &store, bool startLastWin);
    void WriteSettings(TSettingsStore &store, bool startLastWin, const TSearchPlace &place) const;

    // Between two looks at the clock the searches let the window's events in (milliseconds);
    // without a clock, at every line and candidate.
    void SetIdleClock(std::function<int64_t()> clock, int64_t intervalMs = 30);

private:
    class TRequestHost;

    void AfterChange();
    void AddLine(std::string text, std::string ref, int kind);
    void RunSteps();
    std::vector<std::string> QueryWordsForOpen() const;

    TCollection &m_collection;
    TSearchWindowHost &m_host;
    std::unique_ptr<TRequestHost> m_requestHost;
    std::unique_ptr<TFindClass> m_request;
    TSearchControls m_controls;
    std::vector<TResultLine> m_lines;
    TFindTextState m_find;
    bool m_linesOpenable = false;
    bool m_searchRunning = false;
    bool m_longEnough = false;
    bool m_running = false; // inside RunSearch
};

} // namespace core
