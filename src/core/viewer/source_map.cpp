#include "core/viewer/source_map.h"

#include "core/viewer/html_source.h"

#include <algorithm>

namespace core {
namespace {

// How far ahead the source is searched for a character the alignment lost, and how many of the
// following characters must agree before it is taken. The searches of one map share a budget in
// proportion to the text, so that a display unlike its source costs linear time, not quadratic.
constexpr size_t kResyncWindow = 65536;
constexpr int kResyncCheck = 3;
constexpr size_t kResyncBudgetPerChar = 64;

bool IsSeparator(char32_t c) {
    return c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0xA0;
}

struct TDisplayChar {
    char32_t Char;
    size_t Index; // first code unit in the displayed text
};

std::vector<TDisplayChar> DecodeDisplayed(std::u16string_view text) {
    std::vector<TDisplayChar> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        const size_t start = i;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back({c, start});
    }
    return out;
}

// True when the next few letters of both sides agree from display[i] and source[k] on.
bool AgreesAhead(const std::vector<TDisplayChar> &display, size_t i, const std::vector<TSourceChar> &source, size_t k) {
    int checked = 0;
    size_t d = i + 1;
    size_t s = k + 1;
    while (checked < kResyncCheck) {
        while (d < display.size() && (IsBlank(display[d].Char) || IsSeparator(display[d].Char)))
            ++d;
        while (s < source.size() && IsBlank(source[s].Char))
            ++s;
        if (d >= display.size())
            return true;
        if (s >= source.size() || source[s].Char != display[d].Char)
            return false;
        ++checked;
        ++d;
        ++s;
    }
    return true;
}

} // namespace

TSourceMap::TSourceMap(std::string_view html, std::u16string_view displayed) : m_pos(displayed.size(), -1) {
    const std::vector<TSourceChar> source = ExtractTextRuns(html, DetectHtmlCharset(html));
    const std::vector<TDisplayChar> display = DecodeDisplayed(displayed);
    size_t j = 0;
    size_t budget = kResyncBudgetPerChar * (source.size() + display.size()) + kResyncWindow;
    auto mapTo = [&](size_t i, int32_t pos) {
        const size_t first = display[i].Index;
        const size_t last = i + 1 < display.size() ? display[i + 1].Index : displayed.size();
        for (size_t u = first; u < last; ++u)
            m_pos[u] = pos;
    };
    for (size_t i = 0; i < display.size(); ++i) {
        const char32_t c = display[i].Char;
        if (IsSeparator(c))
            continue;
        if (IsBlank(c)) {
            // A space the viewer shows comes from the next blank of the source, if there is one.
            if (j < source.size() && IsBlank(source[j].Char)) {
                mapTo(i, source[j].Pos);
                ++j;
            }
            continue;
        }
        while (j < source.size() && IsBlank(source[j].Char))
            ++j;
        if (j < source.size() && source[j].Char == c) {
            mapTo(i, source[j++].Pos);
            continue;
        }
        const size_t limit = std::min({source.size(), j + kResyncWindow, j + budget});
        size_t k = j;
        while (k < limit && !(source[k].Char == c && AgreesAhead(display, i, source, k)))
            ++k;
        budget -= std::min(budget, k - j + 1);
        if (k < limit) {
            mapTo(i, source[k].Pos);
            j = k + 1;
        }
    }
}

int TSourceMap::SourcePos(int displayPos) const {
    if (displayPos < 0 || static_cast<size_t>(displayPos) >= m_pos.size())
        return -1;
    return m_pos[static_cast<size_t>(displayPos)];
}

int TSourceMap::DisplayPos(int sourcePos) const {
    // Source positions grow along the display; characters without one are passed over.
    for (size_t d = 0; d < m_pos.size(); ++d)
        if (m_pos[d] >= sourcePos)
            return static_cast<int>(d);
    return -1;
}

} // namespace core
