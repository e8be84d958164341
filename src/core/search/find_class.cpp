/*
 * Runs the collection searches of TFindClass and steps through the hits inside an open text. Word
 * searches hand Query and the option flags to a TMakeFind engine over the index or the contents
 * tree. While the engine runs, Engine points to it so that Stop can reach it, and when Rank is set
 * the results are ordered by relevance. Phrase searches first take candidates from a word search
 * and then keep only the displayed pages or titles that hold the phrase. Style sheets are cached
 * in m_sheets for one pass. FindInText and ShowHitsInText walk the hits with a TFindTarget and
 * keep their place in TFindTextState between calls. The host pumps events, shows progress and
 * messages, and holds the running and stop states.
 */
#include "core/search/find_class.h"

#include "core/annotations/comment_mark.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/common/messages.h"
#include "core/search/forms_find.h"
#include "core/search/make_find.h"
#include "core/search/relevance.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"
#include "core/viewer/find_rule.h"
#include "core/viewer/viewer_paths.h"

#include <algorithm>

namespace core {
namespace {

// Candidates below this many keep the bar hidden.
constexpr size_t kPhraseBarFrom = 21;

} // namespace

std::string FileNamePart(std::string_view reference) {
    // "a\b\c.htm" gives "c.htm"; a reference without '\', '/' or ':' is returned whole.
    const size_t cut = reference.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? reference : reference.substr(cut + 1));
}

std::string LowerExtension(std::string_view name) {
    // Separators are searched too, so a dot in a folder name yields nothing: "dir.x\file" gives an
    // empty extension.
    const size_t dot = name.find_last_of(".\\/:");
    if (dot == std::string_view::npos || name[dot] != '.')
        return {};
    return Cp1251LowerCase(name.substr(dot));
}

TFindClass::TFindClass(TCollection &collection, TFindHost &host) : m_collection(collection), m_host(host) {}

TFindClass::~TFindClass() = default;

void TFindClass::Events() {
    // Without a clock every call pumps events; with one, the first call pumps and later ones at
    // most once per IdleIntervalMs.
    if (!IdleClock) {
        m_host.ProcessEvents();
        return;
    }
    const int64_t now = IdleClock();
    if (!m_eventsStarted || now - m_lastEvents >= IdleIntervalMs) {
        m_eventsStarted = true;
        m_lastEvents = now;
        m_host.ProcessEvents();
    }
}

void TFindClass::Stop() {
    // Engine is only set while a word search runs; at any other time Stop does nothing.
    if (Engine)
        Engine->StopRequested = true;
}

void TFindClass::OrderHits(std::vector<int> &wordCounts) {
    if (!Rank)
        return;
    // Query is split with SplitWords(..., false); without Rank the engine's order stays.
    OrderByRelevance(ResultRefs, ResultTitles, wordCounts, SplitWords(Query, false), {Forms, WholeWord, MatchCase});
}

bool TFindClass::WordSearchTexts() {
    TMakeFind engine(m_collection);
    ResultRefs.clear();
    ResultTitles.clear();
    std::vector<int> wordCounts;
    engine.Forms = Forms;
    // Word counts are only gathered when the results will be ranked.
    engine.WordCounts = Rank ? &wordCounts : nullptr;
    engine.OnIdle = [this] { m_host.ProcessEvents(); };
    engine.IdleClock = IdleClock;
    engine.IdleIntervalMs = IdleIntervalMs;
    engine.Progress = m_host.Progress();
    engine.Messages = m_host.Messages();
    // A Stop pressed before the engine existed counts too.
    engine.StopRequested = !m_host.StopEnabled();
    Engine = &engine;
    // Engine is cleared on both the normal and the throwing path so that it never points at this
    // local engine after the call.
    try {
        engine.SearchIndex(CollectionIndexPair(m_collection), Query, ResultRefs, ResultTitles,
                           MatchAll ? kAllWords : kAnyWord, WholeWord, MatchCase);
    } catch (...) {
        Engine = nullptr;
        throw;
    }
    Engine = nullptr;
    OrderHits(wordCounts);
    const bool found = !ResultRefs.empty();
    // A search that was stopped leaves the host not running.
    m_host.SetSearchRunning(!engine.StopRequested);
    return found;
}

bool TFindClass::WordSearchContents() {
    TMakeFind engine(m_collection);
    ResultRefs.clear();
    ResultTitles.clear();
    std::vector<int> wordCounts;
    engine.Forms = Forms;
    engine.WordCounts = Rank ? &wordCounts : nullptr;
    engine.Progress = m_host.Progress();
    engine.Messages = m_host.Messages();
    Engine = &engine;
    try {
        // Without a contents tree an empty one is searched, which gives no hits.
        static const TContentsEntries none;
        engine.SearchContents(ContentsTree ? *ContentsTree : none, Query, ResultRefs, ResultTitles,
                              MatchAll ? kAllWords : kAnyWord, WholeWord, MatchCase);
    } catch (...) {
        Engine = nullptr;
        throw;
    }
    Engine = nullptr;
    OrderHits(wordCounts);
    const bool found = !ResultRefs.empty();
    m_host.SetSearchRunning(!engine.StopRequested);
    return found;
}

std::optional<TFindClass::TFindPage> TFindClass::ReadPage(const std::string &path) {
    std::string html;
    try {
        // Only open and load errors make the page count as unreadable; any other exception passes
        // through.
        html = m_collection.Read(path).Take();
    } catch (const EFOpenError &) {
        return std::nullopt;
    } catch (const ELoadError &) {
        return std::nullopt;
    }
    // Style sheets are shared by many texts: each is read once per search.
    const TStyleSheetReader reader = [&](const std::string &href) -> std::optional<std::string> {
        // The href is resolved against the page's path; a sheet that cannot be read is cached as
        // nothing, so it is not tried again.
        const std::string sheet = ResolveLink(path, href);
        if (const auto known = m_sheets.find(sheet); known != m_sheets.end())
            return known->second;
        std::optional<std::string> bytes;
        try {
            bytes = m_collection.Read(sheet).Take();
        } catch (const EFOpenError &) {
        } catch (const ELoadError &) {
        }
        m_sheets.emplace(sheet, bytes);
        return bytes;
    };
    TDisplayedPage page = DisplayedPage(html, reader);
    // When DisplayedPage cannot give the exact displayed text, the viewer's own page, if the host
    // has one, takes its place.
    if (!page.Exact)
        if (auto shown = m_host.ViewerPage(path))
            page = std::move(*shown);
    // The positions of comment-mark pictures go into TFindText with the text.
    const std::vector<size_t> marks = CommentMarkPictures(html, page.Text);
    return TFindPage{std::move(page.Title), TFindText(page.Text, marks)};
}

bool TFindClass::PhraseSearch(bool inTexts) {
    ResultRefs.clear();
    ResultTitles.clear();
    // A second TFindClass runs the word search, so this object's options and results stay put; it
    // always matches all words and never cycles.
    TFindClass candidates(m_collection, m_host);
    candidates.MatchCase = MatchCase;
    candidates.WholeWord = WholeWord;
    candidates.ContentsTree = ContentsTree;
    candidates.Query = Query;
    candidates.MatchAll = true;
    candidates.Cyclic = false;
    candidates.Forms = Forms;
    candidates.IdleClock = IdleClock;
    candidates.IdleIntervalMs = IdleIntervalMs;
    TProgressSink *bar = m_host.Progress();

    // Over the contents: the candidates come from the tree, and a candidate stays only if its
    // title holds the phrase.
    if (!inTexts) {
        candidates.WordSearchContents();
        // The query is lowered once for case-blind comparison.
        const std::string query = MatchCase ? Query : Cp1251LowerCase(Query);
        TFormsQuery forms(Forms ? std::string_view(Query) : std::string_view());
        for (size_t i = 0; i < candidates.ResultRefs.size(); ++i) {
            const std::string &title = candidates.ResultTitles[i];
            if (Forms) {
                std::u16string caption;
                // The title is widened byte by byte from Windows-1251 to UTF-16 for the forms
                // matcher.
                for (const char c : title)
                    caption += static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(c)));
                if (forms.Find(TFindText(caption, {}), 0).Start < 0)
                    continue;
            } else if ((MatchCase ? title : Cp1251LowerCase(title)).find(query) == std::string::npos) {
                continue;
            }
            ResultRefs.push_back(candidates.ResultRefs[i]);
            ResultTitles.push_back(title);
        }
        std::vector<int> wordCounts;
        OrderHits(wordCounts);
        // The running state is set to mirror the stop control.
        m_host.SetSearchRunning(m_host.StopEnabled());
        if (bar)
            bar->SetVisible(false);
        return !ResultRefs.empty();
    }

    // The index narrows the texts to those holding every word of the phrase as a whole word.
    MatchAll = true;
    // WholeWord is saved and restored on both paths; MatchAll stays true after the call.
    const bool wholeWord = WholeWord;
    WholeWord = true;
    try {
        WordSearchTexts();
    } catch (...) {
        WholeWord = wholeWord;
        throw;
    }
    WholeWord = wholeWord;
    // The candidates are moved out because PhraseCandidates fills ResultRefs anew.
    std::vector<std::string> found = std::move(ResultRefs);
    ResultRefs.clear();
    ResultTitles.clear();
    const bool any = PhraseCandidates(found);
    std::vector<int> wordCounts;
    OrderHits(wordCounts);
    return any;
}

bool TFindClass::PhraseCandidates(const std::vector<std::string> &candidates) {
    ResultRefs.clear();
    ResultTitles.clear();
    TProgressSink *bar = m_host.Progress();
    const size_t count = candidates.size();
    int position = 0;
    if (bar) {
        // The bar moves once per two candidates, so 45 candidates give a maximum of 22, and it
        // shows because 45 is at least 21.
        bar->SetMaximum(static_cast<int>(count / 2));
        bar->SetPosition(0);
        bar->SetVisible(count >= kPhraseBarFrom);
    }
    // The sheet cache starts and ends every pass empty.
    m_sheets.clear();
    TFormsQuery forms(Forms ? std::string_view(Query) : std::string_view());
    for (size_t i = 0; i < count; ++i) {
        // The loop also ends after a text once the host's stop control is disabled.
        if (!m_host.SearchRunning())
            break;
        // On every second candidate (i = 1, 3, 5...) the bar steps and events are pumped.
        if ((i + 1) % 2 == 0) {
            if (bar)
                bar->SetPosition(++position);
            Events();
        }
        const std::string &ref = candidates[i];
        // Only ".htm" references are read; the extension is lower-cased, so ".HTM" counts too.
        if (LowerExtension(ref) != ".htm")
            continue;
        // A text that cannot be read is passed over; the others are still searched.
        const std::optional<TFindPage> page = ReadPage(m_collection.CollectionFolder + FileNamePart(ref));
        // The page is read from the collection folder by file name alone; the whole phrase is
        // matched through the forms query or through Find with the case and whole-word options.
        const bool holds = page && (Forms ? forms.Find(page->Text, 0).Start >= 0
                                          : page->Text.Find(Query, 0, WholeWord, MatchCase).Start >= 0);
        if (holds) {
            ResultRefs.push_back(ref);
            ResultTitles.push_back(page->Title);
        }
        Events();
        if (!m_host.StopEnabled())
            break;
    }
    m_sheets.clear();
    m_host.SetSearchRunning(m_host.StopEnabled());
    if (bar)
        bar->SetVisible(false);
    return !ResultRefs.empty();
}

// Finds the words from `from` on; a word without a hit hands over to the next, which is searched
// from the start of the text.
bool TFindClass::Walk(TFindTarget &target, TFindTextState &state, int from, bool forms) const {
    // Leaves FindWordIndex at the hit's word, or at the last word when nothing matched.
    const int words = static_cast<int>(state.QueryWords.size());
    for (int i = from; i < words; ++i) {
        const std::string &word = state.QueryWords[static_cast<size_t>(i)];
        // The target's find goes on from its current position.
        if (forms ? target.FindForms(word) : target.Find(word, WholeWord, MatchCase)) {
            state.FindWordIndex = i;
            return true;
        }
        if (i + 1 < words) {
            state.FindWordIndex = i + 1;
            target.SetSelStart(0);
        }
    }
    return false;
}

void TFindClass::FollowUp(TFindTarget &target, TFindTextState &state, bool found) const {
    target.ShowCurrentHit(found);
    // The marks show the hits; the selection would hide the current one's colours.
    target.SetSelLength(0);
    target.FollowScrollBar();
    // The caret is kept so that a continued search starts one character past it.
    state.FindPosition = target.Caret();
}

TFindOutcome TFindClass::FindInText(TFindTarget &target, TFindTextState &state, bool anyWord, bool cyclic) {
    // With anyWord each word of Query is searched in turn; otherwise the whole Query is one word.
    state.QueryWords = anyWord ? SplitWords(Query, true) : std::vector<std::string>{Query};
    target.SetStopMarking(false);
    m_host.SetSearchRunning(true);
    // A changed query always starts over.
    if (state.QueryChanged)
        state.FindState = kFindStart;
    int from = 0;
    if (state.FindState == kFindContinue) {
        from = state.FindWordIndex;
        // Starting one past the stored position keeps the same hit from being found again.
        target.SetCaret(state.FindPosition + 1);
    } else {
        state.FindWordIndex = 0;
        // The state is told when clearing removed any marks.
        if (target.ClearHighlights())
            state.MarksRemoved();
        // Hits are marked afresh only when the query changed.
        if (state.QueryChanged) {
            state.QueryChanged = false;
            state.FindState = kFindStart;
            if (Forms)
                target.HighlightForms(state.QueryWords);
            else
                target.HighlightHits(state.QueryWords, MatchCase, WholeWord);
        }
        // The marking can be stopped; the search then returns before moving the caret.
        if (target.StopMarking())
            return TFindOutcome::Interrupted;
        target.SetCaret(0);
    }

    TFindOutcome outcome = TFindOutcome::Hit;
    if (!Walk(target, state, std::max(0, from), Forms)) {
        bool found = false;
        // A cyclic search goes round once more from the top with the first word.
        if (cyclic) {
            state.FindWordIndex = 0;
            target.SetSelStart(0);
            found = Walk(target, state, 0, Forms);
        }
        if (!found) {
            if (TMessageSink *messages = m_host.Messages())
                messages->Warning(messages::SearchFinished());
            state.FindState = kFindFinished;
            state.QueryChanged = true;
            // The state becomes finished and the query counts as changed, so the next call starts
            // over and marks the hits again; a cyclic search reports NotFound, a non-cyclic one
            // Finished.
            outcome = cyclic ? TFindOutcome::NotFound : TFindOutcome::Finished;
            state.FindWordIndex = 0;
            target.SetSelStart(0);
        }
    }
    FollowUp(target, state, outcome == TFindOutcome::Hit);
    // Finished turns into a fresh start; every other state, a start that found a hit included,
    // continues next time.
    state.FindState = state.FindState == kFindFinished ? kFindStart : kFindContinue;
    return outcome;
}

void TFindClass::ShowHitsInText(TFindTarget &target, TFindTextState &state, int line, bool matchCase, bool wholeWord,
                                bool forms) {
    target.SetStopMarking(false);
    // A start or a continued search clears the hits-shown flag, so the hits are marked again
    // below.
    if (state.FindState == kFindStart || state.FindState == kFindContinue)
        target.SetHitsShown(false);
    if (!target.HitsShown() || state.QueryChanged) {
        if (forms)
            target.HighlightForms(state.QueryWords);
        else
            target.HighlightHits(state.QueryWords, matchCase, wholeWord);
    }
    if (target.StopMarking())
        return;
    int from = 0;
    // When line equals the stored state the walk goes on after the last position; otherwise it
    // starts at the top with the first word.
    if (line == state.FindState) {
        from = std::max(0, state.FindWordIndex);
        target.SetCaret(state.FindPosition + 1);
    } else {
        state.FindWordIndex = 0;
        target.SetCaret(0);
    }
    bool found = Walk(target, state, from, forms);
    if (!found) {
        // Past the last hit: round again from the top, without a word.
        state.FindWordIndex = 0;
        target.SetSelStart(0);
        found = Walk(target, state, 0, forms);
    }
    // The caret is stored whether or not the second round found a hit.
    FollowUp(target, state, found);
}

} // namespace core
