#pragma once
// The text that the viewer's document holds for a page, worked out without a viewer.
//
// The page is read the way the viewer's HTML reader reads it: the element tree with its repairs
// (a paragraph does not nest in a paragraph, a cell without a row gets a table, ...), entities,
// white space per element (pre keeps it, nobr makes blanks unbreakable, a line break keeps its
// own), then laid into blocks as the document's importer lays them: blocks, list items, table
// cells in grid order, pictures as U+FFFC, line breaks as U+2028. Positions are those of
// source_map.h. A hidden document that only has to answer a find (the phrase search) is thus
// read at the speed of a scan instead of being built.
//
// What the reading leaves out makes the result inexact, and the caller then asks a real document:
// white-space set by a style sheet or a style attribute, the viewer's own paragraph and table types
// ("-qt-" properties), style sheet imports, rich-text edit mode and UTF-8 that does not decode.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct TDisplayedPage {
    // The document as one UTF-16 code unit per position: block texts, U+2029 between blocks.
    std::u16string Text;
    // The document's title as the viewer reports it: Windows-1251, '?' for what the code page lacks.
    std::string Title;
    bool Exact = true;
};

// The bytes of a style sheet that a page links ("<link type="text/css" href=...>"), by its href;
// nullopt when it cannot be read.
using TStyleSheetReader = std::function<std::optional<std::string>(const std::string &href)>;

// html: the page's bytes as stored (Windows-1251, or UTF-8 when the page says so). Without a
// reader, a linked style sheet makes the result inexact.
TDisplayedPage DisplayedPage(std::string_view html, const TStyleSheetReader &styleSheet = {});

// The text with every run of characters that no Windows-1251 query can match (separators, pictures,
// characters outside the code page, NUL) made one U+FFFF. Two texts equal in this form give the
// same hits, hit for hit, for every find of find_rule.h: a hit never spans such a character, and
// none of them is a letter.
std::u16string FindEquivalentText(std::u16string_view text);

} // namespace core
