/*
 * Parses a year text with std::from_chars after skipping leading blanks, tabs and one '+'.
 * Trailing characters and values outside int are rejected. SetYearText stores a parsed year
 * together with its text.
 */
#include "core/titul/year.h"

#include "core/text/codepage.h"
#include "core/titul/titul_error.h"

#include <charconv>

namespace core {

std::optional<int> ParseYear(const std::string &text) {
    const char *p = text.data();
    const char *end = p + text.size();
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
    // from_chars takes '-' but not '+', so '+' is skipped by hand; "+-5" is refused so two signs
    // cannot pass.
    if (p != end && *p == '+') {
        ++p;
        if (p != end && *p == '-')
            return std::nullopt;
    }
    if (p == end)
        return std::nullopt;
    int value = 0;
    auto [last, ec] = std::from_chars(p, end, value);
    // A trailing blank fails too: "12 " stops the parse before the end.
    if (ec != std::errc() || last != end)
        return std::nullopt;
    return value;
}

void TYear::SetYearText(const std::string &text) {
    if (text.empty())
        return;
    const std::optional<int> year = ParseYear(text);
    if (!year) {
        Year = 0;
        throw ETitulError(Utf8ToCp1251("Неверное значение для года"));
    }
    Year = *year;
    Text = text;
}

} // namespace core
