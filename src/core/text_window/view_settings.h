#pragma once
// How a text window shows a document: contents pages in their own fixed look, every other
// document with the reader's text defaults; and the font size rules of the size edit and spin.
#include "core/layout/rdata.h"
#include "core/settings/general_options.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

struct TViewSettings {
    TColor FontColor = 0;
    TColor Background = 0xFFFFFF;
    int FontSize = 12;

    bool operator==(const TViewSettings &) const = default;
};

// Windows colour values: blue 0x75, green 0xAD, red 0xB5 behind black text.
inline constexpr TViewSettings kContentsPageView{0x000000, 0x75ADB5, 12};

// A contents page: a file name (without folder) that holds "ogl_" or "_ogl" in any case.
bool IsContentsPage(std::string_view path);
// Comments and search marks go only into ".htm" documents that are not contents pages.
bool TakesAnnotations(std::string_view path);
// Only ".htm" documents (contents pages too) take the colour buttons and comment mode.
bool IsHtmDocument(std::string_view path);

TViewSettings ViewSettingsFor(std::string_view path, const TGeneralOptions &options);

bool IsFontSize(int size);
int ClampFontSize(int size);

// The size edit takes the digits 0 to 9 only.
bool IsSizeEditChar(char32_t c);
// After a change of the size edit: the text it must show instead, or nullopt to keep it. Blanks at
// both ends do not count; an empty text stays, any other text that is not an integer becomes
// defaultSize.
std::optional<std::string> SizeEditReplacement(std::string_view text, int defaultSize);
// On Enter or leaving the edit: the spin position for the text (an integer, clamped to the font
// sizes), or nullopt when it holds no integer.
std::optional<int> SizeEditPosition(std::string_view text);

} // namespace core
