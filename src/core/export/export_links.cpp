/*
 * Strips collection links from HTML by editing only inside the closed <a> start tags the tokenizer
 * finds; text between tags is copied through unchanged. IsKeptExportLink decides for each tag from
 * its first href, and DropCollectionLinks cuts every href attribute of a tag it rejects.
 */
#include "core/export/export_links.h"

#include "core/html/tokenizer.h"
#include "core/text/ascii.h"

#include <algorithm>

namespace core {

namespace {

// lower must already be lowercase: only text is folded, and only its ASCII letters.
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
    THtmlReadOptions options;
    options.Entities = false;
    THtmlTokenizer tokens(html, options);
    while (tokens.Next()) {
        if (tokens.Kind() != THtmlToken::StartTag || !tokens.Closed() || !tokens.NameIs("a"))
            continue;
        // The first href decides; every href of the tag goes with it.
        const THtmlAttribute *href = tokens.Attribute("href");
        if (!href || IsKeptExportLink(html.substr(href->ValueBegin, href->ValueEnd - href->ValueBegin)))
            continue;
        // done marks the end of what has already been copied, so the bytes since the last edited
        // tag go out untouched.
        out.append(html.substr(done, tokens.Begin() - done));
        size_t from = tokens.Begin();
        // Example: <a name="x" href="b.htm"> copies '<a name="x" ', skips href="b.htm" through its
        // closing quote, then copies '>', giving <a name="x" >.
        for (const THtmlAttribute &a : tokens.Attributes()) {
            if (!EqualsNoCase(html.substr(a.KeyBegin, a.KeyEnd - a.KeyBegin), "href"))
                continue;
            // The attribute from its key through its value (and its closing quote).
            size_t end = a.HasValue ? a.ValueEnd + (a.Quote != 0 ? 1 : 0) : a.KeyEnd;
            end = std::min(end, tokens.End());
            out.append(html.substr(from, a.KeyBegin - from));
            from = end;
        }
        out.append(html.substr(from, tokens.End() - from));
        done = tokens.End();
    }
    out.append(html.substr(done));
    return out;
}

} // namespace core
