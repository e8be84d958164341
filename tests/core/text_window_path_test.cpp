// Text paths: the scroll part, the note file beside a text, and the history lookup.
#include "archive_test_util.h"

#include "core/text_window/text_path.h"

#include <gtest/gtest.h>

namespace {

using testutil::W;

// SplitTextPath splits at the first '=' into the file part and an integer scroll. With no '=' the
// scroll is 0. The result is nullopt when the scroll part is empty, is not wholly a signed
// decimal, or is beyond 32 bits. Anything after a second '=' is ignored, so "a.htm=20=note=x"
// scrolls to 20.
TEST(SplitTextPath, filePartAndScrollPart_table) {
    struct Case {
        const char *name;
        std::string path;
        std::optional<core::TTextPath> expected;
    };
    const Case cases[] = {
        {"no '=': all of it, scroll 0", "Works\\a.htm", core::TTextPath{"Works\\a.htm", 0}},
        {"scroll part", "Works\\hist02.htm=350", core::TTextPath{"Works\\hist02.htm", 350}},
        {"second '=' ends the scroll part", "Works\\a.htm=20=note=x", core::TTextPath{"Works\\a.htm", 20}},
        {"negative scroll", "Works\\a.htm=-40", core::TTextPath{"Works\\a.htm", -40}},
        {"Cyrillic file name", W("Работы\\Ёлка.htm=7"), core::TTextPath{W("Работы\\Ёлка.htm"), 7}},
        {"empty path", "", core::TTextPath{"", 0}},
        {"scroll part not a number", "Works\\a.htm=abc", std::nullopt},
        {"empty scroll part", "Works\\a.htm=", std::nullopt},
        {"empty scroll part before a second '='", "Works\\a.htm==5", std::nullopt},
        {"digits then letters", "Works\\a.htm=12px", std::nullopt},
        {"blank before the number", "Works\\a.htm= 12", std::nullopt},
        {"beyond 32 bits", "Works\\a.htm=99999999999", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = core::SplitTextPath(c.path);
        // On a mismatch ASSERT returns from the test, so the dereference of expected below never
        // runs on an empty optional.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->File, c.expected->File);
            EXPECT_EQ(got->Scroll, c.expected->Scroll);
        }
    }
}

// LinkFilePathOf replaces the extension of the last name with ".txt", whatever its case or length.
// When that name has no dot, it appends ".txt". Both '/' and '\' end a folder, so the dot in
// "Works.d" or "p.q" is not taken as an extension.
TEST(LinkFilePathOf, extensionReplaced_orAppendedWhenTheNameHasNone) {
    EXPECT_EQ(core::LinkFilePathOf("/p/Works\\hist01.htm"), "/p/Works\\hist01.txt");
    // Only the last dot counts, so "a.b.HTML" keeps "a.b".
    EXPECT_EQ(core::LinkFilePathOf("Works\\a.b.HTML"), "Works\\a.b.txt");
    EXPECT_EQ(core::LinkFilePathOf("Works.d\\readme"), "Works.d\\readme.txt") << "a dot in a folder is no extension";
    EXPECT_EQ(core::LinkFilePathOf("/p.q/img/map"), "/p.q/img/map.txt");
    EXPECT_EQ(core::LinkFilePathOf("Works\\pic.gif"), "Works\\pic.txt");
}

// The comparison ignores case for Latin and Cyrillic letters, including ё against Ё. It is
// otherwise exact, so a trailing blank makes two strings differ.
TEST(SameTextNoCase, latinAndCyrillicLettersInAnyCase) {
    EXPECT_TRUE(core::SameTextNoCase(W("Реформы Петра I"), W("РЕФОРМЫ петра i")));
    EXPECT_TRUE(core::SameTextNoCase(W("ёлка"), W("ЁЛКА")));
    EXPECT_TRUE(core::SameTextNoCase("", ""));
    EXPECT_FALSE(core::SameTextNoCase("abc", "abd"));
    EXPECT_FALSE(core::SameTextNoCase("abc", "abc "));
}

// IndexInHistory returns the index of the first entry equal to the path under SameTextNoCase, or
// -1. The folder part is compared without case too, so "/P/works" matches "/p/Works".
TEST(IndexInHistory, findsThePathInAnyCase_orMinusOne) {
    const std::vector<std::string> history = {"/p/Works\\a.htm", W("/p/Works\\Ёлка.htm")};
    EXPECT_EQ(core::IndexInHistory(history, "/P/works\\A.HTM"), 0);
    EXPECT_EQ(core::IndexInHistory(history, W("/p/works\\ёлКА.htm")), 1);
    EXPECT_EQ(core::IndexInHistory(history, "/p/Works\\b.htm"), -1);
    EXPECT_EQ(core::IndexInHistory({}, "/p/Works\\a.htm"), -1);
}

} // namespace
