#pragma once
// Layout records: one RData per section of the layout description, in file order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

using TDynamicStringArray = std::vector<std::string>;

// Panels read the four numbers as left, top, right, bottom; buttons, speed and radio buttons,
// combo boxes, edit fields and spin buttons read Right and Bottom as width and height.
struct TLayoutBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool operator==(const TLayoutBounds &) const = default;
};

struct TLayoutPoint {
    int32_t X = 0;
    int32_t Y = 0;

    bool operator==(const TLayoutPoint &) const = default;
};

struct TLayoutMargins {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool operator==(const TLayoutMargins &) const = default;
};

// Windows colour layout: red in the low byte, then green, then blue.
using TColor = uint32_t;

struct RData {
    int32_t Kind = 0;
    TLayoutBounds Bounds;
    TLayoutPoint Point;
    TLayoutMargins Margins;
    int32_t Width = 0;
    int32_t MinSize = 0;
    int32_t Group = 0;
    uint8_t Align = 0;
    bool Checked = false;
    std::string Caption;
    TDynamicStringArray Captions;
    std::string Hint;
    std::string GlyphFile;
    std::string GlyphFile2;
    TDynamicStringArray ImageFiles;
    std::string Action;
    TDynamicStringArray Actions;
    TDynamicStringArray ShortCuts;
    TColor Color = 0;
    TColor SelectTextColor = 0;
    TColor SelectColor = 0;
    std::string ListFile;
    int32_t Number = 0;
    std::string Value;

    bool operator==(const RData &) const = default;
};

using TDynamicDataArray = std::vector<RData>;

// Element kinds (the idnf= word).
inline constexpr int32_t kKindUnknown = -1;
inline constexpr int32_t kKindMainWin = 1;
inline constexpr int32_t kKindMainPanelBtn = 2;
inline constexpr int32_t kKindMainBtn = 3;
inline constexpr int32_t kKindStartWin = 4;
inline constexpr int32_t kKindABtnStart = 5;
inline constexpr int32_t kKindTreeWin = 6;
inline constexpr int32_t kKindHtmlTree = 7;
inline constexpr int32_t kKindTreePanelTree = 8;
inline constexpr int32_t kKindTreePanelBtn = 9;
inline constexpr int32_t kKindTreeBtn = 10;
inline constexpr int32_t kKindTreeSpeedBtn = 11;
inline constexpr int32_t kKindTreeRadioBtn = 12;
inline constexpr int32_t kKindHtmlSplitter = 13;
inline constexpr int32_t kKindTextWin = 14;
inline constexpr int32_t kKindTextPanelBtn = 15;
inline constexpr int32_t kKindTextBtn = 16;
inline constexpr int32_t kKindTextSpeedBtn = 17;
inline constexpr int32_t kKindTextEdit = 18;
inline constexpr int32_t kKindTextSpin = 19;
inline constexpr int32_t kKindTextHtml = 20;
inline constexpr int32_t kKindTextPopup = 21;
inline constexpr int32_t kKindImgWin = 22;
inline constexpr int32_t kKindImgTree = 23;
inline constexpr int32_t kKindImgPanelBtn = 24;
inline constexpr int32_t kKindImgPanelTree = 25;
inline constexpr int32_t kKindImgBtn = 26;
inline constexpr int32_t kKindImgSpeedBtn = 27;
inline constexpr int32_t kKindImgComboBox = 28;
inline constexpr int32_t kKindImgPopup = 29;
inline constexpr int32_t kKindImgSplitter = 67; // not 30

// Panel alignment (aligntogether=), the codes of the control alignment.
inline constexpr uint8_t kAlignNone = 0;
inline constexpr uint8_t kAlignTop = 1;
inline constexpr uint8_t kAlignBottom = 2;
inline constexpr uint8_t kAlignLeft = 3;
inline constexpr uint8_t kAlignRight = 4;
inline constexpr uint8_t kAlignClient = 5;

// The code of a kind word, compared without regard to case; kKindUnknown for any other word.
int32_t KindOfWord(std::string_view word);
// The code of an alignment word, compared without regard to case; kAlignNone for any other word.
uint8_t AlignOfWord(std::string_view word);

} // namespace core
