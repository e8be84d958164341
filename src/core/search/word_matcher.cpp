#include "core/search/word_matcher.h"

#include "core/text/codepage.h"

#include <array>
#include <cstring>

namespace core {
namespace {

const std::array<unsigned char, 256> &UpperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<size_t>(c)] = Cp1251Upper(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

} // namespace

TWordMatcher::TWordMatcher(std::string_view queryWord, bool wholeWord, bool matchCase)
    : m_word(matchCase ? std::string(queryWord) : Cp1251UpperCase(queryWord)), m_wholeWord(wholeWord),
      m_matchCase(matchCase) {}

bool TWordMatcher::Matches(std::string_view candidate) const {
    const size_t m = m_word.size();
    const size_t n = candidate.size();
    if (m == 0 || n < m || (m_wholeWord && n != m))
        return false;
    const auto *c = reinterpret_cast<const unsigned char *>(candidate.data());
    const auto *w = reinterpret_cast<const unsigned char *>(m_word.data());
    if (m_matchCase) {
        if (m_wholeWord)
            return std::memcmp(c, w, m) == 0;
        return candidate.find(m_word) != std::string_view::npos;
    }
    const auto &up = UpperTable();
    const unsigned char first = w[0];
    for (size_t i = 0; i + m <= n; ++i) {
        if (up[c[i]] != first)
            continue;
        size_t k = 1;
        while (k < m && up[c[i + k]] == w[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

} // namespace core
