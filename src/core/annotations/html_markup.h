#pragma once
// Where markup lies in an HTML source, by the rules the viewer's text extraction uses: a '<'
// followed by a letter, '/', '!' or '?' opens a tag, a quoted attribute value hides '>', a comment
// runs from "<!--" through "-->". Positions are byte positions.
#include <cstddef>
#include <string_view>
#include <vector>

namespace core {

bool OpensMarkup(std::string_view html, size_t at);

// One past the end of the tag or comment that opens at html[at] == '<'; npos when it never ends.
size_t MarkupEnd(std::string_view html, size_t at);

// Byte ranges [Begin, End) that no comment mark may be put inside: tags, comments, entities
// ("&name;", "&#123;") and whole script, style and title elements. In ascending order.
struct TMarkupSpan {
    size_t Begin = 0;
    size_t End = 0;
};
std::vector<TMarkupSpan> MarkupSpans(std::string_view html);

// True when pos lies strictly inside one of the spans (their first byte is outside).
bool InsideSpans(const std::vector<TMarkupSpan> &spans, size_t pos);

} // namespace core
