#pragma once
// The element tree of a page as the viewer's HTML reader builds it, shared by the tree reader
// (tree_reader.h) and the block importer (block_importer.h) that together give the displayed text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core::displayed {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kNbsp = 0x00A0;
constexpr char16_t kObject = 0xFFFC;
constexpr char16_t kFrameStart = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;

// The elements the reader knows; every other tag is an unknown inline element.
enum TElement : uint8_t {
    kUnknown,
    kA,
    kAddress,
    kB,
    kBig,
    kBlockquote,
    kBody,
    kBr,
    kCaption,
    kCenter,
    kCite,
    kCode,
    kDd,
    kDfn,
    kDiv,
    kDl,
    kDt,
    kEm,
    kFont,
    kH1,
    kH2,
    kH3,
    kH4,
    kH5,
    kH6,
    kHead,
    kHr,
    kHtml,
    kI,
    kImg,
    kKbd,
    kLi,
    kLink,
    kMeta,
    kNobr,
    kOl,
    kP,
    kPre,
    kS,
    kSamp,
    kScript,
    kSmall,
    kSpan,
    kStrong,
    kStyle,
    kSub,
    kSup,
    kTable,
    kTbody,
    kTd,
    kTfoot,
    kTh,
    kThead,
    kTitle,
    kTr,
    kTt,
    kU,
    kUl,
    kVar,
};

enum TDisplay : uint8_t { kInline, kBlock, kTableDisplay, kNone };
enum TWhiteSpace : uint8_t { kWsUndefined, kWsNormal, kWsPre, kWsNoWrap, kWsPreWrap, kWsPreLine };
enum TCompress : uint8_t { kPreserve, kRemove, kCollapse };

// What a character is to the reader, one table lookup per character; its white space is
// IsHtmlSpace's.
enum TCharClass : uint8_t {
    kSpaceClass = 1,                // white space
    kCollapsibleClass = 2,          // white space that a white-space mode may collapse
    kStopClass = 4,                 // ends a run of plain text: '<', '&', or a paragraph separator
    kBreakClass = 8,                // begins a new block when inserted: CR, LF, U+2029 and the frame marks
    kNonBlankCollapsibleClass = 16, // collapsible white space other than the blank
};
const std::array<uint8_t, 65536> &CharClasses();

inline bool IsSpace(char16_t c) {
    return CharClasses()[c] & kSpaceClass;
}

// Lower case as the reader folds element names and style text: ASCII, Latin-1 and Cyrillic.
char16_t Lower(char16_t c);
bool ContainsNoCase(std::u16string_view text, std::u16string_view lowerNeedle);

// The page's bytes as UTF-16 (Windows-1251, or UTF-8 as DetectHtmlCharset tells); exact becomes
// false for UTF-8 that does not decode.
std::u16string DecodeHtml(std::string_view html, bool &exact);

struct TNode {
    int Parent = 0;
    TElement Id = kUnknown;
    TDisplay Display = kInline;
    TWhiteSpace Wsm = kWsUndefined;
    int RowSpan = 1;
    int ColSpan = 1;
    uint32_t TextBegin = 0;
    uint32_t TextEnd = 0;
    int Tag = 0; // 0: a text node
    // Child elements (text nodes are no children), in order.
    int FirstChild = -1;
    int LastChild = -1;
    int NextSibling = -1;

    bool IsBlock() const { return Display == kBlock; }
    bool IsTableCell() const { return Id == kTd || Id == kTh; }
    bool IsListStart() const { return Id == kOl || Id == kUl; }
    bool MayNotHaveChildren() const { return Id == kImg || Id == kHr || Id == kBr || Id == kMeta; }
    bool NotSelfNesting() const { return Id == kP || Id == kLi; }
    bool AllowedIn(TElement parent) const {
        switch (Id) {
        case kDd:
        case kDt:
            return parent == kDl;
        case kTr:
            return parent == kTable || parent == kThead || parent == kTbody || parent == kTfoot;
        case kTh:
        case kTd:
            return parent == kTr;
        case kThead:
        case kTbody:
        case kTfoot:
        case kCaption:
            return parent == kTable;
        case kBody:
            return parent != kHead;
        default:
            return true;
        }
    }
};

} // namespace core::displayed
