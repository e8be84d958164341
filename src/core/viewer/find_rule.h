#pragma once
// Find in a displayed text (the document positions of source_map.h, one UTF-16 code unit each).
//
// With whole word, a candidate is skipped when the character before it is a letter on the same
// displayed line as the candidate's first character, or the character after it is a letter on the
// same displayed line as its last character; the search then goes on one character after the
// candidate's start. Letters are A-Z, a-z and the 66 Cyrillic letters of Windows-1251 (А-я, Ё,
// ё); digits are not. Without match case, both sides compare after Windows-1251 upper-casing of
// Latin and Cyrillic letters.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

bool IsFindLetter(char32_t c);

// The displayed line of a position, for the whole-word test; only equality of two lines counts.
using TLineOf = std::function<int64_t(size_t pos)>;

// Start of the first hit at or after `from`, or -1. `what` is Windows-1251; an empty one finds
// nothing. Without lineOf every position counts as one line.
int64_t FindInDisplayedText(std::u16string_view text, std::string_view what, size_t from, bool wholeWord,
                            bool matchCase, const TLineOf &lineOf = {});

// A hit in display positions; Start -1 when there is none.
struct TFindHit {
    int64_t Start = -1;
    int64_t Length = 0;
    bool operator==(const TFindHit &) const = default;
};

// A displayed text to find in with some of its characters passed over as if they were not there:
// the pictures of the reader's comment marks, which stand between letters without parting a word.
// Every other character, other pictures included, counts as FindInDisplayedText counts it.
class TFindText {
public:
    TFindText() = default;
    // passedOver: positions in displayed, ascending; those out of range are ignored.
    TFindText(std::u16string_view displayed, const std::vector<size_t> &passedOver);

    // FindInDisplayedText over the text without the passed-over characters, from the display
    // position `from` on. A hit may hold passed-over characters: its Length then exceeds the
    // query's. lineOf takes display positions.
    TFindHit Find(std::string_view what, size_t from, bool wholeWord, bool matchCase, const TLineOf &lineOf = {}) const;
    // For a position between two letters of a word (passed-over characters do not part it): the
    // position right behind the word's last letter. Any other position comes back as it is.
    size_t WordEnd(size_t pos) const;

    // The text without the passed-over characters, and the way between its indexes and display
    // positions, for finds of other kinds.
    std::u16string_view Chars() const { return m_text; }
    // Index in Chars() of the first character at or behind display position pos.
    size_t Compact(size_t pos) const;
    size_t Display(size_t index) const { return m_display.empty() ? index : m_display[index]; }

private:
    std::u16string m_text;
    std::vector<size_t> m_display; // display position of each character of m_text; empty: the same
};

} // namespace core
