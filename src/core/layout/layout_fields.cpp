/*
 * Reads fields out of layout strings at one-based positions: number runs, values up to ';',
 * "r,g,b" colours and key=value=tail parts, plus trimming and ASCII lower-casing. ReadNumberAt and
 * ReadColorAt both use ReadRun, which skips to the first '-' or digit and hands the run to
 * ParseInt32; the colour reader chains three such runs. A position below 1 reads from the first
 * character. A position past the end gives kNoNumber, an empty value or colour 0.
 */
#include "core/layout/layout_fields.h"

#include <limits>

namespace core {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Zero-based index of a one-based position; positions before the first character start at it.
size_t StartIndex(int start) {
    // For example, start 1 gives index 0, and so do start 0 and start -5.
    return start < 1 ? 0 : static_cast<size_t>(start) - 1;
}

// The number run read by ReadNumberAt, with the zero-based index where its digits began.
struct NumberRun {
    std::optional<int32_t> value;
    size_t begin = 0;
};

// Clamps `from` to the end, skips to the first '-' or digit, then takes the longest run of both.
// For example, "w=12px" from 0 gives the run "12" with begin 2. ParseInt32 allows '-' only as a
// leading sign, so runs such as "5-3" or "--5" come back without a value.
NumberRun ReadRun(std::string_view s, size_t from) {
    size_t i = from < s.size() ? from : s.size();
    while (i < s.size() && s[i] != '-' && !IsDigit(s[i]))
        ++i;
    size_t end = i;
    while (end < s.size() && (s[end] == '-' || IsDigit(s[end])))
        ++end;
    return {ParseInt32(s.substr(i, end - i)), i};
}

} // namespace

// Only a leading '+' or '-' is accepted as a sign, so "" and "+" alone give nullopt.
std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // The digits are checked against INT32_MAX + 1 after each one, so the int64 never
        // overflows and "-2147483648" still fits before it is negated.
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // For example, "2147483648" reaches this point as 2^31 and is refused, while "-2147483648"
    // passes as INT32_MIN.
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t ReadNumberAt(std::string_view s, int start) {
    return ReadRun(s, StartIndex(start)).value.value_or(kNoNumber);
}

std::string ReadValueAt(std::string_view s, int start) {
    size_t i = StartIndex(start);
    if (i >= s.size())
        return {};
    size_t end = i;
    // Bytes from 0x14 to 0x20 do not end the value; they are only trimmed at its ends. For
    // example, "caption= Open ;x" read from index 8 gives "Open".
    while (end < s.size() && s[end] != ';' && static_cast<unsigned char>(s[end]) > 0x13)
        ++end;
    return Trim(s.substr(i, end - i));
}

uint32_t ReadColorAt(std::string_view s, int start) {
    size_t i = StartIndex(start);
    // Unlike ReadRun, this skip stops only at a digit, so a '-' before the first number is passed
    // over.
    while (i < s.size() && !IsDigit(s[i]))
        ++i;
    if (i >= s.size())
        return 0;
    uint32_t channels[3] = {};
    for (auto &channel : channels) {
        const NumberRun run = ReadRun(s, i);
        if (!run.value)
            return 0;
        // Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255. For example, "10,20,30" reads
        // runs at indices 0, 3 and 6.
        channel = static_cast<uint32_t>(*run.value) & 0xFF;
        // The next number starts one character past the value's own decimal text, not past the run.
        i = run.begin + std::to_string(*run.value).size() + 1;
    }
    return channels[0] | channels[1] << 8 | channels[2] << 16;
}

std::string KeyOf(std::string_view s) {
    // With no '=', the whole string is the key.
    return std::string(s.substr(0, s.find('=')));
}

std::string ValueOf(std::string_view s) {
    const size_t first = s.find('=');
    if (first == std::string_view::npos)
        return {};
    const size_t second = s.find('=', first + 1);
    // For example, "a=b=c" gives "b" and "a=b" gives "b"; with no '=' the result is empty.
    return std::string(
        s.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

std::string TailOf(std::string_view s) {
    const size_t first = s.find('=');
    if (first == std::string_view::npos)
        return {};
    const size_t second = s.find('=', first + 1);
    if (second == std::string_view::npos)
        return {};
    // For example, "a=b=c=d" gives "c=d".
    return std::string(s.substr(second + 1));
}

int IndexOfInt(const std::vector<int32_t> &values, int32_t value) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value)
            return static_cast<int>(i);
    return -1;
}

std::string Trim(std::string_view s) {
    size_t begin = 0;
    size_t end = s.size();
    // The unsigned cast keeps Windows-1251 letters (bytes 0x80 and above) from being read as
    // negative and trimmed away.
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ')
        --end;
    return std::string(s.substr(begin, end - begin));
}

std::string AsciiLowerCase(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace core
