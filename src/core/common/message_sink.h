#pragma once
// Texts for the user leave core through this sink; the reader shows them in message boxes, the
// command-line tool writes them to stderr. Texts are Windows-1251.
#include <string>

namespace core {

enum class TMessageKind { Information, Warning, Error };

class TMessageSink {
public:
    virtual ~TMessageSink() = default;

    virtual void Message(TMessageKind kind, const std::string &text) = 0;

    void Information(const std::string &text) { Message(TMessageKind::Information, text); }
    void Warning(const std::string &text) { Message(TMessageKind::Warning, text); }
    void Error(const std::string &text) { Message(TMessageKind::Error, text); }
};

// A progress bar. Called only when something changes; the reader repaints here.
class TProgressSink {
public:
    virtual ~TProgressSink() = default;

    virtual void SetMaximum(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void SetVisible(bool visible) = 0;
    // The window that carries the bar, when it has a caption of its own.
    virtual void SetCaption(const std::string &caption) { (void)caption; }
};

} // namespace core
