/*
 * Implements TAlignLayout over a list of items, each holding its alignment code, the size it wants
 * and the size it was last given. AddAligned and InsertAligned put widgets into that list, and
 * setGeometry cuts the free rectangle strip by strip, edge kind by edge kind. sizeHint and
 * minimumSize both report zero, so the layout never asks its window for room. Items that Qt adds
 * through addItem count as client items.
 */
#include "ui/controls/align_layout.h"

#include "core/layout/rdata.h"

#include <QWidget>

namespace ui {

TAlignLayout::TAlignLayout(QWidget *parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TAlignLayout::~TAlignLayout() {
    // Only the QWidgetItem wrappers made by the layout are deleted; the widgets stay with their
    // parent.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TAlignLayout::AddAligned(QWidget *widget, int align) {
    addChildWidget(widget);
    // Given starts as an invalid size, so the first placement always takes the widget's current
    // size as wanted.
    m_items.append({new QWidgetItem(widget), align, widget->size(), QSize()});
    invalidate();
}

void TAlignLayout::InsertAligned(QWidget *widget, int align, const QWidget *before) {
    addChildWidget(widget);
    // When before is null or not managed here, the widget goes to the end of the list.
    qsizetype at = m_items.size();
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].LayoutItem->widget() == before) {
            at = i;
            break;
        }
    m_items.insert(at, {new QWidgetItem(widget), align, widget->size(), QSize()});
    invalidate();
}

int TAlignLayout::AlignOf(const QWidget *widget) const {
    for (const Item &i : m_items)
        if (i.LayoutItem->widget() == widget)
            return i.Align;
    // A widget that is not in the layout reports no alignment.
    return core::kAlignNone;
}

void TAlignLayout::addItem(QLayoutItem *item) {
    // An item added without an alignment fills the client area, with its size hint as the size it
    // wants.
    m_items.append({item, core::kAlignClient, item->sizeHint(), QSize()});
}

int TAlignLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem *TAlignLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index].LayoutItem : nullptr;
}

QLayoutItem *TAlignLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index).LayoutItem;
}

QSize TAlignLayout::sizeHint() const {
    return minimumSize();
}

QSize TAlignLayout::minimumSize() const {
    return {0, 0};
}

void TAlignLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    // free shrinks as each edge control takes its strip; the client controls get whatever is left.
    QRect free = rect;
    // Edges are taken in this order, each kind in the order its controls were added.
    for (int align : {core::kAlignTop, core::kAlignBottom, core::kAlignLeft, core::kAlignRight, core::kAlignClient}) {
        for (Item &i : m_items) {
            if (i.Align != align)
                continue;
            QWidget *w = i.LayoutItem->widget();
            // A hidden control takes no strip, so the controls after it close up.
            if (w && w->isHidden())
                continue;
            // Resized from outside since the layout placed it: that is the size it wants now.
            if (w && w->size() != i.Given)
                i.Wanted = w->size();
            const QSize own = i.Wanted;
            QRect r;
            switch (align) {
            case core::kAlignTop:
                // Example: a top control wanting 40 in a 300-high area at y 0 gets rows 0 to 39,
                // and free then starts at row 40. A control taller than the free area gets only
                // what is free.
                r = QRect(free.left(), free.top(), free.width(), qMin(own.height(), free.height()));
                free.setTop(r.bottom() + 1);
                break;
            case core::kAlignBottom:
                // Example: free bottom at 299 and a wanted height of 50 give a strip from 250 to
                // 299, and free then ends at 249.
                r = QRect(free.left(), free.bottom() - qMin(own.height(), free.height()) + 1, free.width(),
                          qMin(own.height(), free.height()));
                free.setBottom(r.top() - 1);
                break;
            case core::kAlignLeft:
                r = QRect(free.left(), free.top(), qMin(own.width(), free.width()), free.height());
                free.setLeft(r.right() + 1);
                break;
            case core::kAlignRight:
                r = QRect(free.right() - qMin(own.width(), free.width()) + 1, free.top(),
                          qMin(own.width(), free.width()), free.height());
                free.setRight(r.left() - 1);
                break;
            default:
                // Every client item is given the whole remaining rectangle.
                r = free;
                break;
            }
            i.LayoutItem->setGeometry(r);
            // Given records the size the control really took, so the next pass can tell a size set
            // by the layout from one set from outside.
            i.Given = w ? w->size() : r.size();
        }
    }
}

} // namespace ui
