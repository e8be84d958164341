#pragma once
// What a search shows while it runs. The search window implements these; core calls them and
// never waits on them. Texts are Windows-1251.
#include <string>

namespace core {

// A progress bar.
class TProgressSink {
public:
    virtual ~TProgressSink() = default;

    virtual void SetMaximum(int maximum) = 0;
    // Called only when the position changes. The window repaints the bar here; for the contents
    // search, which has no idle callback, this is also the moment to process pending events.
    virtual void SetPosition(int position) = 0;
    virtual void SetVisible(bool visible) = 0;
    // The window that carries the bar, when it has a caption of its own.
    virtual void SetCaption(const std::string &caption) { (void)caption; }
};

// Warnings for the user: a message box with an OK button in the reader, stderr in the tools.
class TMessageSink {
public:
    virtual ~TMessageSink() = default;

    virtual void Warning(const std::string &text) = 0;
};

} // namespace core
