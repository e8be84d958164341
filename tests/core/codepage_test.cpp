/*
 * Checks the Windows-1251 conversions for every byte, in both directions, against glibc's iconv as
 * an independent reference. Further cases cover characters with no Windows-1251 form, where the
 * strict conversion gives nullopt and the lenient one substitutes '?', and the upper and lower
 * case tables.
 */
#include "core/text/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

namespace {

// glibc's converter, as an independent reference.
std::string IconvCp1251ToUtf8(unsigned char byte) {
    // Each call opens and closes its own converter; if CP1251 is unavailable, the returned "<no
    // iconv>" fails the comparison instead of crashing the test.
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "<no iconv>";
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char *inp = in;
    char *outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return "<unmapped>";
    // Output length is the buffer size minus the space iconv left unused.
    return std::string(out, sizeof out - outLeft);
}

TEST(Codepage, everyByteButUnassigned0x98_matchesIconvAndRoundTrips) {
    // Starts at 1, so byte 0 is not covered. 0x98 is skipped because it decodes to U+FFFD and has
    // no way back, as the next case checks.
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98)
            continue;
        SCOPED_TRACE("byte " + std::to_string(b));
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = core::Cp1251ToUtf8(byte);
        EXPECT_EQ(utf8, IconvCp1251ToUtf8(static_cast<unsigned char>(b)));
        EXPECT_EQ(core::Utf8ToCp1251Strict(utf8), byte);
        EXPECT_EQ(core::Utf8ToCp1251(utf8), byte);
    }
}

TEST(Codepage, unassigned0x98_andForeignCharacters_haveNoStrictForm) {
    EXPECT_EQ(core::Cp1251ToUnicode(0x98), U'\uFFFD');
    EXPECT_EQ(core::Utf8ToCp1251Strict(core::Cp1251ToUtf8("\x98")), std::nullopt);
    EXPECT_EQ(core::Utf8ToCp1251Strict("日本"), std::nullopt);
    EXPECT_EQ(core::Utf8ToCp1251Strict("\xD0"), std::nullopt) << "cut UTF-8 sequence";
    // The lenient form replaces each unconvertible character with one '?', so three characters
    // still give three bytes.
    EXPECT_EQ(core::Utf8ToCp1251("a日b"), "a?b");
}

TEST(Codepage, letterCase_coversLatinCyrillicAndYo) {
    EXPECT_EQ(core::Cp1251Upper(0xB8), 0xA8) << "ё -> Ё";
    EXPECT_EQ(core::Cp1251Lower(0xA8), 0xB8) << "Ё -> ё";
    // For every byte: a lowercase letter has a different uppercase form that lowers back to it,
    // likewise for uppercase letters, and a byte that is not a letter of that case is left
    // unchanged. Cyrillic lowercase is 0xE0 and up and uppercase 0xC0 to 0xDF, with ё and Ё at
    // 0xB8 and 0xA8 outside both ranges.
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        const bool lowerLetter = (b >= 'a' && b <= 'z') || b >= 0xE0 || b == 0xB8;
        const bool upperLetter = (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF) || b == 0xA8;
        SCOPED_TRACE("byte " + std::to_string(b));
        if (lowerLetter) {
            EXPECT_NE(core::Cp1251Upper(c), c);
            EXPECT_EQ(core::Cp1251Lower(core::Cp1251Upper(c)), c);
        } else if (upperLetter) {
            EXPECT_NE(core::Cp1251Lower(c), c);
            EXPECT_EQ(core::Cp1251Upper(core::Cp1251Lower(c)), c);
        }
        if (!lowerLetter) {
            EXPECT_EQ(core::Cp1251Upper(c), c);
        }
        if (!upperLetter) {
            EXPECT_EQ(core::Cp1251Lower(c), c);
        }
    }
    EXPECT_EQ(core::Cp1251UpperCase(core::Utf8ToCp1251("ёлка Ель")), core::Utf8ToCp1251("ЁЛКА ЕЛЬ"));
    EXPECT_EQ(core::Cp1251LowerCase(core::Utf8ToCp1251("ЁЛКА Ель")), core::Utf8ToCp1251("ёлка ель"));
}

} // namespace
