/*
 * Implements the splitter bar. A press records the mouse's global x and the target's width. Each
 * move calls MoveTo with that width plus the distance moved, and a release ends the drag. MoveTo
 * applies the minimum and snapping, caps the width by the parent's, resizes the target and re-runs
 * the parent's layout so the new width takes effect at once.
 */
#include "ui/controls/splitter.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

TSplitter::TSplitter(QWidget *parent) : QWidget(parent), m_color(palette().color(QPalette::Mid)) {
    setCursor(Qt::SplitHCursor);
    // The bar starts 5 pixels wide.
    resize(5, height());
}

void TSplitter::SetColor(const QColor &color) {
    m_color = color;
    update();
}

void TSplitter::MoveTo(int width) {
    QWidget *target = Target ? Target() : nullptr;
    if (!target)
        return;
    if (width < MinSize)
        width = AutoSnap ? 0 : MinSize;
    if (QWidget *p = parentWidget())
        width = qMin(width, qMax(0, p->width() - this->width()));
    target->resize(width, target->height());
    if (QWidget *p = parentWidget(); p && p->layout()) {
        p->layout()->invalidate();
        p->layout()->activate();
    }
}

void TSplitter::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
    // Three grip dots in the middle so the bar reads as something to drag.
    p.setPen(Qt::NoPen);
    p.setBrush(m_color.lightness() > 128 ? m_color.darker(140) : m_color.lighter(160));
    const int cx = width() / 2;
    for (int k = -1; k <= 1; ++k)
        p.drawEllipse(QPoint(cx, height() / 2 + k * 7), 1, 1);
}

void TSplitter::mousePressEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton)
        return;
    QWidget *target = Target ? Target() : nullptr;
    // With no target, the moves that follow are ignored until the next press.
    m_dragging = target != nullptr;
    // Global coordinates keep the measure steady while the bar itself moves during the drag.
    m_pressX = e->globalPosition().toPoint().x();
    m_startWidth = target ? target->width() : 0;
}

void TSplitter::mouseMoveEvent(QMouseEvent *e) {
    if (m_dragging)
        MoveTo(m_startWidth + e->globalPosition().toPoint().x() - m_pressX);
}

void TSplitter::mouseReleaseEvent(QMouseEvent *) {
    m_dragging = false;
}

} // namespace ui
