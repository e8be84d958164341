#pragma once
// The pictures of the text popup menu: a list of 19 x 19 images, taken by an entry's position.
#include <QIcon>
#include <QList>

namespace ui {

// Copy, delete comment, add to favourites, print, preview, export, in this order.
QList<QIcon> TextImageList();

} // namespace ui
