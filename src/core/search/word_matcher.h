#pragma once
// One query word prepared for comparing with many candidates (keywords, title words) under the
// rules of MatchWord.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace core {

class TWordMatcher {
public:
    TWordMatcher(std::string_view queryWord, bool wholeWord, bool matchCase);

    // Whole word: same length and equal; otherwise candidate contains the word. Without matchCase,
    // Latin and Cyrillic letters compare upper-cased (Ё and Е stay different letters). An empty word
    // never matches.
    bool Matches(std::string_view candidate) const {
        if (m_wholeWord)
            return m_matchCase ? MatchesAs<true, true>(candidate) : MatchesAs<true, false>(candidate);
        return m_matchCase ? MatchesAs<false, true>(candidate) : MatchesAs<false, false>(candidate);
    }

    // Matches for a known mode (wholeWord, matchCase as constructed), for loops over many candidates.
    template <bool WholeWord, bool MatchCase> [[gnu::always_inline]] bool MatchesAs(std::string_view candidate) const {
        const size_t m = m_word.size();
        const size_t n = candidate.size();
        if (m == 0 || n < m || (WholeWord && n != m))
            return false;
        const auto *c = reinterpret_cast<const unsigned char *>(candidate.data());
        const auto *w = reinterpret_cast<const unsigned char *>(m_word.data());
        if constexpr (MatchCase) {
            if constexpr (WholeWord)
                return std::memcmp(c, w, m) == 0;
            else
                return candidate.find(m_word) != std::string_view::npos;
        } else if constexpr (WholeWord) {
            return FoldedEqualAt(c, w, 0);
        } else {
            const size_t last = n - m; // the last position where the word can start
            if (n < 8 || m < 2) {
                for (size_t i = 0; i <= last; ++i)
                    if (m_upper[c[i]] == w[0] && FoldedEqualAt(c, w, i))
                        return true;
                return false;
            }
            // Eight positions at a time: where the byte upper-cases to the word's first byte and the
            // next one to its second (the eighth position's next byte is not in v: it is let through).
            for (size_t base = 0; base <= last; base += 8) {
                uint64_t v;
                if (base + 8 <= n) {
                    std::memcpy(&v, c + base, 8);
                } else {
                    std::memcpy(&v, c + n - 8, 8);
                    v >>= 8 * (base + 8 - n);
                }
                uint64_t hits = ZeroBytes((v | m_caseBit[0]) ^ m_pattern[0]) &
                                (ZeroBytes(((v >> 8) | m_caseBit[1]) ^ m_pattern[1]) | 0x8000000000000000ULL);
                if (last - base < 7)
                    hits &= (uint64_t(1) << (8 * (last - base + 1))) - 1;
                for (; hits != 0; hits &= hits - 1)
                    if (FoldedEqualAt(c, w, base + static_cast<size_t>(std::countr_zero(hits) / 8)))
                        return true;
            }
            return false;
        }
    }

    bool WholeWord() const { return m_wholeWord; }
    bool MatchCase() const { return m_matchCase; }
    size_t Length() const { return m_word.size(); }

private:
    // 0x80 in every zero byte of x, nothing else.
    static uint64_t ZeroBytes(uint64_t x) {
        constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
        return ~(((x & low7) + low7) | x | low7);
    }

    bool FoldedEqualAt(const unsigned char *c, const unsigned char *w, size_t at) const {
        for (size_t k = 0; k < m_word.size(); ++k)
            if (m_upper[c[at + k]] != w[k])
                return false;
        return true;
    }

    std::string m_word; // upper-cased unless m_matchCase
    bool m_wholeWord;
    bool m_matchCase;
    const unsigned char *m_upper; // Windows-1251 upper case of every byte
    // For the word's first and second byte, in every byte lane: the bit in which its lower and upper
    // case differ (none for a byte without case), and the byte with that bit set. A byte b upper-cases
    // to the word's byte exactly when (b | caseBit) == pattern.
    uint64_t m_caseBit[2] = {};
    uint64_t m_pattern[2] = {};
};

} // namespace core
