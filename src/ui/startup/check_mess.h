#pragma once
// The resource watch: once a second it asks the system how much is free and warns once each time
// the reader falls short. No query exists off old Windows, so there it always passes.
#include "core/startup/startup_rules.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

class TCheckMess : public QObject {
    Q_OBJECT
public:
    // showWarning defaults to a warning box; tests hand in their own.
    explicit TCheckMess(QObject *owner, core::TResourceQuery query = nullptr,
                        std::function<void(const QString &)> showWarning = nullptr);

    bool Sufficient() const { return m_watch.SufficientAtLastCheck(); }
    QTimer &Timer() { return m_timer; }
    // One tick, as the timer runs it.
    void Check();

private:
    core::TResourceWatch m_watch;
    std::function<void(const QString &)> m_showWarning;
    QTimer m_timer;
};

} // namespace ui
