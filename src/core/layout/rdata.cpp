/*
 * Maps the layout file's kind and alignment words to their codes with a linear scan over two
 * tables. Each word is first passed through AsciiLowerCase, so only ASCII letters are folded. A
 * word that matches no entry gives kKindUnknown or kAlignNone. The table entries must stay in
 * lower case, because they are compared with the lower-cased word.
 */
#include "core/layout/rdata.h"

#include "core/layout/layout_fields.h"

#include <utility>

namespace core {
namespace {

// clang-format off
constexpr std::pair<std::string_view, int32_t> kKinds[] = {
    {"mainwin", kKindMainWin},
    {"mainpanelbtn", kKindMainPanelBtn},
    {"mainbtn", kKindMainBtn},
    {"startwin", kKindStartWin},
    {"abtnstart", kKindABtnStart},
    {"treewin", kKindTreeWin},
    {"htmltree", kKindHtmlTree},
    {"treepaneltree", kKindTreePanelTree},
    {"treepanelbtn", kKindTreePanelBtn},
    {"treebtn", kKindTreeBtn},
    {"treespeedbtn", kKindTreeSpeedBtn},
    {"treeradiobtn", kKindTreeRadioBtn},
    {"htmlsplitter", kKindHtmlSplitter},
    {"textwin", kKindTextWin},
    {"textpanelbtn", kKindTextPanelBtn},
    {"textbtn", kKindTextBtn},
    {"textspeedbtn", kKindTextSpeedBtn},
    {"textedit", kKindTextEdit},
    {"textspin", kKindTextSpin},
    {"texthtml", kKindTextHtml},
    {"textpopup", kKindTextPopup},
    {"imgwin", kKindImgWin},
    {"imgtree", kKindImgTree},
    {"imgpanelbtn", kKindImgPanelBtn},
    {"imgpaneltree", kKindImgPanelTree},
    {"imgbtn", kKindImgBtn},
    {"imgspeedbtn", kKindImgSpeedBtn},
    {"imgcombobox", kKindImgComboBox},
    {"imgpopup", kKindImgPopup},
    {"imgsplitter", kKindImgSplitter},
};
// clang-format on

constexpr std::pair<std::string_view, uint8_t> kAligns[] = {
    {"top", kAlignTop},     {"bottom", kAlignBottom}, {"left", kAlignLeft},
    {"right", kAlignRight}, {"client", kAlignClient},
};

} // namespace

int32_t KindOfWord(std::string_view word) {
    // No blanks are stripped here; ReadField passes values already trimmed by ReadValueAt. For
    // example, "MainWin" gives kKindMainWin (1), and "Main Win" gives kKindUnknown.
    const std::string lower = AsciiLowerCase(word);
    for (const auto &[name, code] : kKinds)
        if (lower == name)
            return code;
    return kKindUnknown;
}

uint8_t AlignOfWord(std::string_view word) {
    const std::string lower = AsciiLowerCase(word);
    // For example, "Client" gives kAlignClient (5); an empty word gives kAlignNone.
    for (const auto &[name, code] : kAligns)
        if (lower == name)
            return code;
    return kAlignNone;
}

} // namespace core
