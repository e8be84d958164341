/*
 * Builds a TWordMatcher: the query word is upper-cased once unless case counts, and for its first
 * two bytes the lane masks that the header's eight-at-a-time search tests are set up.
 */
#include "core/search/word_matcher.h"

#include "core/text/codepage.h"

#include <array>

namespace core {
namespace {

// Filled once on first use and shared by every matcher; m_upper points into this static, so it
// outlives them all.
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
      m_matchCase(matchCase), m_upper(UpperTable().data()) {
    // Case-sensitive matching and words shorter than two bytes never use the masks.
    if (matchCase || m_word.size() < 2)
        return;
    for (size_t at = 0; at < 2; ++at) {
        const auto byte = static_cast<unsigned char>(m_word[at]);
        unsigned char other = byte; // the lower-case letter that upper-cases to byte, if any
        for (int c = 0; c < 256; ++c)
            if (c != byte && m_upper[c] == byte)
                other = static_cast<unsigned char>(c);
        const auto bit = static_cast<unsigned char>(byte ^ other); // one bit in Windows-1251
        // For 'A' (0x41), whose lower case is 'a' (0x61), the bit is 0x20 and the pattern 0x61:
        // both 0x41 and 0x61 give 0x61 when ORed with 0x20.
        m_caseBit[at] = 0x0101010101010101ULL * bit;
        m_pattern[at] = 0x0101010101010101ULL * static_cast<unsigned char>(byte | bit);
    }
}

} // namespace core
