#pragma once
// SIGTERM, SIGINT and SIGHUP arrive as a Qt signal on the GUI thread, so that the reader ends as
// closing its window ends it instead of being dropped with its settings unwritten.
//
// A signal handler can only reach the program through state it finds on its own: the write end
// of a socket pair, kept in one atomic of this file. One watcher exists at a time; it puts the
// default handlers back when it goes.
#include <QObject>

class QSocketNotifier;

namespace platform {

class TSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit TSignalWatcher(QObject *parent = nullptr);
    ~TSignalWatcher() override;

    // False where the signals cannot be watched (no socket pair, or another watcher is active).
    bool Active() const { return m_notifier != nullptr; }

signals:
    // The number of the signal, once per delivery.
    void Received(int signal);

private:
    void Drain();

    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
