/*
 * Finds a Windows-1251 query in a UTF-16 displayed text: the query is widened to UTF-16 byte by
 * byte, and without match case both sides go through one upper-case table. TFindText strips
 * passed-over positions into a compact copy, searches that, and maps hits and line tests back
 * through its table of display positions.
 */
#include "core/viewer/find_rule.h"

#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <memory>

namespace core {
namespace {

// Upper case of every UTF-16 code unit as Windows-1251 has it; others stay as they are.
const std::array<char16_t, 65536> &UpperTable() {
    // Built once, on first use: identity for every code unit, then each code page character maps
    // to its upper case; characters outside the code page stay as they are.
    static const auto table = [] {
        auto t = std::make_unique<std::array<char16_t, 65536>>();
        for (size_t c = 0; c < t->size(); ++c)
            (*t)[c] = static_cast<char16_t>(c);
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const char32_t from = Cp1251ToUnicode(byte);
            if (from < 0x10000)
                (*t)[from] = static_cast<char16_t>(Cp1251ToUnicode(Cp1251Upper(byte)));
        }
        return t;
    }();
    return *table;
}

} // namespace

bool IsFindLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x0410 && c <= 0x044F) || c == 0x0401 ||
           c == 0x0451;
}

int64_t FindInDisplayedText(std::u16string_view text, std::string_view what, size_t from, bool wholeWord,
                            bool matchCase, const TLineOf &lineOf) {
    // The size test is a difference so that from plus the query's size cannot overflow; an empty
    // query or one longer than the rest finds nothing.
    if (what.empty() || from >= text.size() || what.size() > text.size() - from)
        return -1;
    const auto &upper = UpperTable();
    std::u16string needle;
    needle.reserve(what.size());
    for (const char b : what) {
        const auto c = static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(b)));
        needle += matchCase ? c : upper[c];
    }
    auto sameLine = [&](size_t a, size_t b) { return !lineOf || lineOf(a) == lineOf(b); };
    const size_t n = needle.size();
    // The characters that can stand at a hit's start: the first one and, without match case, its
    // other case.
    const auto firstByte = static_cast<unsigned char>(what[0]);
    const char16_t firstA = needle[0];
    // firstB is the lower case of the first byte's upper case, so a first byte of 'a' or 'A' lets
    // both 'A' and 'a' through the quick test below before the full comparison.
    const char16_t firstB =
        matchCase ? firstA : static_cast<char16_t>(Cp1251ToUnicode(Cp1251Lower(Cp1251Upper(firstByte))));
    const char16_t *data = text.data();
    for (size_t start = from; start + n <= text.size(); ++start) {
        if (data[start] != firstA && data[start] != firstB)
            continue;
        size_t k = 0;
        while (k < n && (matchCase ? text[start + k] : upper[text[start + k]]) == needle[k])
            ++k;
        if (k < n)
            continue;
        if (wholeWord) {
            // Example: "cat" in "concat" is skipped because 'n' is a letter on the same line; a
            // lineOf that puts 'n' and 'c' on different lines lets it count as a word.
            if (start > 0 && IsFindLetter(text[start - 1]) && sameLine(start - 1, start))
                continue;
            const size_t after = start + n;
            if (after < text.size() && IsFindLetter(text[after]) && sameLine(after, after - 1))
                continue;
        }
        return static_cast<int64_t>(start);
    }
    return -1;
}

TFindText::TFindText(std::u16string_view displayed, const std::vector<size_t> &passedOver) {
    // With nothing to pass over, m_display stays empty and Display and Compact take indexes as
    // display positions.
    if (std::none_of(passedOver.begin(), passedOver.end(), [&](size_t p) { return p < displayed.size(); })) {
        m_text = displayed;
        return;
    }
    m_text.reserve(displayed.size());
    m_display.reserve(displayed.size());
    auto next = passedOver.begin();
    for (size_t pos = 0; pos < displayed.size(); ++pos) {
        // Smaller or repeated entries are stepped past. Example: "ab" U+FFFC "c" with {2} gives
        // m_text "abc" and m_display {0, 1, 3}.
        while (next != passedOver.end() && *next < pos)
            ++next;
        if (next != passedOver.end() && *next == pos)
            continue;
        m_text += displayed[pos];
        m_display.push_back(pos);
    }
}

size_t TFindText::Compact(size_t pos) const {
    if (m_display.empty())
        return std::min(pos, m_text.size());
    return static_cast<size_t>(std::lower_bound(m_display.begin(), m_display.end(), pos) - m_display.begin());
}

TFindHit TFindText::Find(std::string_view what, size_t from, bool wholeWord, bool matchCase,
                         const TLineOf &lineOf) const {
    TLineOf compactLines;
    if (lineOf)
        compactLines = [&](size_t index) { return lineOf(Display(index)); };
    const int64_t hit = FindInDisplayedText(m_text, what, Compact(from), wholeWord, matchCase, compactLines);
    if (hit < 0)
        return {};
    const auto first = static_cast<size_t>(hit);
    // Length spans the display positions from first to last letter: with m_display {0, 1, 3} a hit
    // "abc" at 0 gives Start 0, Length 4.
    const size_t last = first + what.size() - 1;
    return {static_cast<int64_t>(Display(first)), static_cast<int64_t>(Display(last) - Display(first) + 1)};
}

size_t TFindText::WordEnd(size_t pos) const {
    size_t at = Compact(pos);
    if (at == 0 || at >= m_text.size() || !IsFindLetter(m_text[at - 1]) || !IsFindLetter(m_text[at]))
        return pos;
    while (at < m_text.size() && IsFindLetter(m_text[at]))
        ++at;
    // Display of the last letter plus one, so a passed-over character right behind the word stays
    // outside it.
    return Display(at - 1) + 1;
}

} // namespace core
