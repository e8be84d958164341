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

namespace core {

bool IsFindLetter(char32_t c);

// The displayed line of a position, for the whole-word test; only equality of two lines counts.
using TLineOf = std::function<int64_t(size_t pos)>;

// Start of the first hit at or after `from`, or -1. `what` is Windows-1251; an empty one finds
// nothing. Without lineOf every position counts as one line.
int64_t FindInDisplayedText(std::u16string_view text, std::string_view what, size_t from, bool wholeWord,
                            bool matchCase, const TLineOf &lineOf = {});

} // namespace core
