/*
 * Runs the print preview: a toolbar, a scroll area holding one or two page panels with paint
 * boxes, and a status line. The constructor builds the widgets, creates the page recorder and
 * records the pages through a status form. Each later change of print zoom, orientation or page
 * numbers records the pages again, and AfterReformat then lays them out again and clamps the
 * current page. Page sizes come from ComputePreviewLayout, using the viewport size and the printer
 * metrics. The mouse tools (print zoom, view zoom, hand) and the keys drive zoom, scrolling and
 * paging; keys are caught on child widgets by the event filter.
 */
#include "ui/print/preview_form.h"

#include "core/print/print_texts.h"

#include "platform/message_sink.h"
#include "platform/print/page_recorder.h"
#include "platform/print/print_document.h"
#include "platform/qt_text.h"

#include "ui/print/go_page_form.h"
#include "ui/print/preview_images.h"
#include "ui/print/prn_status_form.h"
#include "ui/text/busy_cursor.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace ui {

// A page of the preview: paints the recorded page and hands the mouse to the window.
class TPagePaintBox : public QWidget {
public:
    // Mouse tracking sends plain moves to PageMouseMove, which resets the cursor. The box is
    // marked opaque because paintEvent fills all of it.
    TPagePaintBox(TPreviewForm *form, int box, QWidget *parent) : QWidget(parent), m_form(form), m_box(box) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // box is 0 or 1, and the form adds it to the current page index.
        m_form->PaintPage(m_box, painter, size());
    }
    void mousePressEvent(QMouseEvent *e) override {
        m_form->PageMouseDown(m_box, e->button(), e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        m_form->PageMouseMove(m_box, e->buttons(), e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *e) override { m_form->PageMouseUp(m_box, e->button()); }

private:
    TPreviewForm *m_form;
    int m_box;
};

namespace {

QString Text(const std::string &cp1251) {
    return platform::FromCp1251(cp1251);
}

// Maps the Qt button to the core's three cases; any button other than left and right becomes
// Other.
core::TClickButton ClickButton(Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        return core::TClickButton::Left;
    if (button == Qt::RightButton)
        return core::TClickButton::Right;
    return core::TClickButton::Other;
}

} // namespace

TPreviewForm::TPreviewForm(QWidget *owner, int pictureHeight, int pictureWidth, bool pictureMode, bool &aborted,
                           platform::TPrintDocument &viewer, const platform::TPrinterProvider &printers,
                           TPrintDialogRunner printDialog)
    : QDialog(owner), m_viewer(viewer), m_printDialog(std::move(printDialog)) {
    // aborted starts as true, so every early return reports failure. Only a first recording that
    // Reformat reports as not aborted clears it.
    aborted = true;
    BuildWindow();
    // 1. Start state: fit page, the view-zoom tool (the screen cursor is left alone).
    m_zoomBox->setCurrentIndex(core::kZoomFitPage);
    m_tool = TTool::ViewZoom;
    m_viewZoomBut->setChecked(true);
    SetPaintBoxCursors(crZoom);

    // 2. The recorder; its messages tell when there is no printer.
    try {
        // When the recorder throws, m_recorder stays empty and aborted stays true. PageCount then
        // gives 0, and LayoutPages, PaintPage and ShowOrientationGlyph return at once.
        m_recorder = std::make_unique<platform::TPageRecorder>(printers, owner);
    } catch (const std::exception &) {
        SetBusyCursor(false);
        return;
    }
    // Page numbers start off; NumberIsBut turns them on and off.
    m_recorder->PrintPageNumbers = false;

    // 3. Start print zoom, then the first recording.
    if (m_recorder->Metrics()) {
        // Without metrics nothing is recorded, and aborted stays true.
        m_startPrintZoom = 1.0f;
        // A picture with both sizes non-zero gets a print zoom that fits it on the sheet. The
        // recorder's current orientation goes into FitPictureZoom, and the resulting orientation
        // is set back on the recorder. The zoom is capped at 1.0: a fit of 0.6 starts at 0.6,
        // while a fit of 1.4 starts at 1.0.
        if (pictureMode && pictureWidth != 0 && pictureHeight != 0) {
            core::TPageOrientation orientation = m_recorder->PageOrientation();
            const auto portrait = m_recorder->MetricsIn(core::TPageOrientation::Portrait);
            const auto landscape = m_recorder->MetricsIn(core::TPageOrientation::Landscape);
            const float fit = core::FitPictureZoom(pictureWidth, pictureHeight, orientation, *portrait, *landscape,
                                                   platform::TPrintDocument::kDocumentDpi);
            m_recorder->SetPageOrientation(orientation);
            m_startPrintZoom = std::min(fit, 1.0f);
        }
        // The start zoom is kept separately so that RestoreStartPrintZoomClick can return to it.
        m_printZoom = m_startPrintZoom;
        aborted = Reformat();
    }
    if (aborted) {
        SetBusyCursor(false);
        return;
    }
    // 4. Ready to show.
    ShowOrientationGlyph();
    setMinimumSize(250, 300);
    setWindowIcon(QApplication::windowIcon());
}

TPreviewForm::~TPreviewForm() = default;

// glyph arrives as an int and is cast back to TPreviewGlyph. With a null slot, the caller connects
// the button itself. Every button gets the event filter, so hovering it shows its tooltip in the
// status line.
QToolButton *TPreviewForm::AddButton(const char *name, const QString &hint, int glyph, void (TPreviewForm::*slot)(),
                                     bool checkable) {
    auto *b = new QToolButton(m_toolbar);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(PreviewGlyph(static_cast<TPreviewGlyph>(glyph)));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    b->setFocusPolicy(Qt::NoFocus);
    // The member-function pointer is called on this form.
    if (slot)
        connect(b, &QToolButton::clicked, this, [this, slot] { (this->*slot)(); });
    m_toolbar->layout()->addWidget(b);
    b->installEventFilter(this);
    return b;
}

void TPreviewForm::BuildWindow() {
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    resize(717, 450);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("ToolBar"));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(1);
    using G = TPreviewGlyph;
    m_printBut = AddButton("PrintBut", QStringLiteral("Печать"), int(G::Print), &TPreviewForm::PrintClick);
    m_orientationBut = AddButton("PageOrientationBut", QStringLiteral("Ориентация листа"), int(G::Portrait),
                                 &TPreviewForm::OrientationClick, true);
    m_firstBut = AddButton("FirstPageBut", QStringLiteral("На первую страницу"), int(G::FirstPage),
                           &TPreviewForm::FirstPageClick);
    m_prevBut = AddButton("PrevPageBut", QStringLiteral("На предыдущую страницу"), int(G::PrevPage),
                          &TPreviewForm::PrevPageClick);
    m_nextBut = AddButton("NextPageBut", QStringLiteral("На следующую страницу"), int(G::NextPage),
                          &TPreviewForm::NextPageClick);
    m_lastBut = AddButton("LastPageBut", QStringLiteral("На последнюю страницу"), int(G::LastPage),
                          &TPreviewForm::LastPageClick);
    m_goToBut =
        AddButton("GoToPageBut", QStringLiteral("Переход на страницу"), int(G::GoToPage), &TPreviewForm::GoToPageClick);
    m_zoomBox = new QComboBox(m_toolbar);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    m_zoomBox->setToolTip(QStringLiteral("Выбор масштаба отображения документа"));
    for (int i = 0; i < core::kZoomEntryCount; ++i)
        m_zoomBox->addItem(Text(core::ZoomEntryText(i)));
    m_zoomBox->setMinimumContentsLength(16);
    m_zoomBox->installEventFilter(this);
    // activated fires only on the user's choice, not on setCurrentIndex, so code that changes the
    // index calls ZoomChange or LayoutPages itself.
    connect(m_zoomBox, &QComboBox::activated, this, [this] { ZoomChange(); });
    bar->addWidget(m_zoomBox);
    m_fitPageBut =
        AddButton("FitPageBut", QStringLiteral("Лист целиком"), int(G::FitPage), &TPreviewForm::FitPageClick, true);
    m_fitWidthBut =
        AddButton("FitWidthBut", QStringLiteral("По ширине"), int(G::FitWidth), &TPreviewForm::FitWidthClick, true);
    m_restoreBut = AddButton("RestoreStartPrintZoomBut", QStringLiteral("Восстановить исходный масштаб печати"),
                             int(G::RestoreZoom), &TPreviewForm::RestoreStartPrintZoomClick);
    m_printZoomBut = AddButton("ZoomCursorPrintBut", QStringLiteral("Увеличение/уменьшение масштаба печати"),
                               int(G::PrintZoomTool), nullptr, true);
    m_viewZoomBut = AddButton("ZoomCursorBut", QStringLiteral("Увеличение/уменьшение масштаба просмотра"),
                              int(G::ViewZoomTool), nullptr, true);
    m_handBut = AddButton("HandCursorBut", QStringLiteral("Перемещение"), int(G::Hand), nullptr, true);
    // The three tool buttons act as one group through SelectTool, which checks the chosen tool's
    // button and unchecks the other two.
    connect(m_printZoomBut, &QToolButton::clicked, this, [this] {
        SelectTool(TTool::PrintZoom);
        SetScreenCursor(crZoom);
    });
    connect(m_viewZoomBut, &QToolButton::clicked, this, [this] {
        SelectTool(TTool::ViewZoom);
        SetScreenCursor(crZoom);
    });
    connect(m_handBut, &QToolButton::clicked, this, [this] {
        SelectTool(TTool::Hand);
        SetScreenCursor(crHandOpened);
    });
    m_onePageBut = AddButton("OnePageBut", QStringLiteral("Один лист на странице"), int(G::OnePage), nullptr, true);
    // OnePageClick sets this button checked itself, so clicking it while already checked leaves it
    // checked.
    connect(m_onePageBut, &QToolButton::released, this, &TPreviewForm::OnePageClick);
    m_twoPageBut = AddButton("TwoPageBut", QStringLiteral("Два листа на странице"), int(G::TwoPages),
                             &TPreviewForm::TwoPagesClick, true);
    m_numbersBut = AddButton("NumberIsBut", QStringLiteral("Убрать/Показать номера страниц"), int(G::PageNumbers),
                             &TPreviewForm::PageNumbersClick, true);
    m_helpBut = AddButton("HelpBut", QStringLiteral("Помощь"), int(G::Help), &TPreviewForm::HelpClick);
    m_closeBut = AddButton("CloseBut", QStringLiteral("Завершить просмотр"), int(G::Close), nullptr);
    connect(m_closeBut, &QToolButton::clicked, this, &QDialog::close);
    bar->addStretch(1);
    // This start state matches the kZoomFitPage entry that the constructor selects.
    m_onePageBut->setChecked(true);
    m_fitPageBut->setChecked(true);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    // The area is not resizable because LayoutPages sizes the container itself, and the scroll
    // bars follow that size.
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_container = new QWidget;
    m_container->setObjectName(QStringLiteral("Container"));
    m_container->setAutoFillBackground(true);
    QPalette shadow = m_container->palette();
    // The container takes the dialog's dark palette colour as the background around the pages.
    shadow.setColor(QPalette::Window, palette().color(QPalette::Dark));
    m_container->setPalette(shadow);
    m_container->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setWidget(m_container);
    const QString hint =
        QStringLiteral("Просмотр страницы. Используйте правую/левую кнопку мыши для уменьшения/увеличения.");
    // Both panels exist from the start; the second stays hidden until a two-page layout shows it.
    for (int i = 0; i < 2; ++i) {
        m_pages[i] = new QWidget(m_container);
        m_pages[i]->setObjectName(QStringLiteral("PagePanel%1").arg(i + 1));
        m_pages[i]->setAutoFillBackground(true);
        QPalette white = m_pages[i]->palette();
        white.setColor(QPalette::Window, Qt::white);
        m_pages[i]->setPalette(white);
        // Each box knows its index, so the form can paint page m_current + index in it.
        m_boxes[i] = new TPagePaintBox(this, i, m_pages[i]);
        m_boxes[i]->setObjectName(QStringLiteral("PaintBox%1").arg(i + 1));
        m_boxes[i]->setToolTip(hint);
        // The filters on the boxes, container, viewport, toolbar and status panel send key presses
        // to HandleKey and enter/leave events to the hint line.
        m_boxes[i]->installEventFilter(this);
    }
    m_pages[1]->hide();

    m_statusPanel = new QWidget(this);
    m_statusPanel->setObjectName(QStringLiteral("StatusPanel"));
    m_statusPanel->installEventFilter(this);
    auto *status = new QHBoxLayout(m_statusPanel);
    status->setContentsMargins(4, 1, 4, 1);
    m_pageLabel = new QLabel(m_statusPanel);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    m_viewZoomLabel = new QLabel(m_statusPanel);
    m_viewZoomLabel->setObjectName(QStringLiteral("ViewZoomLabel"));
    m_printZoomLabel = new QLabel(m_statusPanel);
    m_printZoomLabel->setObjectName(QStringLiteral("PrintZoomLabel"));
    m_hintLabel = new QLabel(m_statusPanel);
    m_hintLabel->setObjectName(QStringLiteral("HintLabel"));
    for (QLabel *l : {m_pageLabel, m_viewZoomLabel, m_printZoomLabel})
        l->setMinimumWidth(150);
    status->addWidget(m_pageLabel);
    status->addWidget(m_viewZoomLabel);
    status->addWidget(m_printZoomLabel);
    status->addWidget(m_hintLabel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_statusPanel);
    m_toolbar->installEventFilter(this);
}

// PageCount is 0 when the recorder could not be made.
int TPreviewForm::PageCount() const {
    return m_recorder ? m_recorder->PageCount() : 0;
}

bool TPreviewForm::TwoPages() const {
    return m_twoPageBut->isChecked();
}

// Any box number other than 0 means the second panel.
QWidget *TPreviewForm::PagePanel(int box) const {
    return m_pages[box == 0 ? 0 : 1];
}

QWidget *TPreviewForm::PaintBox(int box) const {
    return m_boxes[box == 0 ? 0 : 1];
}

bool TPreviewForm::Reformat() {
    // The status form records the pages at the current print zoom. A true result means the
    // recording did not finish, and callers refresh the view only on false.
    TPrnStatusForm status(this);
    return status.StartFormat(m_viewer, *m_recorder, m_printZoom);
}

void TPreviewForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A show that comes from the window system keeps the view as it is. Only the program's own
    // show resets the page, the navigation and the maximised state.
    if (event->spontaneous())
        return;
    // The kept page is clamped into the recorded range. For example, m_current 7 with 5 pages
    // shows index 4, and with 0 pages it shows index 0.
    ShowPage(std::min(m_current, std::max(PageCount() - 1, 0)));
    UpdateNavigation();
    ShowOrientationGlyph();
    // When the maximised size arrives, resizeEvent lays the pages out again.
    setWindowState(windowState() | Qt::WindowMaximized);
    LayoutPages();
}

void TPreviewForm::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    LayoutPages();
}

void TPreviewForm::LayoutPages() {
    // There is nothing to lay out without a recorder with metrics.
    if (!m_recorder || !m_recorder->Metrics())
        return;
    // One of the two page buttons is kept checked; when neither is, one-page view is assumed.
    if (!m_onePageBut->isChecked() && !m_twoPageBut->isChecked())
        m_onePageBut->setChecked(true);
    const core::TPrinterMetrics &m = *m_recorder->Metrics();
    core::TPreviewLayoutInput in;
    in.ZoomIndex = m_zoomBox->currentIndex();
    in.TwoPages = m_twoPageBut->isChecked();
    in.ClientWidth = m_scroll->viewport()->width();
    in.ClientHeight = m_scroll->viewport()->height();
    // The screen DPI, paper size and printer resolution together let the core turn the sheet into
    // screen pixels.
    in.ScreenDpi = logicalDpiX();
    in.PaperWidth = m.PaperWidth;
    in.PaperHeight = m.PaperHeight;
    in.ResX = m.ResX;
    in.ResY = m.ResY;
    // m_viewZoom goes in here and the core's ViewZoom comes back into it below, so the view zoom
    // carries over from one layout to the next.
    in.LastViewZoom = m_viewZoom;
    const core::TPreviewLayout l = core::ComputePreviewLayout(in);
    // The fit mode follows the zoom box only in one-page view; in two-page view, m_fit keeps the
    // value set elsewhere.
    if (!in.TwoPages)
        m_fit = core::FitModeOfZoomIndex(in.ZoomIndex);
    // When two pages were asked for but the core laid out only one, the buttons fall back to
    // one-page view.
    if (in.TwoPages && !l.TwoPages) {
        m_onePageBut->setChecked(true);
        m_twoPageBut->setChecked(false);
    }
    m_fitPageBut->setChecked(m_fit == core::TFitMode::Page);
    m_fitWidthBut->setChecked(m_fit == core::TFitMode::Width);

    m_container->resize(l.ContainerWidth, l.ContainerHeight);
    m_pages[0]->setGeometry(l.Page1Left, l.Page1Top, l.PageWidth, l.PageHeight);
    m_boxes[0]->setGeometry(0, 0, l.PageWidth, l.PageHeight);
    m_pages[1]->setGeometry(l.Page2Left, l.Page2Top, l.PageWidth, l.PageHeight);
    m_boxes[1]->setGeometry(0, 0, l.PageWidth, l.PageHeight);
    // The second panel is always positioned, but shown only when the layout has two pages.
    m_pages[1]->setVisible(l.TwoPages);
    m_viewZoom = l.ViewZoom;
    m_viewZoomLabel->setText(Text(core::ViewZoomStatusText(m_viewZoom)));
    m_printZoomLabel->setText(Text(core::PrintZoomStatusText(m_printZoom)));
}

void TPreviewForm::ZoomChange() {
    // The layout runs twice. The first pass stores the computed view zoom in m_viewZoom, and the
    // second passes it back in, so a result that depends on the last view zoom settles.
    LayoutPages();
    LayoutPages();
}

void TPreviewForm::PaintPage(int box, QPainter &painter, const QSize &size) {
    if (!m_recorder || !m_recorder->Metrics())
        return;
    // Box 1 shows the page after the current one. It draws nothing past the last page or in
    // one-page view.
    const int index = m_current + box;
    if (index >= PageCount() || (box == 1 && !TwoPages()))
        return;
    const core::TPrinterMetrics &m = *m_recorder->Metrics();
    // A zero paper size would divide by zero in the scale below.
    if (m.PaperWidth <= 0 || m.PaperHeight <= 0)
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The sheet maps onto the box; the recorded printable area lies at its offsets.
    painter.scale(double(size.width()) / m.PaperWidth, double(size.height()) / m.PaperHeight);
    // The offsets are in the same printer units as the paper size and are applied after the scale.
    // For example, paper 4960 wide in a 496-pixel box scales by 0.1, so an offset of 100 lands 10
    // pixels in.
    painter.translate(m.OffsetX, m.OffsetY);
    painter.drawPicture(0, 0, m_recorder->Page(index));
}

void TPreviewForm::ShowPage(int index) {
    // The index is taken as given, with no clamping here.
    m_current = index;
    m_pageLabel->setText(Text(core::PageStatusText(index, PageCount())));
    m_boxes[0]->update();
    // Both boxes repaint, because the second one shows m_current + 1.
    m_boxes[1]->update();
}

void TPreviewForm::UpdateNavigation() {
    const int count = PageCount();
    // The buttons follow the current page. For example, index 0 of 3 pages enables Next and Last
    // and disables First and Prev.
    m_nextBut->setEnabled(m_current + 1 < count);
    m_lastBut->setEnabled(m_current + 1 < count);
    m_prevBut->setEnabled(m_current > 0);
    m_firstBut->setEnabled(m_current > 0);
    m_goToBut->setEnabled(count > 1);
    // With a single page, two-page view is switched off and the pages are laid out again. With 0
    // pages the button stays enabled, and TwoPagesClick refuses it.
    if (count == 1) {
        m_twoPageBut->setEnabled(false);
        m_twoPageBut->setChecked(false);
        m_onePageBut->setChecked(true);
        LayoutPages();
    } else {
        m_twoPageBut->setEnabled(true);
    }
}

void TPreviewForm::AfterReformat() {
    LayoutPages();
    // The new recording may have fewer pages, so the current page is clamped to the last one.
    m_current = std::min(m_current, std::max(PageCount() - 1, 0));
    ShowPage(m_current);
    UpdateNavigation();
}

void TPreviewForm::FirstPageClick() {
    ShowPage(0);
    UpdateNavigation();
}

void TPreviewForm::PrevPageClick() {
    if (m_current > 0)
        ShowPage(m_current - 1);
    UpdateNavigation();
}

void TPreviewForm::NextPageClick() {
    if (m_current + 1 < PageCount())
        ShowPage(m_current + 1);
    UpdateNavigation();
}

void TPreviewForm::LastPageClick() {
    ShowPage(std::max(PageCount() - 1, 0));
    UpdateNavigation();
}

void TPreviewForm::GoToPageClick() {
    TGoPageForm form(this, m_current, PageCount());
    if (form.exec() == QDialog::Accepted) {
        // The edit's text is passed as Windows-1251 bytes. When GoToPageIndex gives no index, the
        // page stays where it is.
        if (const auto index = core::GoToPageIndex(platform::ToCp1251(form.PageText()), PageCount()))
            ShowPage(*index);
    }
    UpdateNavigation();
}

void TPreviewForm::FitPageClick() {
    // Both fit buttons force one-page view and select their matching zoom entry; ZoomChange then
    // lays the pages out for it.
    m_fit = core::TFitMode::Page;
    m_twoPageBut->setChecked(false);
    m_onePageBut->setChecked(true);
    m_zoomBox->setCurrentIndex(core::kZoomFitPage);
    ZoomChange();
}

void TPreviewForm::FitWidthClick() {
    m_fit = core::TFitMode::Width;
    m_twoPageBut->setChecked(false);
    m_onePageBut->setChecked(true);
    m_zoomBox->setCurrentIndex(core::kZoomFitWidth);
    ZoomChange();
}

void TPreviewForm::OnePageClick() {
    m_onePageBut->setChecked(true);
    m_twoPageBut->setChecked(false);
    // Fit width is unchecked here; fit page is then checked by LayoutPages, because the zoom box
    // is set to kZoomFitPage.
    m_fitWidthBut->setChecked(false);
    m_zoomBox->setCurrentIndex(core::kZoomFitPage);
    LayoutPages();
}

void TPreviewForm::TwoPagesClick() {
    // The click has already checked the button, so with fewer than two pages it is unchecked
    // again.
    if (PageCount() < 2) {
        m_twoPageBut->setChecked(false);
        return;
    }
    // Two-page view uses the manual zoom entry and no fit mode. The button states are set after
    // ZoomChange because LayoutPages, inside it, sets the fit buttons from the old m_fit.
    m_zoomBox->setCurrentIndex(core::kZoomManual);
    ZoomChange();
    m_fit = core::TFitMode::None;
    m_fitPageBut->setChecked(false);
    m_fitWidthBut->setChecked(false);
    m_onePageBut->setChecked(false);
    m_twoPageBut->setChecked(true);
    LayoutPages();
    m_boxes[1]->update();
}

void TPreviewForm::SelectTool(TTool tool) {
    m_tool = tool;
    m_printZoomBut->setChecked(tool == TTool::PrintZoom);
    m_viewZoomBut->setChecked(tool == TTool::ViewZoom);
    m_handBut->setChecked(tool == TTool::Hand);
    // The hand tool gives the paint boxes the closed-hand cursor and the zoom tools the zoom
    // cursor; the window cursor is set by the button handlers.
    SetPaintBoxCursors(tool == TTool::Hand ? crHandClosed : crZoom);
}

void TPreviewForm::OrientationClick() {
    const core::TPageOrientation wanted =
        m_orientationBut->isChecked() ? core::TPageOrientation::Landscape : core::TPageOrientation::Portrait;
    // The button was flipped by the click: its new state is the orientation asked for.
    m_recorder->SetPageOrientation(wanted);
    ShowOrientationGlyph();
    // A true result from Reformat means the recording stopped, and the view is then left as it
    // was.
    if (!Reformat())
        AfterReformat();
}

void TPreviewForm::ShowOrientationGlyph() {
    if (!m_recorder)
        return;
    const bool landscape = m_recorder->PageOrientation() == core::TPageOrientation::Landscape;
    // The check state is taken from the recorder, so the button matches the orientation actually
    // in use.
    m_orientationBut->setChecked(landscape);
    m_orientationBut->setIcon(PreviewGlyph(landscape ? TPreviewGlyph::Landscape : TPreviewGlyph::Portrait));
}

void TPreviewForm::RestoreStartPrintZoomClick() {
    m_printZoom = m_startPrintZoom;
    // The pages are recorded again at the zoom saved in the constructor.
    Reformat();
    AfterReformat();
}

void TPreviewForm::PageNumbersClick() {
    // Page numbers are part of the recording, so the pages are recorded again with the new
    // setting.
    m_recorder->PrintPageNumbers = m_numbersBut->isChecked();
    Reformat();
    ShowPage(m_current);
}

void TPreviewForm::HelpClick() {
    // OnHelp is optional; without it, F1 and the help button do nothing.
    if (OnHelp)
        OnHelp();
}

void TPreviewForm::PrintClick() {
    const QString unavailable = Text(core::PrinterUnavailableText());
    // Without device metrics or a printer, only the warning is shown and no dialog opens.
    if (!m_recorder->DeviceMetrics() || !m_recorder->Printer()) {
        platform::ShowMessage(platform::TMessageKind::Warning, unavailable, this);
        return;
    }
    QString failure;
    try {
        TPrintDialogSetup setup;
        // The dialog offers the whole document, pages 1 to PageCount().
        setup.MinPage = 1;
        setup.MaxPage = PageCount();
        setup.FromPage = 1;
        setup.ToPage = PageCount();
        setup.PrintToFile = false;
        const std::optional<TPrintDialogAnswer> answer = m_printDialog(*m_recorder->Printer(), setup, this);
        // An empty answer ends printing without any message.
        if (!answer)
            return;
        // Another paper or orientation chosen in the dialog: the pages are laid out for it before
        // anything prints, so that the preview shows what comes out and the range counts its pages.
        if (m_recorder->FollowPrinter()) {
            ShowOrientationGlyph();
            // If the new recording stops, printing ends without a message.
            if (Reformat())
                return;
            AfterReformat();
        }
        // The range comes from the dialog's answer and the page count. A range that clamps to
        // nothing is reported with the page count, and nothing prints.
        const core::TPageRange range =
            core::PreviewPrintRange(answer->RangeChosen, answer->From, answer->To, PageCount());
        if (core::ClampRange(range, PageCount()).Empty()) {
            platform::ShowMessage(platform::TMessageKind::Warning, Text(core::MissingPagesText(PageCount(), range)),
                                  this);
            return;
        }
        TPrnStatusForm status(this);
        status.StartPrint(m_viewer, *m_recorder, m_printZoom, range.First, range.Last);
        // The status form's error text is shown below the printer-unavailable line.
        if (!status.Error().isEmpty())
            failure = status.Error();
    } catch (const std::exception &e) {
        // Exceptions from the dialog, the recording or the printing all end up in the same
        // warning.
        failure = platform::ErrorText(e);
    }
    if (!failure.isEmpty())
        platform::ShowMessage(platform::TMessageKind::Warning, unavailable + QLatin1Char('\n') + failure, this);
}

void TPreviewForm::SetScreenCursor(int id) {
    m_screenCursor = id;
    // crNormal unsets the window's own cursor so the inherited one shows; the boxes still receive
    // PreviewCursor(crNormal).
    if (id == crNormal)
        unsetCursor();
    else
        setCursor(PreviewCursor(id));
    for (TPagePaintBox *box : m_boxes)
        box->setCursor(PreviewCursor(id));
}

void TPreviewForm::SetPaintBoxCursors(int id) {
    for (TPagePaintBox *box : m_boxes)
        box->setCursor(PreviewCursor(id));
}

void TPreviewForm::PageMouseDown(int box, Qt::MouseButton button, const QPoint &point) {
    setFocus(); // no control keeps the focus
    const core::TClickButton click = ClickButton(button);
    switch (m_tool) {
    case TTool::PrintZoom: {
        // Left and right clicks step the print zoom through PrintZoomClick. The pages are recorded
        // again only when the zoom actually changes.
        const float zoom = core::PrintZoomClick(m_printZoom, click);
        if (zoom != m_printZoom) {
            m_printZoom = zoom;
            if (!Reformat())
                AfterReformat();
        }
        break;
    }
    case TTool::ViewZoom: {
        QPoint at = point;
        // A point in the second box is shifted by that panel's position before scaling.
        if (box == 1)
            at += m_pages[1]->pos();
        const QSize old = m_boxes[box]->size();
        m_viewZoom = core::ViewZoomClick(m_viewZoom, click);
        m_zoomBox->setCurrentIndex(core::kZoomManual);
        LayoutPages();
        const QSize now = m_boxes[box]->size();
        if (old.width() > 0 && old.height() > 0) {
            // The clicked point is scaled to the new box size and centred in the scroll area. For
            // example, a click at x 200 in a 400-wide box that grows to 800 in a 600-wide area
            // scrolls to 800*200/400 - 300 = 100.
            m_scroll->horizontalScrollBar()->setValue(
                static_cast<int>(double(now.width()) * at.x() / old.width() - m_scroll->width() / 2.0));
            m_scroll->verticalScrollBar()->setValue(
                static_cast<int>(double(now.height()) * at.y() / old.height() - m_scroll->height() / 2.0));
        }
        break;
    }
    case TTool::Hand:
        // The hand tool only starts a drag and returns before the zoom cursors below are set.
        SetScreenCursor(crHandClosed);
        m_dragging = true;
        m_dragStart = point;
        return;
    }
    // After a zoom click, the cursor shows the direction of the button used; an Other button
    // leaves the cursor unchanged.
    if (click == core::TClickButton::Right)
        SetScreenCursor(crZoomOut);
    else if (click == core::TClickButton::Left)
        SetScreenCursor(crZoomIn);
}

void TPreviewForm::PageMouseMove(int, Qt::MouseButtons buttons, const QPoint &point) {
    if (m_dragging && m_tool == TTool::Hand) {
        // The page moves under the mouse, so the point stays on the same spot of the page.
        QScrollBar *h = m_scroll->horizontalScrollBar();
        QScrollBar *v = m_scroll->verticalScrollBar();
        // The scroll moves by the distance from the press point: dragging 30 pixels right scrolls
        // 30 back. The box moves with the content, so m_dragStart is not updated.
        h->setValue(h->value() + (m_dragStart.x() - point.x()));
        v->setValue(v->value() + (m_dragStart.y() - point.y()));
        return;
    }
    // With no button pressed, the cursor returns to the tool's resting cursor and replaces the
    // zoom-in or zoom-out cursor of the last click.
    if (buttons == Qt::NoButton)
        SetScreenCursor(m_tool == TTool::Hand ? crHandOpened : crZoom);
}

void TPreviewForm::PageMouseUp(int, Qt::MouseButton) {
    m_dragging = false;
    // Releasing a button ends any drag and restores the tool's resting cursor.
    SetScreenCursor(m_tool == TTool::Hand ? crHandOpened : crZoom);
}

bool TPreviewForm::HandleKey(QKeyEvent *event) {
    // Returns true for the keys it uses, so neither the dialog nor the filtered widget acts on
    // them again. P is taken only together with Control.
    const int count = PageCount();
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_PageUp:
        if (m_current > 0)
            ShowPage(m_current - 1);
        UpdateNavigation();
        return true;
    case Qt::Key_PageDown:
        if (m_current + 1 < count)
            ShowPage(m_current + 1);
        UpdateNavigation();
        return true;
    case Qt::Key_Home:
        ShowPage(0);
        UpdateNavigation();
        return true;
    case Qt::Key_End:
        ShowPage(std::max(count - 1, 0));
        UpdateNavigation();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool horizontal = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
        QScrollBar *bar = horizontal ? m_scroll->horizontalScrollBar() : m_scroll->verticalScrollBar();
        // Arrow keys scroll 10 pixels only when the bar is shown and has room, but they are taken
        // even when nothing moves.
        if (bar->isVisible() && bar->maximum() > bar->minimum()) {
            const int step = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up ? -10 : 10;
            bar->setValue(bar->value() + step);
        }
        return true;
    }
    case Qt::Key_F1:
        HelpClick();
        return true;
    case Qt::Key_P:
        if (event->modifiers() & Qt::ControlModifier) {
            PrintClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TPreviewForm::keyPressEvent(QKeyEvent *event) {
    // Escape is handled by HandleKey as close(), so QDialog's own Escape handling does not run.
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}

bool TPreviewForm::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // The window sees the keys first.
        if (watched != this && HandleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::Enter:
        if (auto *w = qobject_cast<QWidget *>(watched)) {
            // The hovered widget's tooltip, led by a space, fills the hint line.
            if (!w->toolTip().isEmpty())
                m_hintLabel->setText(QLatin1Char(' ') + w->toolTip());
            // Over the frame widgets the normal cursor returns, while the paint boxes keep their
            // tool cursor.
            if (watched == m_toolbar || watched == m_container || watched == m_statusPanel ||
                watched == m_scroll->viewport())
                SetScreenCursor(crNormal);
        }
        break;
    case QEvent::Leave:
        if (auto *w = qobject_cast<QWidget *>(watched); w && !w->toolTip().isEmpty())
            m_hintLabel->clear();
        break;
    default:
        break;
    }
    // All other events, including keys HandleKey did not take, go on to QDialog's filter.
    return QDialog::eventFilter(watched, event);
}

} // namespace ui
