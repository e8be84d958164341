/*
 * Stores and restores a tree's font settings as values named "Tree" + target + "Font" + suffix.
 * The defaults take their selection colours from the last html-tree entry of the layout, or navy
 * and white when there is none. Reading lays each value present in the store over those defaults,
 * which is what LoadTreeFontSettings combines. Styles are kept as text made of the Windows-1251
 * style names and parsed back by searching for each name. Colours and sizes are kept as integers,
 * with sizes clamped to the tree's range.
 */
#include "core/tree/tree_font.h"

#include "core/commands/commands.h"
#include "core/layout/layout_fields.h"
#include "core/text/codepage.h"

#include <algorithm>

namespace core {
namespace {

constexpr TColor kNoLayoutSelectColor = 0x800000;   // clNavy
constexpr TColor kNoLayoutSelectedColor = 0xFFFFFF; // clWhite

enum TStyleName { snNormal, snBold, snItalic, snBoldItalic, snUnderline };

// The styles each name stands for, in the order of FontStyleNames().
constexpr std::array<TFontStyles, 5> kStyleOfName = {0, fsBold, fsItalic, fsBold | fsItalic, fsUnderline};

} // namespace

std::string TreeFontValueName(std::string_view target, std::string_view suffix) {
    std::string name = "Tree";
    name += target;
    name += "Font";
    name += suffix;
    return name;
}

const std::array<std::string, 5> &FontStyleNames() {
    static const std::array<std::string, 5> names = {Utf8ToCp1251("Нормальный"), Utf8ToCp1251("Жирный"),
                                                     Utf8ToCp1251("Курсив"), Utf8ToCp1251("Жирный курсив"),
                                                     Utf8ToCp1251("Подчеркнутый")};
    return names;
}

// Each name found anywhere in the text adds its flags. "Жирный курсив Подчеркнутый" finds
// "Жирный", "Жирный курсив" and "Подчеркнутый", giving bold, italic and underline. A text holding
// no name gives no style.
TFontStyles StyleOfText(std::string_view text) {
    TFontStyles style = 0;
    const auto &names = FontStyleNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (text.find(names[i]) != std::string_view::npos)
            style |= kStyleOfName[i];
    return style;
}

// Writes the form StyleOfText reads back. Bold with italic uses the combined name, and underline
// is appended after a blank. Flags other than these three are not written.
std::string TextOfStyle(TFontStyles style) {
    const auto &names = FontStyleNames();
    const bool bold = style & fsBold, italic = style & fsItalic, underline = style & fsUnderline;
    if (!bold && !italic && !underline)
        return names[snNormal];
    std::string text;
    auto add = [&text](const std::string &name) {
        if (!text.empty())
            text += ' ';
        text += name;
    };
    if (bold && italic) {
        add(names[snBoldItalic]);
    } else {
        if (bold)
            add(names[snBold]);
        if (italic)
            add(names[snItalic]);
    }
    if (underline)
        add(names[snUnderline]);
    return text;
}

TTreeFontProperties TreeFontDefaults(std::string_view /*target*/, const TDynamicDataArray &layout) {
    TTreeFontProperties p;
    p.SelectColor = kNoLayoutSelectColor;
    p.SelectedColor = kNoLayoutSelectedColor;
    // With several html trees in the layout, the last one wins; target plays no part in the
    // defaults.
    const auto last =
        std::find_if(layout.rbegin(), layout.rend(), [](const RData &r) { return r.Kind == kKindHtmlTree; });
    if (last != layout.rend()) {
        p.SelectColor = last->SelectColor;
        p.SelectedColor = last->SelectTextColor;
    }
    return p;
}

TTreeFontProperties ReadTreeFont(const TSettingsStore &store, std::string_view target,
                                 const TTreeFontProperties &defaults) {
    TTreeFontProperties p = defaults;
    auto name = [target](std::string_view suffix) { return TreeFontValueName(target, suffix); };
    auto color = [&](std::string_view suffix, TColor &value) {
        if (const auto v = store.ReadInteger(name(suffix)))
            value = static_cast<TColor>(*v);
    };
    // An empty stored name is ignored, so the default font name stays.
    if (const auto v = store.ReadString(name("Name")); v && !v->empty())
        p.FontName = *v;
    color("Color", p.FontColor);
    // A size from elsewhere is held to what the dialog offers; a huge one draws nothing readable.
    if (const auto v = store.ReadInteger(name("Size")))
        p.FontSize = std::clamp(*v, kMinTreeFontSize, kMaxTreeFontSize);
    // A stored style replaces the default entirely, even when it matches no name and so yields
    // plain text.
    if (const auto v = store.ReadString(name("Style")))
        p.FontStyle = StyleOfText(*v);
    color("SelectColor", p.SelectColor);
    color("SelectedColor", p.SelectedColor);
    if (const auto v = store.ReadBool(name("HotTrack")))
        p.HotTrack = *v;
    color("HotTrackColor", p.HotTrackColor);
    if (const auto v = store.ReadBool(name("Preview")))
        p.Preview = *v;
    return p;
}

bool WriteTreeFont(TSettingsStore &store, std::string_view target, const TTreeFontProperties &p) {
    auto name = [target](std::string_view suffix) { return TreeFontValueName(target, suffix); };
    auto color = [](TColor c) { return static_cast<int>(c); };
    // Writes stop at the first failure because && short-circuits. The result is then false, and
    // the later values keep whatever the store held before.
    return store.WriteString(name("Name"), p.FontName) && store.WriteInteger(name("Color"), color(p.FontColor)) &&
           store.WriteInteger(name("Size"), p.FontSize) && store.WriteString(name("Style"), TextOfStyle(p.FontStyle)) &&
           store.WriteInteger(name("SelectColor"), color(p.SelectColor)) &&
           store.WriteInteger(name("SelectedColor"), color(p.SelectedColor)) &&
           store.WriteBool(name("HotTrack"), p.HotTrack) &&
           store.WriteInteger(name("HotTrackColor"), color(p.HotTrackColor)) &&
           store.WriteBool(name("Preview"), p.Preview);
}

TTreeFontProperties LoadTreeFontSettings(const TSettingsStore &store, const TDynamicDataArray &layout,
                                         std::string_view target) {
    return ReadTreeFont(store, target, TreeFontDefaults(target, layout));
}

std::optional<TColor> ColorOfName(std::string_view name) {
    for (const auto &c : kColorNames)
        if (SameTextNoCase(c.Name, name))
            return c.Value;
    return std::nullopt;
}

// Example: "abc" gives defaultSize and a number below the range gives kMinTreeFontSize. A number
// inside the range is returned as typed, not reformatted.
std::string TreeFontSizeText(std::string_view typed, int defaultSize) {
    const auto size = ParseInt32(typed);
    if (!size)
        return std::to_string(defaultSize);
    if (*size < kMinTreeFontSize)
        return std::to_string(kMinTreeFontSize);
    if (*size > kMaxTreeFontSize)
        return std::to_string(kMaxTreeFontSize);
    return std::string(typed);
}

std::string_view NameOfColor(TColor color) {
    for (const auto &c : kColorNames)
        if (c.Value == color)
            return c.Name;
    return {};
}

} // namespace core
