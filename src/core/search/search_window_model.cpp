/*
 * The search window's logic, apart from its widgets. Control states (scope, mode, options) live in
 * TSearchControls, and each change becomes request scope bits, enabled flags and a reset find
 * state. RunSearch runs the request's steps in a fixed order (all texts, then contents, then the
 * active text), each step adding a heading and its hit lines. OpenResult opens a clicked line's
 * text. The request reaches the window through TRequestHost and shares m_searchRunning with the
 * model, which is how Stop and Escape end a running step; settings are read and written under one
 * set of keys.
 */
#include "core/search/search_window_model.h"

#include "core/collection/collection.h"
#include "core/common/messages.h"
#include "core/layout/layout_fields.h"
#include "core/search/word_split.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace core {
namespace {

// The least length in bytes of the trimmed query that enables the search button.
constexpr size_t kMinQueryLength = 3;

bool IsLatin(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Every byte from 0xC0 up, plus the two bytes 0xA8 and 0xB8, counts as a Cyrillic letter.
bool IsCyrillic(unsigned char c) {
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

// The texts of the lines that a click never opens.
bool IsNothingFoundLine(const std::string &text) {
    // Compared with a line's Ref, because the nothing-found lines carry their own text as Ref.
    return text == messages::NotInTexts() || text == messages::NotInContents() || text == messages::NotInSection() ||
           text == messages::PhraseNotInTexts();
}

} // namespace

// Only adjacent bytes count: a Latin letter directly followed by a Cyrillic byte, or the reverse,
// is mixed, while a space or digit between them is not.
bool HasMixedScripts(std::string_view text) {
    for (size_t i = 1; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i - 1]);
        const auto b = static_cast<unsigned char>(text[i]);
        if ((IsLatin(a) && IsCyrillic(b)) || (IsCyrillic(a) && IsLatin(b)))
            return true;
    }
    return false;
}

// Returns a top-left for the window that keeps it kMargin units off the hit box. A window already
// clear of the enlarged box stays put. Otherwise the places just above and below the hit are tried
// first, then just left and right; each group picks its on-screen place nearest the current one,
// and if nothing fits the window stays.
std::pair<int, int> PlaceClearOf(const TScreenBox &window, const TScreenBox &hit, const TScreenBox &screen) {
    constexpr int kMargin = 8;
    const int hitLeft = hit.Left - kMargin, hitTop = hit.Top - kMargin;
    const int hitRight = hit.Left + hit.Width + kMargin, hitBottom = hit.Top + hit.Height + kMargin;
    const auto covers = [&](int left, int top) {
        // An overlap test against the margin-enlarged hit box, where touching edges do not count
        // as covering.
        return left < hitRight && left + window.Width > hitLeft && top < hitBottom && top + window.Height > hitTop;
    };
    const auto onScreen = [&](int left, int top) {
        return left >= screen.Left && top >= screen.Top && left + window.Width <= screen.Left + screen.Width &&
               top + window.Height <= screen.Top + screen.Height;
    };
    if (!covers(window.Left, window.Top))
        return {window.Left, window.Top};
    // Across the hit first, keeping the other coordinate (on the screen); then to the side.
    const int left =
        std::clamp(window.Left, screen.Left, std::max(screen.Left, screen.Left + screen.Width - window.Width));
    const int top =
        std::clamp(window.Top, screen.Top, std::max(screen.Top, screen.Top + screen.Height - window.Height));
    // Example: a 200x100 window at (100,100), a 50x20 hit at (150,120) and a 1000x800 screen give
    // hitTop 112 and hitBottom 148. The candidates (100,12) and (100,148) move 88 and 48, so the
    // window goes below, to (100,148).
    const std::pair<int, int> vertical[] = {{left, hitTop - window.Height}, {left, hitBottom}};
    const std::pair<int, int> sideways[] = {{hitLeft - window.Width, top}, {hitRight, top}};
    using TChoices = std::span<const std::pair<int, int>>;
    for (const TChoices choices : {TChoices(vertical), TChoices(sideways)}) {
        std::optional<std::pair<int, int>> best;
        int bestMove = 0;
        for (const auto &[left, top] : choices) {
            if (!onScreen(left, top))
                continue;
            const int move = std::abs(left - window.Left) + std::abs(top - window.Top);
            // A strict less-than keeps the first of equal moves: above before below, left before
            // right.
            if (!best || move < bestMove) {
                best = {left, top};
                bestMove = move;
            }
        }
        if (best)
            return *best;
    }
    return {window.Left, window.Top};
}

// SaveDasktop is read in pairs, and the result is how many pairs begin with 2. A trailing unpaired
// value is skipped, and the result is 0 when StartLastWin is off.
int SearchWindowReopenCount(const TGeneralOptions &options) {
    if (!options.StartLastWin)
        return 0;
    int count = 0;
    for (size_t pair = 0; pair + 1 < options.SaveDasktop.size(); pair += 2)
        count += options.SaveDasktop[pair] == 2;
    return count;
}

// Mixed scripts end the check at once with only MixedScripts set. Otherwise leading CR and LF
// bytes are skipped, only the first line is kept, and leading spaces are removed. For example,
// "\r\n  abc\ndef" gives "abc", which is long enough.
TQueryCheck CheckQuery(std::string_view text) {
    TQueryCheck check;
    if (HasMixedScripts(text)) {
        check.MixedScripts = true;
        return check;
    }
    size_t start = 0;
    while (start < text.size() && (text[start] == '\n' || text[start] == '\r'))
        ++start;
    std::string_view rest = text.substr(start);
    if (const size_t lf = rest.find('\n'); lf != std::string_view::npos)
        rest = rest.substr(0, lf);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    check.Text = std::string(rest);
    check.LongEnough = check.Text.size() >= kMinQueryLength;
    return check;
}

// The request's view of the window.
class TSearchWindowModel::TRequestHost : public TFindHost {
public:
    explicit TRequestHost(TSearchWindowModel &model) : m_model(model) {}
    void ProcessEvents() override { m_model.m_host.ProcessEvents(); }
    bool SearchRunning() const override { return m_model.m_searchRunning; }
    void SetSearchRunning(bool running) override { m_model.m_searchRunning = running; }
    bool StopEnabled() const override { return m_model.m_controls.StopEnabled; }
    TProgressSink *Progress() override { return m_model.m_host.Progress(); }
    TMessageSink *Messages() override { return &m_model.m_host.Messages(); }
    std::optional<TDisplayedPage> ViewerPage(const std::string &path) override {
        return m_model.m_host.ViewerPage(path);
    }

private:
    TSearchWindowModel &m_model;
};

TSearchWindowModel::TSearchWindowModel(TCollection &collection, TSearchWindowHost &host)
    : m_collection(collection), m_host(host), m_requestHost(std::make_unique<TRequestHost>(*this)),
      m_request(std::make_unique<TFindClass>(collection, *m_requestHost)) {}

TSearchWindowModel::~TSearchWindowModel() = default;

void TSearchWindowModel::SetIdleClock(std::function<int64_t()> clock, int64_t intervalMs) {
    m_request->IdleClock = std::move(clock);
    m_request->IdleIntervalMs = intervalMs;
}

// An AllWords mode that has become disabled falls back to AnyWord. Search is enabled only with a
// scope and a long enough query. The query is marked changed and FindState reset, so the next find
// in a text starts over.
void TSearchWindowModel::AfterChange() {
    TSearchControls &c = m_controls;
    if (c.Mode == TSearchMode::AllWords && !c.AllWordsEnabled)
        c.Mode = TSearchMode::AnyWord;
    c.SearchEnabled = m_request->Scope != 0 && m_longEnough;
    m_find.QueryChanged = true;
    m_find.FindState = kFindStart;
    m_host.ControlsChanged();
}

// After any mixed-scripts notice, the edit box is rewritten only when the checked text differs
// from it. Mode is left alone here, unlike in AfterChange.
void TSearchWindowModel::QueryEdited() {
    const std::string text = m_host.QueryText();
    const TQueryCheck check = CheckQuery(text);
    if (check.MixedScripts)
        m_host.Messages().Information(messages::MixedScripts());
    if (check.Text != text)
        m_host.SetQueryText(check.Text);
    m_longEnough = check.LongEnough;
    m_controls.SearchEnabled = m_longEnough && m_request->Scope != 0;
    m_find.QueryChanged = true;
    m_find.FindState = kFindStart;
    m_host.ControlsChanged();
}

void TSearchWindowModel::SetScopeContents(bool checked) {
    TSearchControls &c = m_controls;
    c.ScopeContents = checked;
    if (checked) {
        // Contents and all-texts can combine, but either one clears the active-text bit.
        // SetScopeActiveText(false) then runs its own AfterChange before this one.
        m_request->Scope = (m_request->Scope | kScopeContents) & ~kScopeActiveText;
        if (c.ScopeActiveText)
            SetScopeActiveText(false);
        c.AllWordsEnabled = true;
    } else {
        m_request->Scope &= ~kScopeContents;
    }
    AfterChange();
}

void TSearchWindowModel::SetScopeAllTexts(bool checked) {
    TSearchControls &c = m_controls;
    c.ScopeAllTexts = checked;
    if (checked) {
        m_request->Scope = (m_request->Scope | kScopeAllTexts) & ~kScopeActiveText;
        if (c.ScopeActiveText)
            SetScopeActiveText(false);
        c.AllWordsEnabled = true;
        // Searching all texts turns off the cyclic option.
        c.CyclicEnabled = false;
    } else {
        m_request->Scope &= ~kScopeAllTexts;
    }
    AfterChange();
}

void TSearchWindowModel::SetScopeActiveText(bool checked) {
    TSearchControls &c = m_controls;
    c.ScopeActiveText = checked;
    if (checked) {
        // The active-text scope stands alone, so Scope becomes just its bit. Unchecking the other
        // two through their setters cannot recurse back here, since only their checked branch
        // calls this one.
        m_request->Scope = kScopeActiveText;
        if (c.ScopeContents)
            SetScopeContents(false);
        if (c.ScopeAllTexts)
            SetScopeAllTexts(false);
        // With AllWords disabled, AfterChange moves an AllWords mode to AnyWord.
        c.AllWordsEnabled = false;
        c.CyclicEnabled = true;
    } else {
        m_request->Scope &= ~kScopeActiveText;
        c.CyclicEnabled = false;
    }
    AfterChange();
}

void TSearchWindowModel::SetMatchCase(bool checked) {
    m_controls.MatchCase = checked;
    AfterChange();
}

void TSearchWindowModel::SetWholeWord(bool checked) {
    m_controls.WholeWord = checked;
    AfterChange();
}

void TSearchWindowModel::SetCyclic(bool checked) {
    m_controls.Cyclic = checked;
    AfterChange();
}

void TSearchWindowModel::SetMode(TSearchMode mode) {
    m_controls.Mode = mode;
    AfterChange();
}

void TSearchWindowModel::SetWordForms(bool checked) {
    m_controls.WordForms = checked;
    // The forms comparison ignores case and whole-word rules, so both boxes are disabled while
    // forms are on.
    m_controls.MatchCaseEnabled = !checked;
    m_controls.WholeWordEnabled = !checked;
    AfterChange();
}

void TSearchWindowModel::SetRankByMatches(bool ranked) {
    m_controls.RankByMatches = ranked;
    AfterChange();
}

void TSearchWindowModel::PanelRolled() {
    AfterChange();
}

void TSearchWindowModel::Shown(bool textWindowExists) {
    // Without a text window, the active-text scope is dropped before its box is disabled.
    if (!textWindowExists && m_controls.ScopeActiveText)
        SetScopeActiveText(false);
    m_controls.ScopeActiveTextEnabled = textWindowExists;
    m_host.ControlsChanged();
}

void TSearchWindowModel::TimerTick(bool textWindowExists) {
    // The host is notified only when the text window's existence has changed.
    if (m_controls.ScopeActiveTextEnabled == textWindowExists)
        return;
    m_controls.ScopeActiveTextEnabled = textWindowExists;
    m_host.ControlsChanged();
}

void TSearchWindowModel::AddLine(std::string text, std::string ref, int kind) {
    m_lines.push_back({std::move(text), std::move(ref), kind});
}

void TSearchWindowModel::RunSearch() {
    // Guards against starting a second search while the steps pump events.
    if (m_running)
        return;
    m_running = true;
    m_host.SetBusyCursor(true);
    try {
        RunSteps();
    } catch (const IsNoGoodWords &) {
        // Only the short-words failure gets a message, naming MinWordLength. The cleanup below
        // runs after success or any caught failure.
        m_host.Messages().Warning(messages::ShortWords(static_cast<int>(MinWordLength)));
    } catch (...) {
        // Any other failure ends the search without a word.
    }
    m_host.SetBusyCursor(false);
    m_controls.StopEnabled = false;
    // Nothing runs any more, so that Esc closes the window again.
    m_searchRunning = false;
    m_running = false;
    m_host.ControlsChanged();
    m_host.LinesChanged();
}

void TSearchWindowModel::RunSteps() {
    TFindClass &r = *m_request;
    m_find.QueryWords = SplitWords(m_host.QueryText(), true);
    // A one-word phrase falls back to AnyWord, and SetMode also resets the find state.
    if (m_find.QueryWords.size() == 1 && m_controls.Mode == TSearchMode::Phrase) {
        m_host.Messages().Warning(messages::OneWordNotPhrase(m_find.QueryWords[0]));
        SetMode(TSearchMode::AnyWord);
    }
    // MatchAll is on for both AllWords and Phrase.
    r.MatchAll = m_controls.Mode != TSearchMode::AnyWord;
    r.MatchCase = m_controls.MatchCase;
    r.WholeWord = m_controls.WholeWord;
    r.Cyclic = m_controls.Cyclic;
    r.Forms = m_controls.WordForms;
    r.Rank = m_controls.RankByMatches;

    // The query is cut at its first LF and stripped of CR. It is written back to the field and
    // events are pumped before the request gets it.
    std::string query = m_host.QueryText();
    if (const size_t lf = query.find('\n'); lf != std::string::npos)
        query.resize(lf);
    std::erase(query, '\r');
    m_host.SetQueryText(query);
    m_host.ProcessEvents();
    r.Query = query;

    // Old lines are cleared and Stop enabled, and this is shown before the first step runs.
    m_lines.clear();
    m_linesOpenable = false;
    m_searchRunning = true;
    m_controls.StopEnabled = true;
    m_host.ControlsChanged();
    m_host.LinesChanged();
    m_host.ProcessEvents();

    const bool phrase = m_controls.Mode == TSearchMode::Phrase;
    if (r.Scope & kScopeAllTexts) {
        const bool found = phrase ? r.PhraseSearch(true) : r.WordSearchTexts();
        if (found) {
            m_linesOpenable = true;
            AddLine(messages::HeadingAllTexts(), {}, kLineOther);
            for (size_t i = 0; i < r.ResultRefs.size(); ++i)
                AddLine(r.ResultTitles[i], r.ResultRefs[i], kLineTextHit);
        } else {
            // A stopped search lists nothing and goes no further.
            if (!m_searchRunning)
                return;
            AddLine(messages::HeadingAllTexts(), {}, kLineOther);
            const std::string none = phrase ? messages::PhraseNotInTexts() : messages::NotInTexts();
            AddLine(none, none, kLineOther);
        }
        m_host.LinesChanged();
        // Resets the find state, so a later find in a text starts from its beginning.
        m_find.FindWordIndex = -1;
        m_searchRunning = false;
        m_find.FindState = kFindStart;
    }
    if (r.Scope & kScopeContents) {
        // ContentsTree points at the host's contents only for this step, and is reset to null on
        // every way out, a throw included.
        r.ContentsTree = m_host.CurrentContents();
        bool found = false;
        try {
            found = phrase ? r.PhraseSearch(false) : r.WordSearchContents();
        } catch (...) {
            r.ContentsTree = nullptr;
            throw;
        }
        if (found) {
            m_linesOpenable = true;
            AddLine(messages::HeadingContents(), {}, kLineOther);
            for (size_t i = 0; i < r.ResultRefs.size(); ++i)
                AddLine(r.ResultTitles[i], r.ResultRefs[i], kLineContentsHit);
        } else {
            if (!m_searchRunning) {
                r.ContentsTree = nullptr;
                return;
            }
            AddLine(messages::HeadingContents(), {}, kLineOther);
            AddLine(messages::NotInContents(), messages::NotInContents(), kLineOther);
        }
        r.ContentsTree = nullptr;
        m_host.LinesChanged();
    }
    if (r.Scope & kScopeActiveText) {
        if (TFindTarget *target = m_host.ActiveText()) {
            // Only Finished and NotFound add a closing line; every outcome except Interrupted
            // makes the result lines unopenable.
            const TFindOutcome outcome =
                r.FindInText(*target, m_find, m_controls.Mode == TSearchMode::AnyWord, m_controls.Cyclic);
            if (outcome == TFindOutcome::Finished)
                AddLine(messages::SearchFinished(), messages::SearchFinished(), kLineOther);
            else if (outcome == TFindOutcome::NotFound)
                AddLine(messages::SearchFinishedNotFound(), messages::SearchFinishedNotFound(), kLineOther);
            if (outcome != TFindOutcome::Interrupted)
                m_linesOpenable = false;
        }
    }
}

// In Phrase mode the whole query is one marking word; otherwise SplitWords may raise
// IsNoGoodWords, which OpenResult catches.
std::vector<std::string> TSearchWindowModel::QueryWordsForOpen() const {
    const std::string text = m_host.QueryText();
    if (m_controls.Mode == TSearchMode::Phrase)
        return {text};
    return SplitWords(text, true);
}

void TSearchWindowModel::OpenResult(int line) {
    // Clicks are ignored while the lines are not openable and for out-of-range lines. Headings
    // (empty Ref) and nothing-found lines are ignored too.
    if (!m_linesOpenable || line < 0 || static_cast<size_t>(line) >= m_lines.size())
        return;
    const TResultLine entry = m_lines[static_cast<size_t>(line)];
    if (entry.Ref.empty() || IsNothingFoundLine(entry.Ref))
        return;
    // Only contents hits carry "index=". For them the file is TailOf the ref cut at its first '=',
    // and only .htm and .html files open.
    const bool contentsHit = entry.Ref.find("index=") != std::string::npos;
    // A contents entry may carry a scroll position after its file: the extension is the file's.
    std::string file = contentsHit ? TailOf(entry.Ref) : entry.Ref;
    if (contentsHit)
        file = file.substr(0, file.find('='));
    const std::string ext = LowerExtension(file);
    if (ext != ".htm" && ext != ".html")
        return;
    try {
        m_find.QueryWords = QueryWordsForOpen();
    } catch (const IsNoGoodWords &) {
        return;
    }
    if (!contentsHit) {
        // A text hit opens at the collection folder plus its file name. A contents hit first
        // selects its tree entry, when the index parses, then opens the ref's tail as given.
        m_host.OpenText(entry.Text, m_collection.CollectionFolder + entry.Ref);
    } else {
        m_host.EnsureTreeWindow();
        if (const auto index = ParseInt32(ValueOf(entry.Ref)))
            m_host.SelectByIndex(*index);
        m_host.OpenText(entry.Text, TailOf(entry.Ref));
    }
    m_controls.ScopeActiveTextEnabled = true;
    m_host.ControlsChanged();
    // Hits are marked only for text hits, with the current case, whole-word and forms options.
    if (entry.Kind == kLineTextHit)
        if (TFindTarget *target = m_host.ActiveText())
            m_request->ShowHitsInText(*target, m_find, line, m_controls.MatchCase, m_controls.WholeWord,
                                      m_controls.WordForms);
    // FindState holds the opened line's number, and the query now counts as unchanged.
    m_find.FindState = line;
    m_find.QueryChanged = false;
    m_host.ProcessEvents();
}

void TSearchWindowModel::Stop() {
    // The running flag is left to be cleared by the search itself and by RunSearch.
    m_request->Stop();
    m_controls.StopEnabled = false;
    m_host.ControlsChanged();
}

bool TSearchWindowModel::Escape() {
    // The active text stops marking in every case. The result is true (the window may close) only
    // when no search runs.
    if (TFindTarget *target = m_host.ActiveText())
        target->SetStopMarking(true);
    if (m_searchRunning) {
        // Esc ends any running search, the phrase step included, as Stop does.
        Stop();
        return false;
    }
    return true;
}

// Settings are read only when StartLastWin is set. Each flag goes through its setter, so dependent
// controls follow, and AllWords is applied only when stored true.
TSearchPlace TSearchWindowModel::ReadSettings(const TSettingsStore &store, bool startLastWin) {
    TSearchPlace place;
    if (!startLastWin)
        return place;
    place.Left = store.ReadInteger("SearchLeft");
    place.Top = store.ReadInteger("SearchTop");
    place.Width = store.ReadInteger("SearchWidth");
    place.State = store.ReadInteger("SearchState");
    if (const auto v = ReadFlag(store, "CaseSens"))
        SetMatchCase(*v);
    if (const auto v = ReadFlag(store, "WholeWord"))
        SetWholeWord(*v);
    if (const auto v = ReadFlag(store, "CircleSch"))
        SetCyclic(*v);
    if (const auto v = ReadFlag(store, "cWannaAnd"))
        if (*v)
            SetMode(TSearchMode::AllWords);
    if (const auto v = ReadFlag(store, "bDescT"))
        SetScopeContents(*v);
    if (const auto v = ReadFlag(store, "bAllT"))
        SetScopeAllTexts(*v);
    if (const auto v = ReadFlag(store, "bAll"))
        SetScopeActiveText(*v);
    if (const auto v = store.ReadBool("WordForms"))
        SetWordForms(*v);
    if (const auto v = store.ReadBool("RankHits"))
        SetRankByMatches(*v);
    // Re-applies the active-text scope last, so Scope and the other scope boxes end up as that
    // setter leaves them.
    if (m_controls.ScopeActiveText)
        SetScopeActiveText(true);
    return place;
}

// Writes only when StartLastWin is set. Place values are written only when present and the flags
// always, under the keys ReadSettings reads.
void TSearchWindowModel::WriteSettings(TSettingsStore &store, bool startLastWin, const TSearchPlace &place) const {
    if (!startLastWin)
        return;
    if (place.Left)
        store.WriteInteger("SearchLeft", *place.Left);
    if (place.Top)
        store.WriteInteger("SearchTop", *place.Top);
    if (place.Width)
        store.WriteInteger("SearchWidth", *place.Width);
    if (place.State)
        store.WriteInteger("SearchState", *place.State);
    store.WriteBool("CaseSens", m_controls.MatchCase);
    store.WriteBool("WholeWord", m_controls.WholeWord);
    store.WriteBool("CircleSch", m_controls.Cyclic);
    store.WriteBool("cWannaAnd", m_controls.Mode == TSearchMode::AllWords);
    store.WriteBool("bDescT", m_controls.ScopeContents);
    store.WriteBool("bAllT", m_controls.ScopeAllTexts);
    store.WriteBool("bAll", m_controls.ScopeActiveText);
    store.WriteBool("WordForms", m_controls.WordForms);
    store.WriteBool("RankHits", m_controls.RankByMatches);
}

} // namespace core
