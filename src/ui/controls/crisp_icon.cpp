/*
 * Implements crisp icons with a QIconEngine that holds one bitmap and produces every requested
 * size through CrispPixmap, so scaling is always nearest-neighbour. paint reads the painter's
 * device pixel ratio, asks scaledPixmap for a pixmap in device pixels and centres the result in
 * the target rectangle. pixmap and scaledPixmap share that path, and the disabled and selected
 * modes are passed through the application style's generated pixmap.
 */
#include "ui/controls/crisp_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

namespace ui {

namespace {

class TCrispIconEngine : public QIconEngine {
public:
    explicit TCrispIconEngine(QPixmap bitmap) : m_bitmap(std::move(bitmap)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        // A painter without a device is treated as ratio 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pix = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        // The logical size centres the picture: 32×32 device pixels at ratio 2 are 16×16 logical,
        // placed 2 pixels in from each side of a 20×20 rectangle.
        const QSize logical = (QSizeF(pix.size()) / pix.devicePixelRatio()).toSize();
        const QRect target(rect.topLeft() +
                               QPoint((rect.width() - logical.width()) / 2, (rect.height() - logical.height()) / 2),
                           logical);
        painter->drawPixmap(target, pix);
    }

    // QIcon asks for the device size when the screen is dense: that is the size to fill.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size is in device pixels here, as QIcon asks for it.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const qreal ratio = scale > 0 ? scale : 1.0;
        // Dividing by the ratio gives the logical size: 48×48 at 1.5 is 32×32, and CrispPixmap
        // then scales back to at most 48 device pixels.
        QPixmap pix = CrispPixmap(m_bitmap, (QSizeF(size) / ratio).toSize(), ratio);
        if (mode != QIcon::Normal && mode != QIcon::Active && qApp) {
            QStyleOption option;
            option.palette = QApplication::palette();
            // The ratio is read before the style makes its version and is put back afterwards, so
            // the result keeps its logical size.
            const qreal ratio = pix.devicePixelRatio();
            pix = QApplication::style()->generatedIconPixmap(mode, pix, &option);
            pix.setDevicePixelRatio(ratio);
        }
        return pix;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        // The bitmap is fitted inside the request with its aspect kept: a 16×8 bitmap asked for at
        // 32×32 reports 32×16.
        return m_bitmap.size().scaled(size, Qt::KeepAspectRatio).boundedTo(size);
    }

    QIconEngine *clone() const override { return new TCrispIconEngine(m_bitmap); }
    QString key() const override { return QStringLiteral("crisp"); }
    bool isNull() override { return m_bitmap.isNull(); }

private:
    QPixmap m_bitmap;
};

} // namespace

QPixmap CrispPixmap(const QPixmap &bitmap, const QSize &logicalSize, qreal devicePixelRatio) {
    if (bitmap.isNull() || logicalSize.isEmpty())
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The device size is rounded, so 16 logical pixels at ratio 1.25 become 20 device pixels.
    const QSize device(static_cast<int>(std::lround(logicalSize.width() * ratio)),
                       static_cast<int>(std::lround(logicalSize.height() * ratio)));
    // At a whole ratio every pixel becomes a square block; between them some rows are one wider.
    const QSize target = bitmap.size().scaled(device, Qt::KeepAspectRatio);
    // When no scaling is needed the bitmap itself is used.
    QPixmap pix = target == bitmap.size() ? bitmap : bitmap.scaled(target, Qt::KeepAspectRatio, Qt::FastTransformation);
    // The ratio tells Qt to draw the pixmap at its logical size.
    pix.setDevicePixelRatio(ratio);
    return pix;
}

QIcon CrispIcon(const QPixmap &bitmap) {
    return QIcon(new TCrispIconEngine(bitmap));
}

} // namespace ui
