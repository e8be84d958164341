/*
 * Draws the preview's toolbar glyphs and cursors with QPainter rather than loading image files.
 * Each glyph is a lambda handed to Icon, which paints it through Paint on a transparent 20-pixel
 * pixmap with antialiasing and a thin ink pen already set. The helpers Sheet, Triangle, Bar, Lens
 * and Letters draw the shapes that several glyphs share, all on a 20 by 20 grid. PreviewCursor
 * reuses Paint and Lens at 24 pixels for the zoom cursors and falls back to Qt's built-in hand and
 * arrow cursors.
 */
#include "ui/print/preview_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace ui {
namespace {

// Edge of every glyph in pixels; all glyph coordinates below assume this 20 by 20 grid.
constexpr int kSize = 20;
const QColor kInk(75, 58, 50);
const QColor kPaper(255, 252, 246);
const QColor kAccent(102, 153, 204);

// The transparent fill keeps unpainted pixels see-through, and the pen set here is what each paint
// function starts with; the painter ends when it goes out of scope, after the pixmap is copied
// out.
QPixmap Paint(int size, const std::function<void(QPainter &)> &paint) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.2));
    paint(p);
    return pix;
}

void Sheet(QPainter &p, const QRectF &r) {
    p.setBrush(kPaper);
    p.drawRect(r);
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 3)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// Tip at (x, 10) with the base 5 pixels behind it: dir 1 points right, -1 left; e.g. x 13, dir 1
// puts the base at x 8 from y 5 to 15. The accent brush stays set afterwards.
void Triangle(QPainter &p, qreal x, qreal dir) {
    QPolygonF t;
    t << QPointF(x, 10) << QPointF(x - 5 * dir, 5) << QPointF(x - 5 * dir, 15);
    p.setBrush(kAccent);
    p.drawPolygon(t);
}

// Spans y 5 to 15, the same height as a Triangle, so the two line up in the first and last page
// glyphs.
void Bar(QPainter &p, qreal x) {
    p.setBrush(kInk);
    p.drawRect(QRectF(x, 5, 1.5, 10));
}

// The handle runs diagonally from 0.7r to 1.7r off the centre. "+" draws both strokes, "-" only
// the horizontal one, and any other sign none; the thinner pen stays set after return.
void Lens(QPainter &p, const QPointF &c, qreal r, const QString &sign) {
    p.setBrush(QColor(230, 240, 250));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(kInk, 2.2));
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.7, r * 1.7));
    p.setPen(QPen(kInk, 1.4));
    if (sign == QLatin1String("+") || sign == QLatin1String("-"))
        p.drawLine(c - QPointF(r * 0.5, 0), c + QPointF(r * 0.5, 0));
    if (sign == QLatin1String("+"))
        p.drawLine(c - QPointF(0, r * 0.5), c + QPointF(0, r * 0.5));
}

// Drawn in the current pen colour, so a caller sets the pen first for coloured text, as
// PageNumbers does.
void Letters(QPainter &p, const QRectF &r, const QString &text, int pixelSize) {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text);
}

QIcon Icon(const std::function<void(QPainter &)> &paint) {
    return QIcon(Paint(kSize, paint));
}

} // namespace

// A value outside the enum leaves the switch and yields a null icon.
QIcon PreviewGlyph(TPreviewGlyph glyph) {
    switch (glyph) {
    case TPreviewGlyph::Print:
        return Icon([](QPainter &p) {
            Sheet(p, QRectF(5.5, 1.5, 9, 7));
            p.setBrush(QColor(200, 200, 196));
            p.drawRoundedRect(QRectF(1.5, 8.5, 17, 7), 2, 2);
            Sheet(p, QRectF(5.5, 13.5, 9, 5));
        });
    case TPreviewGlyph::Portrait:
        return Icon([](QPainter &p) { Sheet(p, QRectF(4.5, 1.5, 11, 17)); });
    case TPreviewGlyph::Landscape:
        return Icon([](QPainter &p) { Sheet(p, QRectF(1.5, 4.5, 17, 11)); });
    case TPreviewGlyph::FirstPage:
        return Icon([](QPainter &p) {
            Bar(p, 4);
            Triangle(p, 6, -1);
        });
    case TPreviewGlyph::PrevPage:
        return Icon([](QPainter &p) { Triangle(p, 7, -1); });
    case TPreviewGlyph::NextPage:
        return Icon([](QPainter &p) { Triangle(p, 13, 1); });
    case TPreviewGlyph::LastPage:
        return Icon([](QPainter &p) {
            Triangle(p, 14, 1);
            Bar(p, 14.5);
        });
    case TPreviewGlyph::GoToPage:
        return Icon([](QPainter &p) {
            Sheet(p, QRectF(2.5, 1.5, 11, 15));
            Triangle(p, 19, 1);
        });
    case TPreviewGlyph::FitPage:
        return Icon([](QPainter &p) {
            p.setPen(QPen(kAccent, 1));
            p.drawRect(QRectF(0.5, 0.5, 19, 19));
            p.setPen(QPen(kInk, 1.2));
            Sheet(p, QRectF(5.5, 2.5, 9, 15));
        });
    case TPreviewGlyph::FitWidth:
        return Icon([](QPainter &p) {
            Sheet(p, QRectF(2.5, 4.5, 15, 15));
            p.setPen(QPen(kAccent, 1.4));
            p.drawLine(QPointF(1, 2), QPointF(19, 2));
        });
    case TPreviewGlyph::RestoreZoom:
        return Icon([](QPainter &p) { Letters(p, QRectF(0, 0, 20, 20), QStringLiteral("1:1"), 9); });
    case TPreviewGlyph::PrintZoomTool:
        return Icon([](QPainter &p) {
            Sheet(p, QRectF(1.5, 1.5, 10, 13));
            // The empty sign gives a plain lens with no stroke.
            Lens(p, QPointF(11, 10), 4.5, {});
        });
    case TPreviewGlyph::ViewZoomTool:
        return Icon([](QPainter &p) { Lens(p, QPointF(8, 8), 5.5, QStringLiteral("+")); });
    case TPreviewGlyph::Hand:
        return Icon([](QPainter &p) {
            p.setBrush(kPaper);
            QPainterPath hand;
            hand.addRoundedRect(QRectF(4.5, 8.5, 11, 9), 3, 3);
            // i % 3 == 0 holds for fingers 0 and 3, lowering the outer two by 2; simplified()
            // merges the overlapping palm and fingers into one outline.
            for (int i = 0; i < 4; ++i)
                hand.addRoundedRect(QRectF(4.5 + i * 2.8, 2.5 + (i % 3 == 0 ? 2 : 0), 2.6, 8), 1.2, 1.2);
            p.drawPath(hand.simplified());
        });
    case TPreviewGlyph::OnePage:
        return Icon([](QPainter &p) { Sheet(p, QRectF(5.5, 2.5, 9, 15)); });
    case TPreviewGlyph::TwoPages:
        return Icon([](QPainter &p) {
            Sheet(p, QRectF(1.5, 3.5, 8, 13));
            Sheet(p, QRectF(10.5, 3.5, 8, 13));
        });
    case TPreviewGlyph::PageNumbers:
        return Icon([](QPainter &p) {
            Sheet(p, QRectF(3.5, 1.5, 13, 17));
            p.setPen(QPen(kAccent));
            Letters(p, QRectF(6, 1, 12, 9), QStringLiteral("1"), 8);
        });
    case TPreviewGlyph::Help:
        return Icon([](QPainter &p) {
            p.setBrush(QColor(230, 240, 250));
            p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
            Letters(p, QRectF(0, 0, 20, 20), QStringLiteral("?"), 13);
        });
    case TPreviewGlyph::Close:
        return Icon([](QPainter &p) {
            p.setPen(QPen(QColor(200, 40, 40), 2.2));
            p.drawLine(QPointF(5, 5), QPointF(15, 15));
            p.drawLine(QPointF(15, 5), QPointF(5, 15));
        });
    }
    return {};
}

QCursor PreviewCursor(int id) {
    const auto lens = [](const QString &sign) {
        // The hotspot (9, 9) is the lens centre, so the point clicked is the middle of the glass.
        return QCursor(Paint(24, [&](QPainter &p) { Lens(p, QPointF(9, 9), 6.5, sign); }), 9, 9);
    };
    switch (id) {
    case crZoom:
        return lens({});
    case crZoomIn:
        return lens(QStringLiteral("+"));
    case crZoomOut:
        return lens(QStringLiteral("-"));
    // The hand cursors use Qt's built-in shapes, not drawn pixmaps.
    case crHandOpened:
        return QCursor(Qt::OpenHandCursor);
    case crHandClosed:
        return QCursor(Qt::ClosedHandCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace ui
