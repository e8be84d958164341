#pragma once
// Small string helpers of the layout reader, shared with other readers. Strings are Windows-1251
// bytes; positions are one-based, as the layout file's values are addressed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// What ReadNumberAt gives when there is no number to read.
inline constexpr int32_t kNoNumber = -1000;

// A whole string of an optional sign and decimal digits as a 32-bit integer; nullopt when it does
// not convert (empty, stray characters, out of range).
std::optional<int32_t> ParseInt32(std::string_view text);

// From `start` on, skips every character that is neither '-' nor a digit and converts the run of
// '-' and digits that follows. kNoNumber when there is no run or it does not convert ("--5").
int32_t ReadNumberAt(std::string_view s, int start);

// The text from `start` up to the first ';' or the first byte <= 0x13 (TAB, CR, LF), trimmed of
// blanks and control characters.
std::string ReadValueAt(std::string_view s, int start);

// "r,g,b" from the first digit at or after `start`: each next number is read one character past
// the end of the previous number's decimal text, so exactly one separator stands between them and
// leading zeros shift the reading. Windows colour r + g*256 + b*65536 (low 8 bits of each); 0 when
// a number cannot be read.
uint32_t ReadColorAt(std::string_view s, int start);

// key=value=tail
std::string KeyOf(std::string_view s);
std::string ValueOf(std::string_view s);
std::string TailOf(std::string_view s);

// Index of the first element equal to value, or -1.
int IndexOfInt(const std::vector<int32_t> &values, int32_t value);

// Removes leading and trailing bytes <= ' '.
std::string Trim(std::string_view s);

// ASCII letters to lower case; every other byte unchanged, so positions stay as they were.
std::string AsciiLowerCase(std::string_view s);

} // namespace core
