#pragma once
// The hints of the text hits in the search window's result list, worked out on a thread of their
// own when the list first asks for one, so that neither the list nor a search waits for them.
// Texts are read through the collection, whose reads are safe from several threads.
#include "core/search/text_hint.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace core {
class TContentSource;
}

namespace ui {

// What a hint is asked for: the text and the query as it was searched.
struct THintKey {
    std::string Path; // program path of the text
    std::vector<std::string> Words;
    bool MatchCase = false;
    bool WholeWord = false;
    bool Forms = false; // every form of each word counts

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted comparison
    auto operator<=>(const THintKey &) const = default;
};

class TTextHints : public QObject {
    Q_OBJECT
public:
    // The source must outlive this object.
    explicit TTextHints(const core::TContentSource &files, QObject *parent = nullptr);
    ~TTextHints() override;

    // The hint when it is known; otherwise nullopt, and the work is queued (the newest request goes
    // first) and Ready is emitted on this object's thread when it is done.
    std::optional<core::TTextHint> Hint(const THintKey &key);
    // Waits until nothing is queued or being worked on (tests).
    void WaitIdle();

signals:
    void Ready(const ui::THintKey &key);

private:
    void Run();

    const core::TContentSource &m_files;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<THintKey> m_queue;
    std::map<THintKey, core::TTextHint> m_done;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace ui
