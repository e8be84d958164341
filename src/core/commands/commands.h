#pragma once
// Command names: every button, menu item, key and command message carries one. Names compare
// without regard to case; the dispatcher tests them in a fixed order.
#include "core/text/codepage.h"

#include <array>
#include <string>
#include <string_view>

namespace core {

// The shared table of names that the controls of the layout may carry.
inline constexpr std::array<std::string_view, 16> kShareCommands = {
    "backtext",   "forwardtext", "appendtofavorite", "showtext",    "showpictures", "showfind",
    "printtext",  "previewtext", "changealltext",    "inversetext", "treecollaps",  "treeexpand",
    "exporttext", "slideshow",   "remark",           "zoom"};

enum class TDispatch {
    None,
    ShowHelp,
    ShowText,
    ShowFind,
    ShowOptions,
    ShowInfo,
    ShowAbout,
    NextChapter,
    PrevChapter,
    ShowTree,
    ShowFontTreeText,
    BackText,
    ForwardText,
    ShowHistory,
    ShowFavorite,
    DeleteFromFavorite,
    PrintText,
    TitulWizard,
    ShowComments,
};

struct TCommandMatch {
    TDispatch Kind = TDispatch::None;
    int Number = 0; // ShowTree: the section number read from the name (-1000 when none)

    bool operator==(const TCommandMatch &) const = default;
};

// What the dispatcher does with a name, in its order: "showhelp", "showtext", "showfind",
// "showoptions", "showinfo", "showabout", "nextchapter", "prevchapter", any name holding
// "showtree", "showfonttreetext", "backtext", "forwardtext", "showhistory", "showfavorite",
// "deletefromfavorite", "printtext", "titulwizard", and the comments window's "showcomments".
// Anything else: None.
TCommandMatch ClassifyCommand(std::string_view name);

inline bool SameCommand(std::string_view a, std::string_view b) {
    return SameTextNoCase(a, b);
}

// The commands a text window handles itself, from its buttons, popup entries and keys; every
// other name goes to the dispatcher.
enum class TTextCommand { None, AppendToFavorite, PrintText, PreviewText, ExportText, CopyText };
TTextCommand ClassifyTextCommand(std::string_view name);

// The tree window's own commands (from its buttons; its radio buttons always dispatch).
enum class TTreeCommand { None, Collapse, Expand };
TTreeCommand ClassifyTreeCommand(std::string_view name);

// The platform's standard colour names that the tree font dialog offers, with their Windows
// colour values (red in the low byte).
struct TColorName {
    std::string_view Name;
    unsigned Value;
};
inline constexpr std::array<TColorName, 20> kColorNames = {{
    {"clAqua", 0xFFFF00},    {"clBlack", 0x000000},   {"clBlue", 0xFF0000},       {"clCream", 0xF0FBFF},
    {"clFuchsia", 0xFF00FF}, {"clGray", 0x808080},    {"clGreen", 0x008000},      {"clLime", 0x00FF00},
    {"clMaroon", 0x000080},  {"clMedGray", 0xA4A0A0}, {"clMoneyGreen", 0xC0DCC0}, {"clNavy", 0x800000},
    {"clOlive", 0x008080},   {"clPurple", 0x800080},  {"clRed", 0x0000FF},        {"clSilver", 0xC0C0C0},
    {"clSkyBlue", 0xF0CAA6}, {"clTeal", 0x808000},    {"clWhite", 0xFFFFFF},      {"clYellow", 0x00FFFF},
}};

} // namespace core
