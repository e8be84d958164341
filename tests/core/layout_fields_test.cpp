/*
 * Tests the readers that pull single fields out of a layout line: numbers, trimmed values and
 * colours, each found from a 1-based start position. It also tests the key=value=tail split,
 * integer search, whole-string parsing and trimming. Every test runs independent cases with no
 * shared state, and a number that cannot be read comes back as kNoNumber.
 */
#include "core/layout/layout_fields.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using core::kNoNumber;

// Start is 1-based, with 0 also meaning the first character, and the first run of '-' and digits
// at or after it must convert as a whole. In "x=123", start 4 is the '2', giving 23; in "n=7;m=8",
// start 4 is the ';', giving 8. "--5", "5-" and values beyond int32 give kNoNumber.
TEST(ReadNumberAt, cases_readTheFirstRunOfMinusAndDigits) {
    struct Case {
        const char *name;
        std::string text;
        int start;
        int32_t expected;
    } const cases[] = {
        {"number right after the key", "width=200", 1, 200},
        {"first number after the start", "n=7;m=8", 1, 7},
        {"start inside the text skips earlier numbers", "n=7;m=8", 4, 8},
        {"start on a later digit of the same number", "x=123", 4, 23},
        {"negative number", "top=-15;", 1, -15},
        {"double minus does not convert", "left=--5", 1, kNoNumber},
        {"minus after the digits does not convert", "left=5-", 1, kNoNumber},
        {"lone minus does not convert", "left=-;", 1, kNoNumber},
        {"no number at all", "caption=none", 1, kNoNumber},
        {"empty text", "", 1, kNoNumber},
        {"start past the end", "5", 3, kNoNumber},
        {"start 0 counts from the first character", "9", 0, 9},
        {"leading zeros convert", "n=007", 1, 7},
        {"largest 32-bit value", "2147483647", 1, std::numeric_limits<int32_t>::max()},
        {"smallest 32-bit value", "-2147483648", 1, std::numeric_limits<int32_t>::min()},
        {"beyond 32 bits does not convert", "n=2147483648", 1, kNoNumber},
        {"far beyond 32 bits does not convert", "n=99999999999999999999999", 1, kNoNumber},
        {"the run stops at other characters", "a=12x34", 1, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ReadNumberAt(c.text, c.start), c.expected);
    }
}

// The value runs from the 1-based start up to a ';' or an ending control character and is then
// trimmed: in "caption=Save; as", start 9 is the 'S', giving "Save". TAB and 0x13 end the value,
// while 0x14 and 0x1F are only trimmed off its ends.
TEST(ReadValueAt, cases_endAtSemicolonOrControlCharacter_andTrim) {
    struct Case {
        const char *name;
        std::string text;
        int start;
        std::string expected;
    } const cases[] = {
        {"value up to ';'", "caption=Save; as", 9, "Save"},
        {"value to the line end", "action=showtext", 8, "showtext"},
        {"blanks around are removed", "caption=  Two words  ;x", 9, "Two words"},
        {"TAB ends the value", "hint=a\tb", 6, "a"},
        {"0x13 ends the value",
         "hint=a\x13"
         "b",
         6, "a"},
        {"0x14 does not end it, but is trimmed",
         "hint=\x14"
         "a b\x1f",
         6, "a b"},
        {"empty value", "hint=;x", 6, ""},
        {"start past the end", "hint=", 6, ""},
        {"far past the end", "x", 50, ""},
        {"Windows-1251 letters are kept", "caption=\xCF\xF0\xE8\xE2\xE5\xF2;", 9, "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"case is kept", "*workpath=D:\\Data\\Velmora\\", 11, "D:\\Data\\Velmora\\"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ReadValueAt(c.text, c.start), c.expected);
    }
}

// Packs the channels in Windows COLORREF order with red in the low byte: Rgb(1, 2, 3) is 0x030201.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

// Each channel keeps its low 8 bits, so 300 gives 44 and both 511 and -1 give 255. If any of the
// three numbers is missing or does not convert, the whole colour is 0.
TEST(ReadColorAt, cases_oneSeparatorBetweenNumbers) {
    struct Case {
        const char *name;
        std::string text;
        uint32_t expected;
    } const cases[] = {
        {"commas", "color=255,0,0", Rgb(255, 0, 0)},
        {"semicolons", "color=255;0;0", Rgb(255, 0, 0)},
        {"three channels in Windows order", "color=1,2,3", Rgb(1, 2, 3)},
        {"leading zeros shift the reading", "color=007,8,9", Rgb(7, 7, 8)},
        {"text before the first digit is skipped", "color=rgb(10,20,30)", Rgb(10, 20, 30)},
        {"a blank after the separator is skipped too", "color=10, 20, 30", Rgb(10, 20, 30)},
        {"channels keep their low 8 bits", "color=300,256,511", Rgb(44, 0, 255)},
        {"a negative green", "color=10,-1,0", Rgb(10, 255, 0)},
        {"no digit at all", "color=red", 0},
        {"missing blue", "color=1,2", 0},
        {"missing green", "color=255", 0},
        {"a number that does not convert", "color=1,2--3,4", 0},
        {"nothing after the key", "color=", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Start 7 is the first character after "color=".
        EXPECT_EQ(core::ReadColorAt(c.text, 7), c.expected);
    }
}

// The key is the text before the first '=', the value lies between the first and second '=', and
// the tail is everything after the second, further '=' included: "a=b=c=d" gives a, b and "c=d".
TEST(KeyValueTail, cases_splitAtTheFirstTwoEqualSigns) {
    struct Case {
        std::string text;
        std::string key;
        std::string value;
        std::string tail;
    } const cases[] = {
        {"a=b=c", "a", "b", "c"}, {"a=b", "a", "b", ""},  {"abc", "abc", "", ""},
        {"=b", "", "b", ""},      {"a==c", "a", "", "c"}, {"a=b=c=d", "a", "b", "c=d"},
        {"a=", "a", "", ""},      {"", "", "", ""},       {"Texts\\A.htm=120", "Texts\\A.htm", "120", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::KeyOf(c.text), c.key);
        EXPECT_EQ(core::ValueOf(c.text), c.value);
        EXPECT_EQ(core::TailOf(c.text), c.tail);
    }
}

// The repeated 5 reports index 0, the first match.
TEST(IndexOfInt, firstEqualElement_orMinusOne) {
    const std::vector<int32_t> values = {5, 7, 5, -1};
    EXPECT_EQ(core::IndexOfInt(values, 5), 0);
    EXPECT_EQ(core::IndexOfInt(values, 7), 1);
    EXPECT_EQ(core::IndexOfInt(values, -1), 3);
    EXPECT_EQ(core::IndexOfInt(values, 9), -1);
    EXPECT_EQ(core::IndexOfInt({}, 0), -1);
}

// A sign is accepted, but a trailing blank or letter, a lone sign, an empty string or a value
// outside int32 gives nullopt.
TEST(ParseInt32, wholeStringOnly) {
    EXPECT_EQ(core::ParseInt32("120"), 120);
    EXPECT_EQ(core::ParseInt32("-3"), -3);
    EXPECT_EQ(core::ParseInt32("+3"), 3);
    EXPECT_EQ(core::ParseInt32(""), std::nullopt);
    EXPECT_EQ(core::ParseInt32("-"), std::nullopt);
    EXPECT_EQ(core::ParseInt32("1 "), std::nullopt);
    EXPECT_EQ(core::ParseInt32("1x"), std::nullopt);
    EXPECT_EQ(core::ParseInt32("2147483648"), std::nullopt);
    EXPECT_EQ(core::ParseInt32("-2147483649"), std::nullopt);
}

TEST(Trim, removesBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(core::Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(core::Trim("   "), "");
    EXPECT_EQ(core::Trim("\xA0x\xA0"), "\xA0x\xA0"); // a Windows-1251 no-break space is a character
}

} // namespace
