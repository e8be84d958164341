/*
 * Implements the thin control classes. TMSForm runs a modal window with its own nested event loop:
 * ShowModal clears the result, makes the window application-modal and waits until CloseModal or an
 * accepted close ends the loop, then returns the result. The other classes set their Qt defaults.
 * The spin button keeps a position clamped into its range. BoundsOf, ApplyBounds and ApplyRect
 * turn layout-record numbers into geometry.
 */
#include "ui/controls/share_types.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ui {

TMSForm::TMSForm(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

int TMSForm::ShowModal() {
    // Clearing the result keeps a result from an earlier run from showing up in this one.
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    // m_loop lets CloseModal and closeEvent end this run; it is null outside a run.
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    // The window goes back to non-modal, so it can later be shown as an ordinary window.
    setWindowModality(Qt::NonModal);
    return m_modalResult;
}

void TMSForm::CloseModal(int result) {
    m_modalResult = result;
    hide();
    // Outside a modal run CloseModal only stores the result and hides the window.
    if (m_loop)
        m_loop->quit();
}

void TMSForm::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && m_loop) {
        // A close with no result set counts as cancel; a result that was already set is kept.
        if (m_modalResult == mrNone)
            m_modalResult = mrCancel;
        m_loop->quit();
    }
}

TMSeSkinButton::TMSeSkinButton(QWidget *parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
}

TMSeSkinSpeedButton::TMSeSkinSpeedButton(QWidget *parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

TMSeSkinRadioButton::TMSeSkinRadioButton(QWidget *parent) : QRadioButton(parent) {}

TMSeSkinPanel::TMSeSkinPanel(QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
}

TMSeSkinItem::TMSeSkinItem(const QString &text, QObject *parent) : QAction(text, parent) {}

TMSeSkinEdit::TMSeSkinEdit(QWidget *parent) : QLineEdit(parent) {}

TMSeSkinSpinButton::TMSeSkinSpinButton(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *up = new QToolButton(this);
    auto *down = new QToolButton(this);
    up->setObjectName(QStringLiteral("SpinUp"));
    down->setObjectName(QStringLiteral("SpinDown"));
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    for (QToolButton *b : {up, down}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    // Both arrows go through SetPosition, so clicks at either end of the range emit nothing.
    connect(up, &QToolButton::clicked, this, [this] { SetPosition(m_position + 1); });
    connect(down, &QToolButton::clicked, this, [this] { SetPosition(m_position - 1); });
}

void TMSeSkinSpinButton::SetPosition(int position) {
    position = qBound(m_min, position, m_max);
    // Example: with maximum 100 and position 100, an up click asks for 101, which clamps to 100
    // and returns without a signal.
    if (position == m_position)
        return;
    m_position = position;
    emit PositionChanged(position);
}

void TMSeSkinSpinButton::SetRange(int minimum, int maximum) {
    m_min = minimum;
    // A maximum below the minimum becomes the minimum: SetRange(5, 3) gives 5 to 5. The position
    // is re-clamped here without a signal.
    m_max = qMax(minimum, maximum);
    m_position = qBound(m_min, m_position, m_max);
}

TControlBounds BoundsOf(const core::TLayoutBounds &b) {
    // The record's third and fourth numbers are taken as width and height here, while ApplyRect
    // treats a panel's as right and bottom.
    return {b.Left, b.Top, b.Right, b.Bottom};
}

void ApplyBounds(QWidget *control, const TControlBounds &b) {
    // A negative width or height becomes 0.
    control->setGeometry(b.Left, b.Top, qMax(0, b.Width), qMax(0, b.Height));
}

void ApplyRect(TMSeSkinPanel *panel) {
    const auto &r = panel->Rect;
    // Example: Rect 10, 20, 110, 70 gives a 100×50 panel at 10, 20.
    panel->setGeometry(r.Left, r.Top, qMax(0, r.Right - r.Left), qMax(0, r.Bottom - r.Top));
}

} // namespace ui
