// The text runs of a page's HTML and the alignment of a displayed text with them.
#include "core/text/codepage.h"
#include "core/viewer/html_source.h"
#include "core/viewer/source_map.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Test pages are written in UTF-8 and converted to Windows-1251, the code page the parser reads
// unless told otherwise.
std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

// Only the characters of the runs are kept, so a case compares the extracted text without its
// positions.
std::u32string Chars(const std::vector<core::TSourceChar> &runs) {
    std::u32string out;
    for (const auto &c : runs)
        out += c.Char;
    return out;
}

} // namespace

// The expected texts fix what counts as text. Tags, comments, declarations, processing
// instructions and the content of title, style and script all vanish. Known entities decode, and
// numeric 128..159 are read as Windows-1252. An unknown, unclosed or over-long entity stays
// literal, as does a '<' that starts no markup. White space is kept as is, and each picture
// becomes one U+FFFC.
TEST(ExtractTextRuns, markupCommentsScriptsAndEntities_leaveTheTextWithPositions) {
    struct Case {
        const char *name;
        const char *html; // UTF-8, converted to Windows-1251
        std::u32string text;
    };
    const Case cases[] = {
        {"tags dropped, case of names ignored", "<P ALIGN=center>а<B>б</B></P>", U"аб"},
        {"quoted > in attributes", "<p title=\"a > b\" class='x>y'>т</p>", U"т"},
        {"comment", "а<!-- <b>нет</b> -->б<!---->в", U"абв"},
        {"script, style and title", "<title>нет</title><style>p{}</style><script>if(a<b)x()</script>да", U"да"},
        {"named, decimal and hexadecimal entities", "&laquo;&nbsp;&#1071;&#x44F;&amp;&lt;&gt;&quot;",
         U"«\u00A0Яя&<>\""},
        {"128..159 as Windows-1252", "&#150;&#151;&#133;", U"\u2013\u2014\u2026"},
        {"unknown or unclosed entity is text", "&foo; &amp b", U"&foo; &amp b"},
        {"entity name too long is text", "&abcdefghij;", U"&abcdefghij;"},
        {"lone < is text", "a < b <3", U"a < b <3"},
        {"white space kept", " а \n\tб ", U" а \n\tб "},
        {"picture is one object character", "а<img src=\"x.gif\" alt=\"<>\">б<IMG SRC=y>", U"а\uFFFCб\uFFFC"},
        {"declaration and processing instruction", "<!DOCTYPE html><?xml x?>а", U"а"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Chars(core::ExtractTextRuns(W(c.html), core::THtmlCharset::Cp1251)), c.text);
    }
}

// Pos is a byte offset into the HTML. "<p>" fills bytes 0..2, so "а" (one byte in Windows-1251) is
// at 3. "&nbsp;" starts at 4 and is six bytes long, so "б" is at 10. The eleven-byte "<img src=x>"
// starts at 11, which puts "в" at 22.
TEST(ExtractTextRuns, positions_pointAtTheCharacterTheEntityOrThePictureTag) {
    const std::string html = W("<p>а&nbsp;б<img src=x>в</p>");
    const auto runs = core::ExtractTextRuns(html, core::THtmlCharset::Cp1251);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].Pos, 3);
    EXPECT_EQ(runs[1].Pos, 4);
    EXPECT_EQ(runs[2].Pos, 10);
    EXPECT_EQ(runs[3].Pos, 11);
    EXPECT_EQ(runs[4].Pos, 22);
}

// The byte order mark takes three bytes and "<p>" three more, so "я" starts at 6. "я" is two bytes
// in UTF-8, which puts "z" at 8. The run holds the decoded code point, reported at its first byte.
TEST(ExtractTextRuns, utf8Page_decodesMultiByteCharactersAtTheirFirstByte) {
    const std::string html = "\xEF\xBB\xBF<p>яz</p>";
    const auto runs = core::ExtractTextRuns(html, core::THtmlCharset::Utf8);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Char, U'я');
    EXPECT_EQ(runs[0].Pos, 6);
    EXPECT_EQ(runs[1].Pos, 8);
}

// From each run's start, SourceCharEnd must land exactly on the next run's start. It therefore has
// to step over one whole letter, entity, multi-byte sequence or picture tag. In the broken UTF-8
// cases, it must also agree with ExtractTextRuns on how many bytes a stray continuation byte or a
// cut-short sequence takes.
TEST(SourceCharEnd, eachPieceEndsWhereTheTextRunsTakeTheNextOne) {
    struct Case {
        const char *name;
        std::string html; // no markup between its characters, so each piece ends where the next begins
    };
    const Case cases[] = {
        {"Windows-1251 letters, an entity, a picture", W("<p>а&nbsp;б<img src=x>вг</p>")},
        {"UTF-8 letters, an entity, a picture", "\xEF\xBB\xBF<p>я&amp;z\xE2\x80\xA6<img src=x>q</p>"},
        {"UTF-8 with a stray continuation byte behind a letter", "\xEF\xBB\xBF<p>\xD1\x91\xB5\xB5z</p>"},
        {"UTF-8 cut short before a letter", "\xEF\xBB\xBF<p>\xD1z\xE2\x80q</p>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The charset is detected from each page, so the UTF-8 cases, which start with a byte
        // order mark, are decoded as UTF-8.
        const auto runs = core::ExtractTextRuns(c.html, core::DetectHtmlCharset(c.html));
        // Three or more runs mean each case checks at least two boundaries.
        ASSERT_GE(runs.size(), 3u);
        for (size_t i = 0; i + 1 < runs.size(); ++i)
            EXPECT_EQ(core::SourceCharEnd(c.html, static_cast<size_t>(runs[i].Pos)),
                      static_cast<size_t>(runs[i + 1].Pos))
                << "at " << runs[i].Pos;
    }
    // A picture whose tag is never closed has no end.
    EXPECT_EQ(core::SourceCharEnd("a<img src=\"x", 1), std::nullopt);
}

// Only two things choose UTF-8: a meta in the head whose charset is utf-8 or utf8, or a leading
// UTF-8 byte order mark. A meta met after the body has begun does not count. Neither does the
// charset text inside a title. Everything else falls back to Windows-1251.
TEST(DetectHtmlCharset, metaInTheHeadOrByteOrderMark_chooseUtf8_elseWindows1251) {
    struct Case {
        const char *name;
        const char *html;
        core::THtmlCharset expected;
    };
    const Case cases[] = {
        {"http-equiv windows-1251",
         "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
         core::THtmlCharset::Cp1251},
        {"http-equiv utf-8", "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">",
         core::THtmlCharset::Utf8},
        {"meta charset", "<head><meta charset=\"utf-8\"></head>", core::THtmlCharset::Utf8},
        {"meta charset utf8", "<head><meta charset=utf8></head>", core::THtmlCharset::Utf8},
        {"byte order mark", "\xEF\xBB\xBF<p>x</p>", core::THtmlCharset::Utf8},
        {"nothing said", "<p>x</p>", core::THtmlCharset::Cp1251},
        {"meta in the body does not count", "<head></head><body><meta charset=\"utf-8\">", core::THtmlCharset::Cp1251},
        {"charset word in text only", "<head><title>charset=utf-8</title></head>", core::THtmlCharset::Cp1251},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::DetectHtmlCharset(c.html), c.expected);
    }
}

// ViewerHtml removes each script element with its content, running to the end of the input when no
// closing tag follows. It turns each '<' that starts no markup into "&lt;". The "kept" case shows
// that a '<' inside a comment, a style block or a quoted attribute is left alone.
TEST(ViewerHtml, dropsScriptsAndEscapesLoneLessThan_keepsEverythingElse) {
    struct Case {
        const char *name;
        std::string html;
        std::string expected;
    };
    const Case cases[] = {
        {"script dropped", "<p>a</p><SCRIPT type=x>if (a<b) w('</p>');</SCRIPT ><p>b</p>", "<p>a</p><p>b</p>"},
        {"unclosed script drops the rest", "a<script>x", "a"},
        {"lone less-than", "a < b <3 <= c<", "a &lt; b &lt;3 &lt;= c&lt;"},
        {"tags, comments, style kept", "<!-- <x --><style>a<b{}</style><p class='a>b'>t</p>",
         "<!-- <x --><style>a<b{}</style><p class='a>b'>t</p>"},
        {"plain text", "abc", "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ViewerHtml(c.html), c.expected);
    }
}

// Each displayed UTF-16 unit gets one source position. Characters the viewer inserts map to -1:
// block and line separators (U+2029, U+2028), the table markers U+FDD0 and U+FDD1, and bullets. A
// collapsed run of white space maps to its first blank, so the single space shown for "а \n\t б"
// is byte 4. Hidden text and title text produce no entries.
TEST(TSourceMap, displayedTexts_mapLettersToTheirSourceAndInsertionsToMinusOne) {
    struct Case {
        const char *name;
        const char *html;     // UTF-8, converted to Windows-1251
        std::u16string shown; // as a viewer holds the document
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"plain paragraph", "<p>аб</p>", u"аб", {3, 4}},
        {"entity and nbsp", "<p>а&nbsp;&amp;б</p>", u"а\u00A0&б", {3, 4, 10, 15}},
        {"collapsed white space", "<p>а \n\t б</p>", u"а б", {3, 4, 8}},
        {"separators between blocks", "<p>а</p>\n<p>б</p>", u"а\u2029б", {3, -1, 12}},
        {"table cells", "<table><tr><td>а</td><td>б</td></tr></table>", u"\uFDD0а\u2029б\uFDD1", {-1, 15, -1, 25, -1}},
        {"picture maps to its tag", "а<img src=x>б", u"а\uFFFCб", {0, 1, 12}},
        {"line break", "а<br>б", u"а\u2028б", {0, -1, 5}},
        {"inserted bullet", "<li>а", u"\u2022а", {-1, 4}},
        {"hidden text skipped", "<p style=\"display:none\">скрыто</p><p>видно</p>", u"видно", {37, 38, 39, 40, 41}},
        {"title is no text", "<title>аб</title><p>аб</p>", u"аб", {20, 21}},
        {"preformatted spaces", "<pre>а  б\nв</pre>", u"а  б\u2029в", {5, 6, 7, 8, -1, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const core::TSourceMap map(W(c.html), c.shown);
        // The map must have exactly one entry per displayed unit, or the position checks below
        // would be misaligned.
        ASSERT_EQ(map.Size(), c.shown.size());
        std::vector<int> got;
        for (size_t i = 0; i < c.shown.size(); ++i)
            got.push_back(map.SourcePos(static_cast<int>(i)));
        EXPECT_EQ(got, c.expected);
    }
}

// U+1F600 is two UTF-16 units, and both map to the '&' of its entity at byte 1. The nine-byte
// "&#128512;" ends at 10, where "b" is. Indices below 0 or at or past the size, and any index on a
// default-built map, give -1.
TEST(TSourceMap, surrogatePairAndOutOfRange) {
    const core::TSourceMap map("a&#128512;b", u"a\U0001F600b");
    EXPECT_EQ(map.SourcePos(1), 1);
    EXPECT_EQ(map.SourcePos(2), 1);
    EXPECT_EQ(map.SourcePos(3), 10);
    EXPECT_EQ(map.SourcePos(-1), -1);
    EXPECT_EQ(map.SourcePos(4), -1);
    EXPECT_EQ(core::TSourceMap().SourcePos(0), -1);
}

// The two texts share no character, yet construction must finish and leave both the first and the
// last entries unmatched at -1.
TEST(TSourceMap, displayUnlikeItsSource_endsWithoutMatchesInsteadOfSearchingForever) {
    const std::string html(200000, 'a');
    const std::u16string shown(200000, u'b');
    const core::TSourceMap map(html, shown);
    EXPECT_EQ(map.SourcePos(0), -1);
    EXPECT_EQ(map.SourcePos(199999), -1);
}

// DisplayPos maps the other way. The '<' of the picture tag at byte 4 gives the picture at index
// 1. Byte 6, inside that tag, gives the next shown character "б" at 2. Byte 16 starts the "</p>"
// after "б" at 15. The separator at index 3 has no source, so the answer is "в" at 4. A position
// at the end of the HTML gives -1.
TEST(TSourceMap, displayPos_leadsBackFromTheSourceToTheFirstCharacterFromThere) {
    // Displayed: "а", picture, "б", separator, "в".
    const std::string html = W("<p>а<img src=x>б</p><p>в</p>");
    const std::u16string displayed = u"а\uFFFCб\u2029в";
    const core::TSourceMap map(html, displayed);
    struct Case {
        const char *name;
        int source;
        int display;
    };
    const Case cases[] = {
        {"a letter", 3, 0},
        {"the picture's '<'", 4, 1},
        {"inside its tag: the next character", 6, 2},
        {"a closing tag: the next block", 16, 4},
        {"behind the last character", static_cast<int>(html.size()), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map.DisplayPos(c.source), c.display);
    }
}
