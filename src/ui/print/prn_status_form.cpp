/*
 * A modal status window that runs a formatting or printing job inside its own event loop.
 * StartFormat and StartPrint store the document, the recorder and the range, and Start then posts
 * a private event and enters exec(). When that event arrives, Run calls the platform routine,
 * which reports each page through PageProgress. PageProgress updates the label and pumps events so
 * that the button, keys and close requests can set m_cancelled; it then turns that flag into an
 * abort. Run ends the loop with done(), and the Start methods return true for any result other
 * than Accepted.
 */
#include "ui/print/prn_status_form.h"

#include "core/print/print_texts.h"

#include "platform/print/page_formatter.h"
#include "platform/print/page_recorder.h"
#include "platform/qt_text.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ui {
namespace {

// Posted to the window itself once its modal loop runs.
const QEvent::Type kStartRun = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

// A tool window; with CustomizeWindowHint and only the title hint, no window buttons are
// requested.
TPrnStatusForm::TPrnStatusForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_status(new QLabel(this)),
      m_cancel(new QPushButton(QStringLiteral("Отмена"), this)) {
    setObjectName(QStringLiteral("PrnStatusForm"));
    setWindowTitle(QStringLiteral("Форматирование текста"));
    setModal(true);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setText(QStringLiteral("Статус"));
    m_status->setAlignment(Qt::AlignCenter);
    // Keeps the label at least 220 px wide, whatever text the progress puts into it.
    m_status->setMinimumWidth(220);
    m_cancel->setObjectName(QStringLiteral("CancelBut"));
    // The window itself takes the keys: any key cancels.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setAutoDefault(false);
    // Only sets the flag; the run notices it at its next page callback.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // With the button unable to take focus, the dialog itself receives the key presses that
    // keyPressEvent turns into a cancel.
    setFocusPolicy(Qt::StrongFocus);
    adjustSize();
    // Centres the window on the primary screen's free area; with no screen the position is left to
    // Qt.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TPrnStatusForm::StartFormat(platform::TPrintDocument &doc, platform::TPageRecorder &recorder, float printZoom) {
    m_doc = &doc;
    m_recorder = &recorder;
    m_zoom = printZoom;
    // m_first and m_last keep whatever the last StartPrint set; a formatting run does not read
    // them.
    return Start(TRun::Format);
}

bool TPrnStatusForm::StartPrint(platform::TPrintDocument &doc, platform::TPageRecorder &recorder, float printZoom,
                                int firstPage, int lastPage) {
    m_doc = &doc;
    m_recorder = &recorder;
    m_zoom = printZoom;
    m_first = firstPage;
    m_last = lastPage;
    return Start(TRun::Print);
}

bool TPrnStatusForm::Start(TRun run) {
    m_run = run;
    m_cancelled = false;
    m_error.clear();
    // The run is posted rather than called, so Run executes inside the modal loop entered by
    // exec(). Calling it directly would make done() happen before that loop exists.
    QCoreApplication::postEvent(this, new QEvent(kStartRun));
    // True means aborted: cancelled, failed, or closed without an accepted result.
    return exec() != QDialog::Accepted;
}

bool TPrnStatusForm::event(QEvent *e) {
    if (e->type() == kStartRun) {
        // Consumes the private event so QDialog never sees it.
        Run();
        return true;
    }
    return QDialog::event(e);
}

void TPrnStatusForm::Run() {
    m_running = true;
    // Stays true for a print run whose recorder has no printer, so that case ends as aborted.
    bool aborted = true;
    const platform::TPageProgress progress = [this](int n, bool &abort) { PageProgress(n, abort); };
    try {
        if (m_run == TRun::Format) {
            // RecordPages returns true when aborted; the pages recorded until then stay in the
            // recorder.
            aborted = platform::RecordPages(*m_doc, *m_recorder, m_zoom, progress);
        } else if (QPrinter *printer = m_recorder->Printer()) {
            const platform::TPrintResult result =
                platform::PrintPages(*m_doc, *printer, printer->resolution(), m_zoom, {m_first, m_last},
                                     m_recorder->PrintPageNumbers, progress, &m_error);
            aborted = result != platform::TPrintResult::Printed;
        }
    } catch (const std::exception &e) {
        // The exception's text becomes the run's error, so Error() explains the abort.
        m_error = platform::ErrorText(e);
        aborted = true;
    }
    m_running = false;
    // A cancel requested during the last page still rejects, even when the routine itself finished
    // every page.
    done(aborted || m_cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void TPrnStatusForm::PageProgress(int pageNumber, bool &abort) {
    // Cancellation is seen only here, between pages, so the page in progress always completes.
    if (m_cancelled) {
        abort = true;
        return;
    }
    m_status->setText(platform::FromCp1251(core::ProgressText(pageNumber)));
    // Draws at once instead of waiting for the event loop.
    m_status->repaint();
    if (OnPageShown)
        OnPageShown(pageNumber);
    // Lets clicks, keys and close requests reach the window between pages; each of them only sets
    // m_cancelled.
    QCoreApplication::processEvents();
}

void TPrnStatusForm::keyPressEvent(QKeyEvent *event) {
    // Every key press that reaches the window cancels and is consumed. Start clears the flag again
    // at the beginning of each run.
    m_cancelled = true;
    event->accept();
}

void TPrnStatusForm::closeEvent(QCloseEvent *event) {
    // While a run is going, closing only requests the cancel; the window stays open until Run
    // calls done().
    if (m_running) {
        m_cancelled = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TPrnStatusForm::reject() {
    // Escape and the window's close button cancel; the run itself closes the window.
    if (m_running) {
        m_cancelled = true;
        return;
    }
    QDialog::reject();
}

} // namespace ui
