#pragma once
// The print preview: a maximised modal window showing the recorded pages of a print document,
// with the view zoom, the print zoom, the orientation and the page numbers to change, one or two
// pages side by side, go-to-page and printing of a page range. What prints is what the preview
// shows: the same page numbers, print zoom, orientation and pages.
//
// The window owns its page recorder; the document is the caller's and outlives the window.
// Geometry, zoom steps and texts come from core/print.
#include "core/print/preview_zoom.h"

#include "ui/print/print_dialog.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace platform {
class TPageRecorder;
class TPrintDocument;
class TPrinterProvider;
} // namespace platform

namespace ui {

class TPagePaintBox;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    enum class TTool { PrintZoom, ViewZoom, Hand };

    // Builds the preview and records the pages. aborted is set when there is no recording (no
    // printer, a recorder failure, or the user cancelled the formatting): then the caller destroys
    // the window without showing it. In picture mode with a picture size, the start print zoom and
    // the orientation fit the picture on one page.
    TPreviewForm(QWidget *owner, int pictureHeight, int pictureWidth, bool pictureMode, bool &aborted,
                 platform::TPrintDocument &viewer, const platform::TPrinterProvider &printers,
                 TPrintDialogRunner printDialog = RunPrintDialog);
    ~TPreviewForm() override;

    // Records all pages again at the current print zoom; true when aborted.
    bool Reformat();
    void ShowPage(int index);
    void UpdateNavigation();
    // Places the pages for the zoom list, the layout and the window size.
    void LayoutPages();

    // What the toolbar does (the buttons, the keys and the tests call these).
    void PrintClick();
    void OrientationClick();
    void FirstPageClick();
    void PrevPageClick();
    void NextPageClick();
    void LastPageClick();
    void GoToPageClick();
    void FitPageClick();
    void FitWidthClick();
    void RestoreStartPrintZoomClick();
    void SelectTool(TTool tool);
    void OnePageClick();
    void TwoPagesClick();
    void PageNumbersClick();
    void HelpClick();
    // A zoom list entry chosen: the layout runs twice (the scroll bars settle).
    void ZoomChange();

    // Mouse on a page: box 0 shows the current page, box 1 the next one.
    void PageMouseDown(int box, Qt::MouseButton button, const QPoint &point);
    void PageMouseMove(int box, Qt::MouseButtons buttons, const QPoint &point);
    void PageMouseUp(int box, Qt::MouseButton button);
    void PaintPage(int box, QPainter &painter, const QSize &size);

    int CurrentPage() const { return m_current; }
    int PageCount() const;
    float PrintZoom() const { return m_printZoom; }
    float StartPrintZoom() const { return m_startPrintZoom; }
    double ViewZoom() const { return m_viewZoom; }
    TTool Tool() const { return m_tool; }
    bool TwoPages() const;
    core::TFitMode FitMode() const { return m_fit; }
    platform::TPageRecorder &Recorder() const { return *m_recorder; }
    // The cursor the whole window shows now (a TPreviewCursor number).
    int ScreenCursor() const { return m_screenCursor; }
    QWidget *PagePanel(int box) const;
    QWidget *PaintBox(int box) const;
    QScrollArea *ScrollBox() const { return m_scroll; }
    QComboBox *ZoomBox() const { return m_zoomBox; }
    QWidget *Container() const { return m_container; }

    // "Помощь" and F1; the reader shows its help topic on printing here.
    std::function<void()> OnHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *AddButton(const char *name, const QString &hint, int glyph, void (TPreviewForm::*slot)(),
                           bool checkable = false);
    void BuildWindow();
    void SetScreenCursor(int id);
    void SetPaintBoxCursors(int id);
    void ShowOrientationGlyph();
    // After a print zoom, orientation or start zoom change that was not cancelled.
    void AfterReformat();
    bool HandleKey(QKeyEvent *event);

    platform::TPrintDocument &m_viewer;
    std::unique_ptr<platform::TPageRecorder> m_recorder;
    TPrintDialogRunner m_printDialog;
    int m_current = 0;
    float m_startPrintZoom = 1.0f;
    float m_printZoom = 1.0f;
    double m_viewZoom = 1.0;
    TTool m_tool = TTool::ViewZoom;
    core::TFitMode m_fit = core::TFitMode::Page;
    bool m_dragging = false;
    QPoint m_dragStart;
    int m_screenCursor = 0;

    QToolButton *m_printBut = nullptr;
    QToolButton *m_orientationBut = nullptr;
    QToolButton *m_firstBut = nullptr;
    QToolButton *m_prevBut = nullptr;
    QToolButton *m_nextBut = nullptr;
    QToolButton *m_lastBut = nullptr;
    QToolButton *m_goToBut = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QToolButton *m_fitPageBut = nullptr;
    QToolButton *m_fitWidthBut = nullptr;
    QToolButton *m_restoreBut = nullptr;
    QToolButton *m_printZoomBut = nullptr;
    QToolButton *m_viewZoomBut = nullptr;
    QToolButton *m_handBut = nullptr;
    QToolButton *m_onePageBut = nullptr;
    QToolButton *m_twoPageBut = nullptr;
    QToolButton *m_numbersBut = nullptr;
    QToolButton *m_helpBut = nullptr;
    QToolButton *m_closeBut = nullptr;
    QWidget *m_toolbar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_container = nullptr;
    QWidget *m_pages[2] = {nullptr, nullptr};
    TPagePaintBox *m_boxes[2] = {nullptr, nullptr};
    QWidget *m_statusPanel = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_viewZoomLabel = nullptr;
    QLabel *m_printZoomLabel = nullptr;
    QLabel *m_hintLabel = nullptr;
};

} // namespace ui
