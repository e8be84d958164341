#pragma once
// Fixed-pitch font metrics for the title page layout: every character is as wide as the font's
// point size, a line one and a half times as high. Counts every measurement.
#include "core/text/codepage.h"
#include "core/titul/font_metrics.h"

#include <string>
#include <string_view>

namespace titul_test {

// A text of the title page: UTF-8, as the wizard hands it over.
inline std::string T(const std::string &utf8) {
    return utf8;
}
// A message of the title page's errors (Windows-1251, as core's messages are) in UTF-8.
inline std::string U(const std::string &cp1251) {
    return core::Cp1251ToUtf8(cp1251);
}

// Characters of a UTF-8 text.
inline int Chars(std::string_view text) {
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); i += core::Utf8CharSize(text, i))
        ++characters;
    return characters;
}

class TFakeMetrics : public core::TFontMetrics {
public:
    int TextWidth(const core::TReportFont &font, std::string_view text) const override {
        return Chars(text) * font.Size;
    }
    int TextHeight(const core::TReportFont &font) const override { return font.Size * 3 / 2; }
};

// A4 at 96 pixels per inch.
inline constexpr int kPageWidth = 794;
inline constexpr int kPageHeight = 1123;

} // namespace titul_test
