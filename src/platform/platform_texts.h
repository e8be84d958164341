#pragma once
// Texts that the platform layer shows, in one place.
#include <QString>

namespace platform::texts {

// The viewer's own error for a page that neither the archive nor the disk holds.
inline QString CantLocateFile() {
    return QStringLiteral("Can't locate file: ");
}

// For an exception that is none of core's.
inline QString OutOfMemory() {
    return QStringLiteral("Недостаточно памяти для этого действия.");
}
inline QString InternalError() {
    return QStringLiteral("Внутренняя ошибка программы.");
}

} // namespace platform::texts
