/*
 * Runs the resource watch once a second on a QTimer and passes the low-resources text to the
 * warning hook on the ticks the watch chooses. The hook defaults to a warning box.
 */
#include "ui/startup/check_mess.h"

#include "core/common/messages.h"

#include "platform/message_sink.h"
#include "platform/qt_text.h"

namespace ui {

TCheckMess::TCheckMess(QObject *owner, core::TResourceQuery query, std::function<void(const QString &)> showWarning)
    : QObject(owner), m_watch(std::move(query)), m_showWarning(std::move(showWarning)) {
    setObjectName(QStringLiteral("CheckMess"));
    if (!m_showWarning)
        m_showWarning = [](const QString &text) { platform::ShowMessage(platform::TMessageKind::Warning, text); };
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TCheckMess::Check);
    m_timer.start();
}

void TCheckMess::Check() {
    const auto tick = m_watch.Tick();
    if (tick.Sufficient)
        return;
    // The timer rests while the warning is open, so warnings never stack up.
    m_timer.stop();
    // The watch decides whether a shortfall gets a warning; a short tick without ShowWarning only
    // restarts the timer.
    if (tick.ShowWarning)
        m_showWarning(platform::FromCp1251(core::messages::LowResourcesWarning()));
    m_timer.start();
}

} // namespace ui
