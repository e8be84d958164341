#include "core/export/export_links.h"

#include "core/annotations/html_markup.h"
#include "core/text/ascii.h"

#include <vector>

namespace core {

namespace {

bool EqualsNoCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (AsciiLower(text[i]) != lower[i])
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view lower) {
    return text.size() >= lower.size() && EqualsNoCase(text.substr(0, lower.size()), lower);
}

struct THref {
    size_t Begin = 0; // the attribute from its name to the end of its value, in the tag
    size_t End = 0;
    std::string_view Value;
};

// The href attributes of a start tag "<a ...>". Only what finding them needs: names, an optional
// "=" and a value quoted with " or ', or bare up to a blank or the tag's end.
std::vector<THref> HrefsOf(std::string_view tag) {
    std::vector<THref> out;
    const size_t n = tag.size() - 1; // the closing '>'
    size_t i = 2;
    while (i < n) {
        while (i < n && (IsAsciiSpace(tag[i]) || tag[i] == '/'))
            ++i;
        const size_t nameBegin = i;
        while (i < n && !IsAsciiSpace(tag[i]) && tag[i] != '=' && tag[i] != '/')
            ++i;
        const std::string_view name = tag.substr(nameBegin, i - nameBegin);
        size_t j = i;
        while (j < n && IsAsciiSpace(tag[j]))
            ++j;
        std::string_view value;
        if (j < n && tag[j] == '=') {
            ++j;
            while (j < n && IsAsciiSpace(tag[j]))
                ++j;
            if (j < n && (tag[j] == '"' || tag[j] == '\'')) {
                size_t close = tag.find(tag[j], j + 1);
                if (close == std::string_view::npos || close > n)
                    close = n;
                value = tag.substr(j + 1, close - j - 1);
                i = close < n ? close + 1 : n;
            } else {
                size_t end = j;
                while (end < n && !IsAsciiSpace(tag[end]))
                    ++end;
                value = tag.substr(j, end - j);
                i = end;
            }
        } else if (name.empty()) {
            ++i; // a stray '=' or '/'
        }
        if (EqualsNoCase(name, "href"))
            out.push_back({nameBegin, i, value});
    }
    return out;
}

bool IsLinkTag(std::string_view tag) {
    return tag.size() > 2 && AsciiLower(tag[1]) == 'a' && (IsAsciiSpace(tag[2]) || tag[2] == '>' || tag[2] == '/');
}

} // namespace

bool IsKeptExportLink(std::string_view href) {
    while (!href.empty() && IsAsciiSpace(href.front()))
        href.remove_prefix(1);
    if (href.starts_with('#'))
        return true;
    for (const std::string_view scheme : {"http:", "https:", "ftp:", "mailto:"})
        if (StartsWithNoCase(href, scheme))
            return true;
    return false;
}

std::string DropCollectionLinks(std::string_view html) {
    std::string out;
    size_t done = 0;
    size_t at = html.find('<');
    while (at != std::string_view::npos) {
        if (!OpensMarkup(html, at)) {
            at = html.find('<', at + 1);
            continue;
        }
        const size_t end = MarkupEnd(html, at);
        if (end == std::string_view::npos)
            break;
        const std::string_view tag = html.substr(at, end - at);
        if (IsLinkTag(tag)) {
            const std::vector<THref> hrefs = HrefsOf(tag);
            if (!hrefs.empty() && !IsKeptExportLink(hrefs.front().Value)) {
                out.append(html.substr(done, at - done));
                size_t from = 0;
                for (const THref &h : hrefs) {
                    out.append(tag.substr(from, h.Begin - from));
                    from = h.End;
                }
                out.append(tag.substr(from));
                done = end;
            }
        }
        at = html.find('<', end);
    }
    out.append(html.substr(done));
    return out;
}

} // namespace core
