/*
 * Converts between Windows-1251 bytes and Unicode and applies that code page's letter case. ASCII
 * and the 0xC0..0xFF block map by arithmetic, 0x80..0xBF through kHigh, and the reverse direction
 * scans the same table. AppendUtf8 writes UTF-8 and NextUtf8 reads it; both Utf8ToCp1251 forms and
 * Utf8UpperCase build on this. Utf8UpperCase converts one character at a time, so characters the
 * code page lacks pass through unchanged.
 */
#include "core/text/codepage.h"

#include <array>

namespace core {
namespace {

// 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Writes the shortest UTF-8 form: one byte below 0x80, two below 0x800, three below 0x10000,
// otherwise four; for example U+0410 gives 0xD0 0x90.
void AppendUtf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns nullopt (and advances one byte) on malformed input.
std::optional<char32_t> NextUtf8(std::string_view s, size_t &i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte sets the length (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4); a
    // continuation byte or a byte of 0xF8 and above gives 0 and is rejected, as is a sequence cut
    // short by the end.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return std::nullopt;
    }
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Each following byte must be 10xxxxxx; on failure only the lead byte is consumed, so the
        // next byte is examined afresh.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (0xC0 0x80 decodes to 0, below the two-byte minimum 0x80), values
    // past U+10FFFF and surrogate halves.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return std::nullopt;
    }
    i += len;
    return cp;
}

} // namespace

char32_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return 0x0410 + (byte - 0xC0);
    return kHigh[byte - 0x80];
}

std::optional<unsigned char> UnicodeToCp1251(char32_t cp) {
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (cp - 0x0410));
    // U+FFFD sits in the table for the unassigned byte; without this check it would convert back
    // to that byte instead of counting as missing.
    if (cp == 0xFFFD)
        return std::nullopt;
    // Linear search over the 64 entries; a code point found nowhere yields nullopt.
    for (size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == cp)
            return static_cast<unsigned char>(0x80 + k);
    return std::nullopt;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    // Each byte becomes at most three UTF-8 bytes, so twice the size is only a first reservation.
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            AppendUtf8(out, Cp1251ToUnicode(b));
    }
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        // ASCII bytes are copied as they are, which is what NextUtf8 would return for them anyway.
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        // A malformed sequence advances by one byte and adds one replacement, so a lone "\xC3"
        // gives "?".
        const auto cp = NextUtf8(utf8, i);
        const auto b = cp ? UnicodeToCp1251(*cp) : std::nullopt;
        out += b ? static_cast<char>(*b) : replacement;
    }
    return out;
}

std::optional<std::string> Utf8ToCp1251Strict(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Unlike the lenient form, the first malformed or unmappable character ends the whole
    // conversion; an empty input gives an empty string.
    for (size_t i = 0; i < utf8.size();) {
        const auto cp = NextUtf8(utf8, i);
        const auto b = cp ? UnicodeToCp1251(*cp) : std::nullopt;
        if (!b)
            return std::nullopt;
        out += static_cast<char>(*b);
    }
    return out;
}

unsigned char Cp1251Upper(unsigned char c) {
    // Lower-case Cyrillic 0xE0..0xFF lies 0x20 above its capitals, just as ASCII does.
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c >= 0xE0)
        return c - 0x20;
    if (c == 0xB8)
        return 0xA8; // ё -> Ё
    return c;
}

unsigned char Cp1251Lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDF)
        return c + 0x20;
    if (c == 0xA8)
        return 0xB8;
    return c;
}

std::string Cp1251UpperCase(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(Cp1251Upper(static_cast<unsigned char>(c)));
    return out;
}

std::string Cp1251LowerCase(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(Cp1251Lower(static_cast<unsigned char>(c)));
    return out;
}

std::size_t Utf8CharSize(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    // The length comes from the lead byte; a continuation byte, a byte of 0xF8 and above, a
    // sequence past the end, or a missing continuation byte each give 1.
    const std::size_t size = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    if (pos + size > text.size())
        return 1;
    for (std::size_t i = 1; i < size; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80)
            return 1;
    return size;
}

std::string Utf8UpperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // Each character is converted alone, and only one that maps to a single Windows-1251 byte
        // changes: "а" (0xD0 0xB0) becomes "А" (0xD0 0x90). Other scripts and malformed bytes are
        // copied as they are.
        const std::size_t size = Utf8CharSize(utf8, i);
        const std::string_view one = utf8.substr(i, size);
        const auto byte = Utf8ToCp1251Strict(one);
        if (byte && byte->size() == 1)
            out += Cp1251ToUtf8(std::string(1, static_cast<char>(Cp1251Upper(static_cast<unsigned char>((*byte)[0])))));
        else
            out += one;
        i += size;
    }
    return out;
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
    // Both texts are folded byte by byte to upper case, so "Works\A.htm" equals "works\a.HTM";
    // texts of different byte length never match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Cp1251Upper(static_cast<unsigned char>(a[i])) != Cp1251Upper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace core
