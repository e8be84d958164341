/*
 * Reduces an HTML page to the two Windows-1251 strings the index uses: its title and its visible
 * text. HtmlTitle reads the title element's text through the tokenizer, decodes entities,
 * collapses blank and control bytes, and breaks up the file-index separator. HtmlVisibleText
 * converts the viewer's displayed text through a lookup table, one byte per UTF-16 unit.
 */
#include "core/search/html_visible_text.h"

#include "core/html/entities.h"
#include "core/html/tokenizer.h"
#include "core/text/codepage.h"
#include "core/viewer/displayed_text.h"

#include <array>
#include <memory>

namespace core {
namespace {

// Windows-1251 byte of every UTF-16 unit, a blank for those the code page lacks and for NUL.
const std::array<char, 65536> &VisibleBytes() {
    // Units with no Windows-1251 byte stay blank. Byte 0 is never entered, so NUL maps to a blank
    // as well.
    static const auto table = [] {
        auto t = std::make_unique<std::array<char, 65536>>();
        t->fill(' ');
        for (int b = 1; b < 256; ++b) {
            const char32_t c = Cp1251ToUnicode(static_cast<unsigned char>(b));
            if (c < 0x10000)
                (*t)[c] = static_cast<char>(b);
        }
        return t;
    }();
    return *table;
}

void AppendCodePoint(char32_t code, std::string &out) {
    // Code point 0 and any code point the code page cannot hold become a blank.
    const auto byte = code == 0 ? std::nullopt : UnicodeToCp1251(code);
    out += byte ? static_cast<char>(*byte) : ' ';
}

// The text html[begin, end) with its entities decoded; NUL bytes become blanks.
std::string DecodeEntities(std::string_view html, size_t begin, size_t end) {
    std::string out;
    out.reserve(end - begin);
    for (size_t i = begin; i < end;) {
        if (html[i] == '&') {
            // An entity is decoded only when it ends inside the range; otherwise the '&' is copied
            // as it stands.
            if (const auto entity = HtmlEntityAt(html, i); entity && entity->End <= end) {
                AppendCodePoint(HtmlEntityCodePoint(entity->Value), out);
                i = entity->End;
                continue;
            }
        }
        out += html[i] == '\0' ? ' ' : html[i];
        ++i;
    }
    return out;
}

} // namespace

std::string HtmlTitle(std::string_view html) {
    THtmlTokenizer tokens(html);
    while (tokens.Next() && !(tokens.Kind() == THtmlToken::StartTag && tokens.NameIs("title"))) {
    }
    if (tokens.Kind() != THtmlToken::StartTag)
        return {};
    // If the token after the title tag is not raw text, begin equals end and the title comes out
    // empty.
    size_t begin = tokens.End();
    size_t end = begin;
    if (!tokens.Next())
        return {};
    if (tokens.Kind() == THtmlToken::RawText) {
        if (!tokens.Closed())
            return {};
        begin = tokens.Begin();
        end = tokens.End();
    }
    const std::string decoded = DecodeEntities(html, begin, end);
    std::string title;
    for (const char c : decoded) {
        // Every byte up to blank, control bytes included, collapses into one blank. Leading blanks
        // are dropped here and a trailing one below. Example: "  A\t\tB " gives "A B".
        if (static_cast<unsigned char>(c) <= ' ') {
            if (!title.empty() && title.back() != ' ')
                title += ' ';
        } else {
            title += c;
        }
    }
    if (!title.empty() && title.back() == ' ')
        title.pop_back();
    // "#:#" would end the file name's field early.
    std::string safe;
    for (size_t i = 0; i < title.size(); ++i) {
        safe += title[i];
        // Example: "a#:#b" becomes "a#: #b".
        if (title[i] == ':' && i > 0 && title[i - 1] == '#' && i + 1 < title.size() && title[i + 1] == '#')
            safe += ' ';
    }
    return safe;
}

std::string HtmlVisibleText(std::string_view html) {
    const std::u16string text = DisplayedPage(html).Text;
    const auto &bytes = VisibleBytes();
    // One output byte per UTF-16 unit, so the result is exactly as long as the displayed text.
    std::string out(text.size(), ' ');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = bytes[text[i]];
    return out;
}

} // namespace core
