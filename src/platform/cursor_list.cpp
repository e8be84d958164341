/*
 * Turns cursor-file bytes into a QCursor through the first frame, and keeps registered cursors by
 * number for lookup with or without a fallback shape.
 */
#include "platform/cursor_list.h"

#include "core/annotations/ani_cursor.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>

namespace platform {

std::optional<QCursor> LoadCursorFile(std::string_view bytes) {
    const std::optional<core::TCursorFrame> frame = core::FirstCursorFrame(bytes);
    if (!frame)
        return std::nullopt;
    const auto *data = reinterpret_cast<const uchar *>(frame->Image.data());
    const auto size = static_cast<int>(frame->Image.size());
    // The reader of .ico files takes cursor directories too; the hot spot comes from the frame.
    QImage image = QImage::fromData(data, size, "ICO");
    if (image.isNull())
        image = QImage::fromData(data, size);
    if (image.isNull())
        return std::nullopt;
    // The frame's hot spot is capped to the image: a HotX of 40 on a 32-pixel-wide picture becomes
    // 31.
    return QCursor(QPixmap::fromImage(image), std::min(frame->HotX, image.width() - 1),
                   std::min(frame->HotY, image.height() - 1));
}

std::optional<QCursor> TCursorList::Cursor(int id) const {
    const auto it = m_cursors.constFind(id);
    if (it == m_cursors.constEnd())
        return std::nullopt;
    return *it;
}

QCursor TCursorList::CursorOr(int id, Qt::CursorShape fallback) const {
    return m_cursors.value(id, QCursor(fallback));
}

} // namespace platform
