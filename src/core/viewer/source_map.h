#pragma once
// Where each displayed character of a page comes from in the page's HTML source.
//
// The displayed text is the document as the viewer holds it, one UTF-16 code unit per document
// position: block and line separators (U+2029, U+2028, U+FDD0, U+FDD1) between blocks, lines and
// table cells, U+FFFC for a picture. It is aligned with the text runs of the source
// (ExtractTextRuns): equal characters pair up in order, white space pairs with white space, and
// where the two part (text the viewer left out, or characters it added) the alignment finds its
// way back a few characters on.
#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

class TSourceMap {
public:
    TSourceMap() = default;
    // html: the page's bytes as loaded (Windows-1251 or UTF-8, as DetectHtmlCharset tells).
    TSourceMap(std::string_view html, std::u16string_view displayed);

    // Byte position in the source of the displayed character at displayPos: the character itself,
    // the '&' of its entity, the '<' of a picture's img tag, the first white space character of a
    // collapsed run. -1 for separators, characters the source does not hold, and positions out of
    // range.
    int SourcePos(int displayPos) const;
    // The first displayed character that comes from sourcePos or from behind it: the way back from
    // a source position (a comment mark's '<' gives its picture). -1 when none does.
    int DisplayPos(int sourcePos) const;
    size_t Size() const { return m_pos.size(); }

private:
    std::vector<int32_t> m_pos;
};

} // namespace core
