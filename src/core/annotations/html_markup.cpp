#include "core/annotations/html_markup.h"

#include "core/text/ascii.h"

#include <algorithm>
#include <string>

namespace core {
namespace {

std::string TagName(std::string_view html, size_t at) {
    size_t i = at + 1;
    std::string name;
    while (i < html.size() && (IsAsciiAlpha(html[i]) || (html[i] >= '0' && html[i] <= '9')))
        name += AsciiLower(html[i++]);
    return name;
}

// Position of the case-blind closing tag "</name" at or after from, or npos.
size_t FindClose(std::string_view html, size_t from, const std::string &name) {
    const std::string close = "</" + name;
    for (size_t i = html.find('<', from); i != std::string_view::npos; i = html.find('<', i + 1)) {
        if (html.size() - i < close.size())
            return std::string_view::npos;
        bool same = true;
        for (size_t k = 0; k < close.size() && same; ++k)
            same = AsciiLower(html[i + k]) == close[k];
        if (same)
            return i;
    }
    return std::string_view::npos;
}

// End of an entity at html[at] == '&' (one past ';'), or 0 when none starts there.
size_t EntityEnd(std::string_view html, size_t at) {
    size_t i = at + 1;
    if (i < html.size() && html[i] == '#')
        ++i;
    const size_t nameStart = i;
    while (i < html.size() && i - nameStart < 9 && (IsAsciiAlpha(html[i]) || (html[i] >= '0' && html[i] <= '9')))
        ++i;
    if (i == nameStart || i >= html.size() || html[i] != ';')
        return 0;
    return i + 1;
}

} // namespace

bool OpensMarkup(std::string_view html, size_t at) {
    if (at >= html.size() || html[at] != '<' || at + 1 >= html.size())
        return false;
    const char c = html[at + 1];
    return IsAsciiAlpha(c) || c == '/' || c == '!' || c == '?';
}

size_t MarkupEnd(std::string_view html, size_t at) {
    if (html.compare(at, 4, "<!--") == 0) {
        const size_t close = html.find("-->", at + 4);
        return close == std::string_view::npos ? std::string_view::npos : close + 3;
    }
    size_t i = at + 1;
    bool afterEquals = false;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '>')
            return i + 1;
        if (afterEquals && (c == '"' || c == '\'')) {
            const size_t close = html.find(c, i + 1);
            if (close == std::string_view::npos)
                return std::string_view::npos;
            i = close + 1;
            afterEquals = false;
            continue;
        }
        if (c == '=')
            afterEquals = true;
        else if (!IsAsciiSpace(c))
            afterEquals = false;
        ++i;
    }
    return std::string_view::npos;
}

std::vector<TMarkupSpan> MarkupSpans(std::string_view html) {
    std::vector<TMarkupSpan> spans;
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<' && OpensMarkup(html, i)) {
            size_t end = MarkupEnd(html, i);
            if (end == std::string_view::npos)
                end = html.size();
            const std::string name = TagName(html, i);
            if (name == "script" || name == "style" || name == "title") {
                // The element as a whole: nothing may go in before its closing tag either.
                const size_t close = FindClose(html, end, name);
                const size_t closeEnd = close == std::string_view::npos ? close : MarkupEnd(html, close);
                end = closeEnd == std::string_view::npos ? html.size() : closeEnd;
            }
            spans.push_back({i, end});
            i = end;
            continue;
        }
        if (c == '&') {
            if (const size_t end = EntityEnd(html, i)) {
                spans.push_back({i, end});
                i = end;
                continue;
            }
        }
        ++i;
    }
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
