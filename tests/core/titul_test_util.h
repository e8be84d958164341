#pragma once
// Fixed-pitch font metrics for the title page layout: every character is as wide as the font's
// point size, a line one and a half times as high. Counts every measurement.
#include "core/text/codepage.h"
#include "core/titul/font_metrics.h"

#include <string>
#include <string_view>

namespace titul_test {

inline std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}
inline std::string U(const std::string &cp1251) {
    return core::Cp1251ToUtf8(cp1251);
}

class TFakeMetrics : public core::TFontMetrics {
public:
    int TextWidth(const core::TReportFont &font, std::string_view text) const override {
        return static_cast<int>(text.size()) * font.Size;
    }
    int TextHeight(const core::TReportFont &font) const override { return font.Size * 3 / 2; }
};

// A4 at 96 pixels per inch.
inline constexpr int kPageWidth = 794;
inline constexpr int kPageHeight = 1123;

} // namespace titul_test
