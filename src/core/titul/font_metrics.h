#pragma once
// What the title page layout needs to know of fonts: the one-line width and the line height of a
// text, in report pixels (1/96 inch). The Qt layer measures at the printer's resolution; tests
// use a fixed-pitch fake.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

struct TReportFont {
    std::string Name = "Arial"; // Windows-1251
    int Size = 10;              // points
    bool Bold = false;
    uint32_t Color = 0; // Windows layout, red in the low byte; black

    bool operator==(const TReportFont &) const = default;
};

class TFontMetrics {
public:
    virtual ~TFontMetrics() = default;

    // Width of the text (UTF-8) set on one line.
    virtual int TextWidth(const TReportFont &font, std::string_view text) const = 0;
    // Height of one line: what an auto-sized label of that font takes.
    virtual int TextHeight(const TReportFont &font) const = 0;
};

} // namespace core
