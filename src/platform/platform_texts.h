#pragma once
// Texts that the platform layer shows, in one place.
#include <QString>

namespace platform::texts {

// The viewer's own error for a page that neither the archive nor the disk holds.
inline QString CantLocateFile() {
    return QStringLiteral("Can't locate file: ");
}

} // namespace platform::texts
