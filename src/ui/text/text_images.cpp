/*
 * Draws the text popup menu's icons with QPainter and returns them in a fixed order, so that a
 * menu entry takes its picture by position. Draw prepares a transparent square pixmap with
 * antialiasing and a default ink pen, then runs one painting lambda on it. Sheet is the ruled
 * sheet of paper that several icons share. Each lambda may change the pen and brush, and those
 * changes last only for that icon.
 */
#include "ui/text/text_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>

namespace ui {
namespace {

// Width and height of every icon in pixels. The coordinates in the lambdas assume this square; for
// example, the star is centred at 9.5, 10.
constexpr int kSize = 19;
const QColor kInk(75, 58, 50);
const QColor kPaper(255, 252, 246);
const QColor kAccent(102, 153, 204);

// The pixmap is filled transparent so that only the painted strokes show in the menu. The 1.2-wide
// ink pen is the default, which a lambda may override.
QIcon Draw(const std::function<void(QPainter &)> &paint) {
    QPixmap pix(kSize, kSize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.2));
    paint(p);
    return QIcon(pix);
}

// Draws a paper-filled rectangle, then rule lines every 3 pixels, starting 3 below the top while
// they stay above bottom minus 1, and inset 2 from each side. For 2.5, 2.5, 9 x 11 (bottom 13.5),
// the lines fall at 5.5, 8.5 and 11.5.
void Sheet(QPainter &p, const QRectF &r) {
    p.setBrush(kPaper);
    p.drawRect(r);
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 3)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

} // namespace

QList<QIcon> TextImageList() {
    // Drawn for each menu rather than kept in a static: pixmaps must not outlive the application.
    QList<QIcon> list;
    // The second sheet is drawn later and filled with paper, so it covers the lower right of the
    // first.
    list << Draw([](QPainter &p) { // copy: two sheets
        Sheet(p, QRectF(2.5, 2.5, 9, 11));
        Sheet(p, QRectF(7.5, 5.5, 9, 11));
    });
    list << Draw([](QPainter &p) { // delete comment: a bubble with a cross
        p.setBrush(QColor(255, 244, 214));
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(2.5, 2.5, 14, 10), 3, 3);
        bubble.moveTo(6, 12.5);
        bubble.lineTo(5, 16.5);
        bubble.lineTo(9.5, 12.5);
        // simplified() merges the open tail with the rounded rectangle into one outline, so the
        // seam between them is not stroked.
        p.drawPath(bubble.simplified());
        p.setPen(QPen(QColor(200, 40, 40), 1.8));
        p.drawLine(QPointF(7, 5), QPointF(12, 10));
        p.drawLine(QPointF(12, 5), QPointF(7, 10));
    });
    list << Draw([](QPainter &p) { // favourites: a star
        QPolygonF star;
        // Ten points 36 degrees apart, starting straight up, alternate between outer radius 8 and
        // inner radius 3.6. The first point is at 9.5, 2.
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 ? 3.6 : 8.0;
            const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            star << QPointF(9.5 + r * std::cos(a), 10 + r * std::sin(a));
        }
        p.setBrush(QColor(240, 190, 60));
        p.drawPolygon(star);
    });
    list << Draw([](QPainter &p) { // print: a printer with a sheet
        Sheet(p, QRectF(5.5, 1.5, 8, 6));
        p.setBrush(QColor(214, 206, 198));
        p.drawRoundedRect(QRectF(1.5, 7.5, 16, 7), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(5.5, 12.5, 8, 5));
    });
    list << Draw([](QPainter &p) { // preview: a sheet under a lens
        Sheet(p, QRectF(2.5, 1.5, 10, 13));
        p.setBrush(QColor(220, 235, 250, 200));
        p.drawEllipse(QPointF(11, 11), 4, 4);
        // A thicker pen draws the handle. It starts at 14, 14, just outside the lens of radius 4
        // around 11, 11.
        p.setPen(QPen(kInk, 2.2));
        p.drawLine(QPointF(14, 14), QPointF(17.5, 17.5));
    });
    list << Draw([](QPainter &p) { // export: a sheet with an arrow out
        Sheet(p, QRectF(2.5, 1.5, 10, 15));
        p.setPen(QPen(kAccent, 2));
        // The shaft runs from inside the sheet, whose right edge is 12.5, out to 17. The two short
        // strokes meet it there as the arrowhead.
        p.drawLine(QPointF(8, 10), QPointF(17, 10));
        p.drawLine(QPointF(14, 7), QPointF(17, 10));
        p.drawLine(QPointF(14, 13), QPointF(17, 10));
    });
    list << Draw([](QPainter &p) { // all comments: two bubbles, one behind the other
        p.setBrush(QColor(214, 228, 244));
        // The back bubble is drawn first, so the front bubble with its tail overlaps it.
        p.drawRoundedRect(QRectF(6.5, 1.5, 11, 8), 2.5, 2.5);
        p.setBrush(QColor(255, 244, 214));
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1.5, 6.5, 12, 8), 2.5, 2.5);
        bubble.moveTo(4, 14.5);
        bubble.lineTo(3.5, 17.5);
        bubble.lineTo(7.5, 14.5);
        p.drawPath(bubble.simplified());
        // Two text lines inside the front bubble.
        for (qreal y : {9.0, 11.5})
            p.drawLine(QPointF(4, y), QPointF(11, y));
    });
    return list;
}

} // namespace ui
