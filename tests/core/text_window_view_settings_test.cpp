// How a text window shows a document: the contents-page look, the defaults, the font size rules.
#include "archive_test_util.h"

#include "core/text_window/view_settings.h"

#include <gtest/gtest.h>

namespace {

using testutil::W;

// A path is a contents page when its file name after the last separator holds "ogl_" in any case.
// "ogl.htm" and "logl.htm" lack the underscore, and a folder named "ogl_" does not count. In these
// rows TakesAnnotations holds just for the .htm names that are not contents pages; ".html", images
// and names with no extension get neither.
TEST(ContentsPage, fileNameHoldingOglUnderscore_inAnyCase_table) {
    struct Case {
        const char *path;
        bool contents;
        bool annotations;
    };
    const Case cases[] = {
        {"Works\\ogl_hum.htm", true, false},   {"Works\\OGL_Soc.HTM", true, false},
        {"Works\\nat_ogl.htm", true, false},   {"Works\\part_OGL2.htm", true, false},
        {"ogl_\\hist01.htm", false, true}, // only the file name counts
        {"Works\\ogl.htm", false, true},       {"Works\\logl.htm", false, true},
        {"Works\\hist01.HTM", false, true},    {"Works\\hist01.html", false, false},
        {"Works\\img\\map.gif", false, false}, {"Works\\noext", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(core::IsContentsPage(c.path), c.contents);
        EXPECT_EQ(core::TakesAnnotations(c.path), c.annotations);
    }
    // Only the final extension is looked at, so "a.htm.gif" is not an .htm document.
    EXPECT_TRUE(core::IsHtmDocument("Works\\ogl_hum.htm")) << "contents pages are .htm documents";
    EXPECT_FALSE(core::IsHtmDocument("Works\\a.htm.gif"));
}

// A contents page gets a fixed look whatever the options say: colour 0, background 0x75ADB5 and
// size 12. Every other path, images included, takes DefFontColor, DefBackGround and DefFontSize
// unchanged.
TEST(ViewSettingsFor, contentsPagesKeepTheirLook_othersFollowTheOptions) {
    core::TGeneralOptions o;
    o.DefFontColor = 0x112233;
    o.DefBackGround = 0x445566;
    o.DefFontSize = 20;
    EXPECT_EQ(core::ViewSettingsFor("Works\\ogl_nat.htm", o), (core::TViewSettings{0, 0x75ADB5, 12}));
    EXPECT_EQ(core::ViewSettingsFor("Works\\bio01.htm", o), (core::TViewSettings{0x112233, 0x445566, 20}));
    EXPECT_EQ(core::ViewSettingsFor("Works\\img\\cell.bmp", o), (core::TViewSettings{0x112233, 0x445566, 20}));
}

// Valid sizes run from 8 to 48, both included. ClampFontSize moves any value outside that range to
// the nearest bound, so -3 becomes 8 and 480 becomes 48.
TEST(FontSize, rangeAndClamp) {
    EXPECT_FALSE(core::IsFontSize(7));
    EXPECT_TRUE(core::IsFontSize(8));
    EXPECT_TRUE(core::IsFontSize(48));
    EXPECT_FALSE(core::IsFontSize(49));
    EXPECT_EQ(core::ClampFontSize(-3), 8);
    EXPECT_EQ(core::ClampFontSize(30), 30);
    EXPECT_EQ(core::ClampFontSize(480), 48);
}

// Only the ASCII digits are accepted. Letters, signs, a blank, backspace, a dot and non-ASCII
// characters, digits from other scripts among them, are all refused.
TEST(SizeEdit, onlyDigitsAreTyped) {
    for (char32_t c = U'0'; c <= U'9'; ++c)
        EXPECT_TRUE(core::IsSizeEditChar(c));
    for (char32_t c : {U'a', U'Z', U'-', U'+', U' ', U'\b', U'.', U'\u0436', U'\u0663'})
        EXPECT_FALSE(core::IsSizeEditChar(c)) << static_cast<unsigned>(c);
}

// SizeEditPosition gives the clamped size for a number, even with blanks around it, and nullopt
// otherwise. SizeEditReplacement gives the default size as text only when non-blank text is not a
// usable number. "3" clamps to 8 and blank text is left alone. "1 2" and "99999999999", which is
// too large, are both replaced by "14".
TEST(SizeEdit, changedTextAndEnter_table) {
    struct Case {
        const char *text;
        std::optional<std::string> replacement; // with DefFontSize 14
        std::optional<int> position;
    };
    const Case cases[] = {
        {"12", std::nullopt, 12},
        {" 16 ", std::nullopt, 16},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"3", std::nullopt, 8},
        {"480", std::nullopt, 48},
        {"-5", std::nullopt, 8},
        {"1a", "14", std::nullopt},
        {"abc", "14", std::nullopt},
        {"1 2", "14", std::nullopt},
        {"99999999999", "14", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::SizeEditReplacement(c.text, 14), c.replacement);
        EXPECT_EQ(core::SizeEditPosition(c.text), c.position);
    }
}

} // namespace
