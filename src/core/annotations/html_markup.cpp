#include "core/annotations/html_markup.h"

#include "core/html/tokenizer.h"

#include <algorithm>

namespace core {

std::vector<TMarkupSpan> MarkupSpans(std::string_view html) {
    std::vector<TMarkupSpan> spans;
    THtmlTokenizer tokens(html);
    // The start of a script, style or title element: nothing may go in before its closing tag ends.
    size_t element = std::string_view::npos;
    while (tokens.Next()) {
        const THtmlToken kind = tokens.Kind();
        if (kind == THtmlToken::Text || kind == THtmlToken::RawText)
            continue;
        if (kind == THtmlToken::StartTag && tokens.RawTextFollows()) {
            element = tokens.Begin();
            continue;
        }
        if (element != std::string_view::npos) {
            // The closing tag that ends the element's raw text.
            spans.push_back({element, tokens.End()});
            element = std::string_view::npos;
            continue;
        }
        spans.push_back({tokens.Begin(), tokens.End()});
    }
    if (element != std::string_view::npos)
        spans.push_back({element, html.size()});
    return spans;
}

bool InsideSpans(const std::vector<TMarkupSpan> &spans, size_t pos) {
    auto it =
        std::upper_bound(spans.begin(), spans.end(), pos, [](size_t p, const TMarkupSpan &s) { return p < s.Begin; });
    if (it == spans.begin())
        return false;
    --it;
    return pos > it->Begin && pos < it->End;
}

} // namespace core
