/*
 * Holds the character lookups and decoding shared by the tree reader and the block importer: class
 * bits for every UTF-16 code unit, the case folding for element names and style text, and the
 * turning of a page's bytes into UTF-16. The tables are built once on first use.
 */
#include "core/viewer/html_tree.h"

#include "core/html/tokenizer.h"
#include "core/text/codepage.h"
#include "core/viewer/html_source.h"

#include <memory>

namespace core::displayed {

const std::array<uint8_t, 65536> &CharClasses() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<uint8_t, 65536>>();
        t->fill(0);
        for (uint32_t c = 0; c < 65536; ++c) {
            const bool space = IsHtmlSpace(static_cast<char16_t>(c));
            uint8_t k = space ? kSpaceClass : 0;
            // Non-breaking space and U+2029 count as space but never collapse; the blank is
            // collapsible but lacks the non-blank bit, so ' ' gets 1 | 2 = 3, while other
            // collapsible space also gets 16.
            if (space && c != kNbsp && c != kParagraphSeparator)
                k |= kCollapsibleClass;
            if (space && c != kNbsp && c != kParagraphSeparator && c != ' ')
                k |= kNonBlankCollapsibleClass;
            if (c == '<' || c == '&' || c == kParagraphSeparator)
                k |= kStopClass;
            if (c == '\n' || c == '\r' || c == kParagraphSeparator || c == kFrameStart || c == kFrameEnd)
                k |= kBreakClass;
            (*t)[c] = k;
        }
        return t;
    }();
    return *table;
}

char16_t Lower(char16_t c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<char16_t>(c + 32);
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<char16_t>(c + 32);
    // U+0400 to U+040F fold up by 80 to U+0450 to U+045F, e.g. U+0401 to U+0451; in Latin-1 the
    // multiplication sign U+00D7 is left out.
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<char16_t>(c + 80);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    return c;
}

// lowerNeedle must already be folded by Lower; every start is tried, so the cost grows with the
// product of the two lengths.
bool ContainsNoCase(std::u16string_view text, std::u16string_view lowerNeedle) {
    if (lowerNeedle.size() > text.size())
        return false;
    for (size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < lowerNeedle.size() && Lower(text[i + k]) == lowerNeedle[k])
            ++k;
        if (k == lowerNeedle.size())
            return true;
    }
    return false;
}

std::u16string DecodeHtml(std::string_view html, bool &exact) {
    std::u16string out;
    out.reserve(html.size());
    // On a Windows-1251 page every byte becomes one code unit, so indexes equal byte positions and
    // exact is left as it is.
    if (DetectHtmlCharset(html) == THtmlCharset::Cp1251) {
        static const std::array<char16_t, 256> table = [] {
            std::array<char16_t, 256> t{};
            for (int b = 0; b < 256; ++b)
                t[static_cast<size_t>(b)] = static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(b)));
            return t;
        }();
        out.resize(html.size());
        char16_t *d = out.data();
        for (const char c : html)
            *d++ = table[static_cast<unsigned char>(c)];
        return out;
    }
    size_t i = html.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < html.size()) {
        const auto b0 = static_cast<unsigned char>(html[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        const size_t len = (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        bool ok = len != 0 && i + len <= html.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(html[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode: the viewer's decoder replaces
        // them in its own way, which is not followed here.
        ok = ok && !(len == 2 && cp < 0x80) && !(len == 3 && cp < 0x800) && !(len == 4 && cp < 0x10000) &&
             !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
        // exact is only ever cleared, so the caller sets it first; a bad sequence costs one byte
        // and one U+FFFD, and decoding goes on at the next byte.
        if (!ok) {
            exact = false;
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // Beyond U+FFFF a surrogate pair is written: U+1F600 less 0x10000 is 0xF600, giving 0xD83D
        // and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

} // namespace core::displayed
