/*
 * Writes start-up timing lines to stderr when QUILLMARK_STARTUP_PROBE is set. InstallStartupProbe
 * makes a TStartupProbe a child of the window, so the probe lives as long as the window. The probe
 * watches the widget and, when one already exists, its native window, reports the first Expose and
 * the first Paint once each, and never consumes an event. ProbeMark reports a named step at the
 * moment it is called.
 */
#include "ui/startup/startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace ui {
namespace {

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

class TStartupProbe : public QObject {
public:
    TStartupProbe(QWidget *window, bool quit, const char *name) : QObject(window), m_quit(quit), m_name(name) {
        window->installEventFilter(this);
        // Exposure reaches the native window, not the widget.
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose && !m_mapped) {
            m_mapped = true;
            std::fprintf(stderr, "quillmark: %smapped %lld\n", m_name, NowMs());
        } else if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Reported once the paint has been delivered.
            QTimer::singleShot(0, this, [this] {
                std::fprintf(stderr, "quillmark: %spainted %lld\n", m_name, NowMs());
                std::fflush(stderr);
                // Only the probe installed with the default empty name ends the application;
                // probes on other windows just report.
                if (m_quit && !*m_name)
                    QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_quit;
    const char *m_name;
    bool m_mapped = false;
    bool m_painted = false;
};

} // namespace

void InstallStartupProbe(QWidget *window, const char *name) {
    const QByteArray value = qgetenv("QUILLMARK_STARTUP_PROBE");
    if (value.isEmpty() || !window)
        return;
    new TStartupProbe(window, value == "exit", name);
}

void ProbeMark(const char *step) {
    // Any set value turns the marks on, even an empty one, which InstallStartupProbe ignores.
    if (qEnvironmentVariableIsSet("QUILLMARK_STARTUP_PROBE"))
        std::fprintf(stderr, "quillmark: %s %lld\n", step, NowMs());
}

} // namespace ui
