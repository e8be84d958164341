/*
 * One worker thread, started in the constructor, works out hints from a newest-first queue guarded
 * by a single mutex. Hint answers from the finished map or queues the key. Run pops keys, computes
 * each outside the lock, stores it and posts Ready to the owner's thread. The destructor sets
 * quit, empties the queue and joins the thread.
 */
#include "ui/search/text_hints.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace ui {
namespace {

// Hints kept; the oldest requests beyond this are dropped from the queue.
constexpr size_t kMaxQueued = 64;

} // namespace

TTextHints::TTextHints(const core::TContentSource &files, QObject *parent)
    : QObject(parent), m_files(files), m_thread([this] { Run(); }) {}

TTextHints::~TTextHints() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

std::optional<core::TTextHint> TTextHints::Hint(const THintKey &key) {
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_done.find(key); it != m_done.end())
            return it->second;
        // Asking again for a queued key moves it to the front, so the rows shown now go first.
        // Beyond 64 the oldest request at the back is dropped; it is queued anew when asked for
        // again.
        const auto queued = std::find(m_queue.begin(), m_queue.end(), key);
        if (queued != m_queue.end())
            m_queue.erase(queued);
        m_queue.push_front(key);
        if (m_queue.size() > kMaxQueued)
            m_queue.pop_back();
    }
    m_wake.notify_one();
    return std::nullopt;
}

void TTextHints::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void TTextHints::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Idle is signalled whenever the queue is empty before waiting; WaitIdle also needs m_busy
        // false.
        if (m_queue.empty())
            m_idle.notify_all();
        m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (m_quit)
            return;
        const THintKey key = m_queue.front();
        m_queue.pop_front();
        // A key asked for while its hint was being worked out is neither done nor queued at that
        // moment, so it is queued again; this skips it once the first result is stored.
        if (m_done.count(key))
            continue;
        m_busy = true;
        // Unlocked during the read, so Hint calls from the list are not blocked by it.
        lock.unlock();
        const core::TTextHint hint =
            core::TextHint(m_files, key.Path, key.Words, key.MatchCase, key.WholeWord, key.Forms);
        lock.lock();
        m_done.emplace(key, hint);
        m_busy = false;
        // Told on the owner's thread; a hint done after the owner went is dropped there.
        QMetaObject::invokeMethod(
            this, [this, key] { emit Ready(key); }, Qt::QueuedConnection);
    }
}

} // namespace ui
