#pragma once
// A collection of a few texts with their indexes in a temporary program folder, a host that stands
// for the search window, and a text target that stands for a viewer with its annotation editor.
#include "search_test_util.h"

#include "core/search/find_class.h"
#include "core/search/index_builder.h"
#include "core/search/search_window_model.h"
#include "core/viewer/displayed_text.h"
#include "core/viewer/find_rule.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace searchtest {

// Texts under Works\ and their indexes; each text is (file name, title in the file index, HTML).
class TTextCollection : public TSearchFolder {
public:
    struct TText {
        std::string Ref, IndexTitle, Html;
        bool OnDisk = true;
    };

    void Build(const std::vector<TText> &texts) {
        core::TIndexBuilder builder;
        for (const TText &t : texts) {
            builder.AddText(t.Ref, t.IndexTitle, t.Html);
            if (t.OnDisk)
                Write("Works/" + t.Ref, t.Html);
        }
        WriteKeywords(builder.KeywordIndex());
        WriteFiles(builder.FileIndex());
    }
};

class TFakeFindHost : public core::TFindHost {
public:
    void ProcessEvents() override {
        ++Events;
        if (OnEvents)
            OnEvents();
    }
    bool SearchRunning() const override { return Running; }
    void SetSearchRunning(bool running) override { Running = running; }
    bool StopEnabled() const override { return Stop; }
    core::TProgressSink *Progress() override { return &Bar; }
    core::TMessageSink *Messages() override { return &Shown; }
    std::optional<core::TDisplayedPage> ViewerPage(const std::string &path) override {
        Asked.push_back(path);
        return Viewer ? Viewer(path) : std::nullopt;
    }

    int Events = 0;
    std::function<void()> OnEvents;
    bool Running = true;
    bool Stop = true;
    TRecordingProgress Bar;
    TRecordingMessages Shown;
    std::vector<std::string> Asked;
    std::function<std::optional<core::TDisplayedPage>(const std::string &)> Viewer;
};

// A viewer over a displayed text with the find rule of the real one, and an annotation editor that
// records its marking.
class TFakeTarget : public core::TFindTarget {
public:
    explicit TFakeTarget(const std::string &html = {}) { Load(html); }
    void Load(const std::string &html) {
        Text = core::DisplayedPage(html).Text;
        Caret_ = 0;
        SelLength_ = 0;
    }

    int Caret() const override { return Caret_; }
    void SetCaret(int position) override { SetSelStart(position); }
    void SetSelStart(int position) override {
        Caret_ = std::clamp(position, 0, static_cast<int>(Text.size()));
        SelStart_ = Caret_;
        SelLength_ = 0;
    }
    void SetSelLength(int length) override { SelLength_ = length; }
    bool Find(const std::string &what, bool wholeWord, bool matchCase) override {
        const int64_t hit = core::FindInDisplayedText(Text, what, static_cast<size_t>(Caret_), wholeWord, matchCase);
        if (hit < 0)
            return false;
        SelStart_ = static_cast<int>(hit);
        SelLength_ = static_cast<int>(what.size());
        Caret_ = SelStart_ + SelLength_;
        Hits.push_back(SelStart_);
        return true;
    }
    void FollowScrollBar() override { ++Follows; }
    bool StopMarking() const override { return Stop; }
    void SetStopMarking(bool stop) override { Stop = stop; }
    bool HitsShown() const override { return Shown; }
    void SetHitsShown(bool shown) override { Shown = shown; }
    bool ClearHighlights() override {
        const bool had = Shown;
        if (Shown)
            ++Cleared;
        Shown = false;
        return had;
    }
    void HighlightHits(const std::vector<std::string> &words, bool matchCase, bool wholeWord) override {
        Shown = true;
        Marked.push_back(words);
        MarkedCase = matchCase;
        MarkedWhole = wholeWord;
        if (EscWhileMarking)
            Stop = true;
    }

    std::u16string Text;
    int Caret_ = 0, SelStart_ = 0, SelLength_ = 0;
    std::vector<int> Hits; // start of every hit found, in order
    int Follows = 0;
    bool Stop = false, Shown = false, EscWhileMarking = false;
    int Cleared = 0;
    std::vector<std::vector<std::string>> Marked;
    bool MarkedCase = false, MarkedWhole = false;
};

} // namespace searchtest
