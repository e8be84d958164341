/*
 * Reads a stored page through the HTML tokenizer. DetectHtmlCharset chooses between Windows-1251
 * and UTF-8, ExtractTextRuns turns text, entity and img tokens into characters with their byte
 * positions, and SourceCharEnd measures one such piece the same way through the shared decoder
 * NextChar. ViewerHtml copies the page in slices, dropping script elements and escaping a stray
 * '<'.
 */
#include "core/viewer/html_source.h"

#include "core/html/entities.h"
#include "core/html/tokenizer.h"
#include "core/text/ascii.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <string>

namespace core {
namespace {

// prefix must already be lower case, since only s is folded; the first test also covers an at
// beyond the end of s.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - std::min(at, s.size()) < prefix.size())
        return false;
    for (size_t k = 0; k < prefix.size(); ++k)
        if (AsciiLower(s[at + k]) != prefix[k])
            return false;
    return true;
}

// Position of the first case-blind `needle` at or after `from`, or the end of s.
size_t FindNoCase(std::string_view s, size_t from, std::string_view needle) {
    for (size_t i = from; i < s.size(); ++i)
        if (StartsWithNoCase(s, i, needle))
            return i;
    return s.size();
}

// Decodes one character of text at html[i]; advances i.
char32_t NextChar(std::string_view html, size_t &i, THtmlCharset charset) {
    const auto b0 = static_cast<unsigned char>(html[i]);
    if (charset == THtmlCharset::Cp1251 || b0 < 0x80) {
        ++i;
        return charset == THtmlCharset::Cp1251 ? Cp1251ToUnicode(b0) : b0;
    }
    // The lead byte gives the length: 110xxxxx two bytes, 1110xxxx three, 11110xxx four. A stray
    // lead byte or a sequence cut off by the end becomes U+FFFD and consumes one byte. Example: D0
    // 90 gives 0x10 << 6 | 0x10 = U+0410.
    const int len = (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > html.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(html[i + static_cast<size_t>(k)]);
        // A bad continuation byte also consumes only the lead byte, so reading resumes at the byte
        // after it.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

} // namespace

THtmlCharset DetectHtmlCharset(std::string_view html) {
    if (html.substr(0, 3) == "\xEF\xBB\xBF")
        return THtmlCharset::Utf8;
    THtmlTokenizer tokens(html, {.Entities = false});
    while (tokens.Next()) {
        if ((tokens.Kind() == THtmlToken::EndTag && tokens.NameIs("head")) ||
            (tokens.Kind() == THtmlToken::StartTag && tokens.NameIs("body")))
            break;
        if (tokens.Kind() != THtmlToken::StartTag || !tokens.NameIs("meta"))
            continue;
        const std::string_view tag = html.substr(tokens.Begin(), tokens.End() - tokens.Begin());
        // "charset" is searched anywhere in the tag, so both charset="utf-8" and a content value
        // such as "text/html; charset=utf-8" are found.
        const size_t cs = FindNoCase(tag, 0, "charset");
        if (cs == tag.size())
            continue;
        size_t v = cs + 7;
        while (v < tag.size() && (IsAsciiSpace(tag[v]) || tag[v] == '=' || tag[v] == '"' || tag[v] == '\''))
            ++v;
        if (StartsWithNoCase(tag, v, "utf-8") || StartsWithNoCase(tag, v, "utf8"))
            return THtmlCharset::Utf8;
        // The first meta naming a charset decides: any value other than utf-8 or utf8 ends the
        // scan as Windows-1251.
        return THtmlCharset::Cp1251;
    }
    return THtmlCharset::Cp1251;
}

std::vector<TSourceChar> ExtractTextRuns(std::string_view html, THtmlCharset charset) {
    static const std::array<char32_t, 256> kCp1251 = [] {
        std::array<char32_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<size_t>(b)] = Cp1251ToUnicode(static_cast<unsigned char>(b));
        return t;
    }();
    std::vector<TSourceChar> out;
    out.reserve(html.size());
    const bool utf8 = charset == THtmlCharset::Utf8;
    THtmlTokenizer tokens(html, {.Utf8 = utf8});
    if (utf8 && html.substr(0, 3) == "\xEF\xBB\xBF")
        tokens.SetPos(3);
    while (tokens.Next()) {
        switch (tokens.Kind()) {
        case THtmlToken::Text:
            if (!utf8) {
                // On a Windows-1251 page each byte is one character at its own position, looked up
                // in the table built once above.
                for (size_t i = tokens.Begin(); i < tokens.End(); ++i)
                    out.push_back({kCp1251[static_cast<unsigned char>(html[i])], static_cast<int32_t>(i)});
                break;
            }
            for (size_t i = tokens.Begin(); i < tokens.End();) {
                const auto pos = static_cast<int32_t>(i);
                out.push_back({NextChar(html, i, charset), pos});
            }
            break;
        case THtmlToken::Entity:
            // An entity yields one code point at the position of its '&', however long it is in
            // the source.
            out.push_back({HtmlEntityCodePoint(tokens.EntityValue()), static_cast<int32_t>(tokens.Begin())});
            break;
        case THtmlToken::StartTag:
            if (tokens.NameIs("img"))
                out.push_back({kObjectChar, static_cast<int32_t>(tokens.Begin())});
            break;
        default:
            // Comments, closing tags, and the contents of script, style and title: no text of the page.
            break;
        }
    }
    return out;
}

std::optional<size_t> SourceCharEnd(std::string_view html, size_t pos) {
    if (pos >= html.size())
        return html.size();
    // The charset is detected again on each call, which scans the page up to the end of its head
    // every time.
    const bool utf8 = DetectHtmlCharset(html) == THtmlCharset::Utf8;
    if (html[pos] == '<')
        if (const auto markup = HtmlMarkupAt(html, pos))
            return markup->Closed ? std::optional<size_t>(markup->End) : std::nullopt;
    if (html[pos] == '&')
        if (const auto entity = HtmlEntityAt(html, pos, utf8))
            return entity->End;
    // The character as the text runs decode it, also where the UTF-8 is broken.
    size_t end = pos;
    NextChar(html, end, utf8 ? THtmlCharset::Utf8 : THtmlCharset::Cp1251);
    return end;
}

std::string ViewerHtml(std::string_view html) {
    std::string out;
    out.reserve(html.size() + html.size() / 64);
    THtmlTokenizer tokens(html, {.Entities = false});
    size_t copied = 0; // what lies before it is in out
    bool inScript = false;
    while (tokens.Next()) {
        switch (tokens.Kind()) {
        case THtmlToken::Text:
            // A text token starts with '<' only where it opens no markup.
            if (html[tokens.Begin()] == '<') {
                out.append(html.substr(copied, tokens.Begin() - copied));
                out += "&lt;";
                copied = tokens.Begin() + 1;
            }
            break;
        case THtmlToken::StartTag:
            if (tokens.NameIs("script")) {
                out.append(html.substr(copied, tokens.Begin() - copied));
                // copied is not moved here; it jumps behind the closing tag, so the whole element,
                // both tags included, is left out.
                inScript = true;
            }
            break;
        case THtmlToken::EndTag:
            if (inScript && tokens.NameIs("script")) {
                inScript = false;
                copied = tokens.End();
            }
            break;
        default:
            break;
        }
    }
    // A script that never closes drops everything from its start tag to the end of the page.
    if (!inScript)
        out.append(html.substr(copied));
    return out;
}

} // namespace core
