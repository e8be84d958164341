#pragma once
// The program's own mouse cursors by number, as windows register and ask for them. Animated
// cursor files show their first frame (core/annotations/ani_cursor.h); Qt reads the frame.
#include <QCursor>
#include <QMap>

#include <optional>
#include <string_view>

namespace platform {

// A cursor from the bytes of an .ani, .cur or .ico file; nullopt when they hold none.
std::optional<QCursor> LoadCursorFile(std::string_view bytes);

class TCursorList {
public:
    void Register(int id, const QCursor &cursor) { m_cursors.insert(id, cursor); }
    bool Has(int id) const { return m_cursors.contains(id); }
    std::optional<QCursor> Cursor(int id) const;
    // The registered cursor, or the fallback shape when none is.
    QCursor CursorOr(int id, Qt::CursorShape fallback) const;

private:
    QMap<int, QCursor> m_cursors;
};

} // namespace platform
