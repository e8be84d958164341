#pragma once
// One query word prepared for comparing with many candidates (keywords, title words) under the
// rules of MatchWord.
#include <string>
#include <string_view>

namespace core {

class TWordMatcher {
public:
    TWordMatcher(std::string_view queryWord, bool wholeWord, bool matchCase);

    // Whole word: same length and equal; otherwise candidate contains the word. Without matchCase,
    // Latin and Cyrillic letters compare upper-cased (Ё and Е stay different letters). An empty word
    // never matches.
    bool Matches(std::string_view candidate) const;
    size_t Length() const { return m_word.size(); }
    bool WholeWord() const { return m_wholeWord; }

private:
    std::string m_word; // upper-cased unless m_matchCase
    bool m_wholeWord;
    bool m_matchCase;
};

} // namespace core
