#pragma once
// The small status window of a formatting or printing run: "Форматирование текста", a centred
// status label and "Отмена". The run goes on inside the window's modal loop, page after page; the
// button, any key or closing the window stops it after the current page.
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace platform {
class TPageRecorder;
class TPrintDocument;
} // namespace platform

namespace ui {

class TPrnStatusForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrnStatusForm(QWidget *parent = nullptr);

    // Records every page of the document into the recorder at the print zoom. True when aborted
    // (cancelled, or no printer could be reached); the pages recorded until then stay.
    bool StartFormat(platform::TPrintDocument &doc, platform::TPageRecorder &recorder, float printZoom);
    // Prints pages first to last (from 1) at the print zoom to the recorder's printer, with the page
    // headers when the recorder's pages carry them. True when aborted or failed; Error() tells what
    // failed.
    bool StartPrint(platform::TPrintDocument &doc, platform::TPageRecorder &recorder, float printZoom, int firstPage,
                    int lastPage);
    // The run's progress: sets abort once the user has cancelled, else shows "Форматирование ..."
    // (0) or "Номер страницы N" and lets the window repaint and take input.
    void PageProgress(int pageNumber, bool &abort);

    QLabel *StatusLabel() const { return m_status; }
    QPushButton *CancelButton() const { return m_cancel; }
    bool Cancelled() const { return m_cancelled; }
    const QString &Error() const { return m_error; }

    // Called after the label shows a page, while the run goes on (tests press keys here).
    std::function<void(int pageNumber)> OnPageShown;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    enum class TRun { Format, Print };
    bool Start(TRun run);
    void Run();

    QLabel *m_status;
    QPushButton *m_cancel;
    bool m_cancelled = false;
    bool m_running = false;
    QString m_error;
    TRun m_run = TRun::Format;
    platform::TPrintDocument *m_doc = nullptr;
    platform::TPageRecorder *m_recorder = nullptr;
    float m_zoom = 1.0f;
    int m_first = 1;
    int m_last = 1;
};

} // namespace ui
