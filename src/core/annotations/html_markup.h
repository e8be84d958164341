#pragma once
// Where markup lies in an HTML source, as core/html/tokenizer.h reads it. Positions are byte
// positions.
#include <cstddef>
#include <string_view>
#include <vector>

namespace core {

// Byte ranges [Begin, End) that no comment mark may be put inside: tags, comments, entities and
// whole script, style and title elements. In ascending order.
struct TMarkupSpan {
    size_t Begin = 0;
    size_t End = 0;
};
std::vector<TMarkupSpan> MarkupSpans(std::string_view html);

// True when pos lies strictly inside one of the spans (their first byte is outside).
bool InsideSpans(const std::vector<TMarkupSpan> &spans, size_t pos);

} // namespace core
