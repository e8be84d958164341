#pragma once
// The font and colours of the contents trees: one settings record per target ("Text" is the
// contents trees), defaulted from the layout's last htmltree record and kept in the settings
// store as nine values "Tree<target>Font<suffix>":
//   Name           string   face name; missing or empty gives "Arial"
//   Color          integer  font and text colour (Windows layout, red in the low byte); 0
//   Size           integer  points; 10
//   Style          string   style text such as "Жирный курсив" (Windows-1251); none
//   SelectColor    integer  background of the focused entry; the htmltree record's selectcolor=
//   SelectedColor  integer  text of the focused entry; the htmltree record's selectcolortext=
//   HotTrack       bool     highlight the entry under the mouse; false
//   HotTrackColor  integer  text of the entry under the mouse; 32896 (olive)
//   Preview        bool     the font dialog's preview box; true
// A value that is missing or of another type keeps its default.
#include "core/layout/rdata.h"
#include "core/settings/settings_store.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Font style bits; strike-out has no style name and is dropped from the style text.
using TFontStyles = unsigned;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

struct TTreeFontProperties {
    std::string FontName = "Arial"; // Windows-1251
    TColor FontColor = 0;
    int FontSize = 10;
    TFontStyles FontStyle = 0;
    TColor SelectColor = 0;
    TColor SelectedColor = 0;
    bool HotTrack = false;
    TColor HotTrackColor = 32896;
    bool Preview = true; // the dialog's own setting; the trees do not use it

    bool operator==(const TTreeFontProperties &) const = default;
};

// The one target of the reader: the contents trees.
inline constexpr std::string_view kTreeFontTargetText = "Text";

// The value suffixes in the order the values are written.
inline constexpr std::array<std::string_view, 9> kTreeFontValueSuffixes = {
    "Name", "Color", "Size", "Style", "SelectColor", "SelectedColor", "HotTrack", "HotTrackColor", "Preview"};

// "Tree" + target + "Font" + suffix.
std::string TreeFontValueName(std::string_view target, std::string_view suffix);

// The five style names in Windows-1251, in this order: "Нормальный" (none), "Жирный" (bold),
// "Курсив" (italic), "Жирный курсив" (bold and italic), "Подчеркнутый" (underline).
const std::array<std::string, 5> &FontStyleNames();

// Each style name that the text contains (case-sensitive) adds its styles.
TFontStyles StyleOfText(std::string_view text);
// "Нормальный" for no style; bold with italic is "Жирный курсив"; otherwise the names of bold,
// italic and underline joined by one blank.
std::string TextOfStyle(TFontStyles style);

// The target's defaults. The selection colours come from the last htmltree record; a layout
// without one gives navy behind white, so that the focused entry stays readable.
TTreeFontProperties TreeFontDefaults(std::string_view target, const TDynamicDataArray &layout);

// Each of the nine values over the given defaults.
TTreeFontProperties ReadTreeFont(const TSettingsStore &store, std::string_view target,
                                 const TTreeFontProperties &defaults);
// Writes the nine values in their order and stops at the first write the store refuses (false).
bool WriteTreeFont(TSettingsStore &store, std::string_view target, const TTreeFontProperties &p);

// Defaults from the layout, overridden by the stored values: what the trees show at start.
TTreeFontProperties LoadTreeFontSettings(const TSettingsStore &store, const TDynamicDataArray &layout,
                                         std::string_view target = kTreeFontTargetText);

// The colour names the font dialog offers (kColorNames), compared without regard to case.
std::optional<TColor> ColorOfName(std::string_view name);

// The font size field of the tree font dialog takes 6 to 72.
inline constexpr int kMinTreeFontSize = 6;
inline constexpr int kMaxTreeFontSize = 72;
// The text the size field must show for what was typed: a number out of range is clamped, a text
// that is no number becomes defaultSize; a good number stays as typed.
std::string TreeFontSizeText(std::string_view typed, int defaultSize);
// The name of a colour, or empty when none of the names has that value.
std::string_view NameOfColor(TColor color);

} // namespace core
