#pragma once
// Icons of small bitmaps (the collection's button glyphs) that stay sharp on a high-density
// screen: each pixel becomes a block of device pixels, never a blur.
#include <QIcon>
#include <QPixmap>

namespace ui {

// The bitmap scaled by nearest neighbour to fit logicalSize at the device pixel ratio (the ratio
// set on the result), keeping its aspect.
QPixmap CrispPixmap(const QPixmap &bitmap, const QSize &logicalSize, qreal devicePixelRatio);
// An icon that draws the bitmap through CrispPixmap at whatever ratio it is painted.
QIcon CrispIcon(const QPixmap &bitmap);

} // namespace ui
