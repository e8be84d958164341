#pragma once
// Windows colour values (red in the low byte, as the layout and the settings store them) and Qt's.
#include <QColor>

#include <cstdint>

namespace platform {

inline QColor FromWindowsColor(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline uint32_t ToWindowsColor(const QColor &c) {
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

} // namespace platform
