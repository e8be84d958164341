#pragma once
// Word splitting and word comparison shared by the index search, the search window and the phrase
// search. Text is Windows-1251; lengths are bytes.
#include "core/common/error.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

// A query without any word of MinWordLength characters. Raised with an empty message; the search
// window words the warning (ShortWordsWarning).
class IsNoGoodWords : public EError {
public:
    IsNoGoodWords() : EError("") {}
};

inline constexpr size_t MinWordLength = 3;

// "Слишком короткие слова.\n\rПри поиске хотя бы одно слово должно содержать\n\rне менее 3-х букв"
std::string ShortWordsWarning();

// Search modes.
inline constexpr int kAnyWord = 0;  // OR
inline constexpr int kAllWords = 1; // AND

// The word delimiters: tab, LF, CR, blank, !"'()*+,-./:;<=>?[\]_`{|}~ and the Windows-1251 quotes,
// dashes, bullet, ellipsis, no-break space, guillemets, soft hyphen and a few signs. Letters,
// digits and # $ % & @ ^ are not delimiters.
bool IsWordDelimiter(unsigned char c);

// The words of text up to its first NUL: pieces between delimiters, trimmed of bytes below 33,
// at least MinWordLength long, in order, duplicates kept. With strict, an empty result raises
// IsNoGoodWords.
std::vector<std::string> SplitWords(std::string_view text, bool strict);

// The pieces of text between occurrences of separator, each trimmed of bytes below 33 and dropped
// when empty; the last piece is kept untrimmed, and kept even when empty if exactly one piece came
// before it: "a#:#b" -> a, b; "a#:#" -> a, ""; ":12:45" -> 12, 45. An empty separator gives the
// whole text as one piece (none when the text is empty).
std::vector<std::string> SplitBy(std::string_view separator, std::string_view text);
// The same as views into text.
void SplitByViews(std::string_view separator, std::string_view text, std::vector<std::string_view> &pieces);

// Does candidate match queryWord? Whole word: same length and equal (ignoring the case of Latin and
// Cyrillic letters unless matchCase; Ё and Е stay different letters). Otherwise: candidate contains
// queryWord, compared the same way.
bool MatchWord(std::string_view queryWord, std::string_view candidate, bool wholeWord, bool matchCase);

// kAnyWord: some query word matches some candidate; kAllWords: every query word matches some
// candidate. An empty candidate list never matches.
bool MatchWordLists(const std::vector<std::string> &candidates, const std::vector<std::string> &queryWords, int mode,
                    bool wholeWord, bool matchCase);

} // namespace core
