// The charset step and the re-encoding to UTF-8 that every exported HTML goes through.
#include "archive_test_util.h"

#include "core/export/export_html.h"

#include <gtest/gtest.h>

namespace {

using testutil::W;

// Any letter case matches. When "charset=windows-1252" occurs, it alone is replaced, even if a
// 1251 declaration stands before it. Otherwise only the first "charset=windows-1251" is replaced.
// The replacement is always lower-case "charset=utf-8", and the rest of the line keeps its case.
TEST(DeclareUtf8Charset, anyLetterCase_firstPerLine_1252First_table) {
    struct Case {
        const char *name;
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {"1251 lower case", R"(<meta content="text/html; charset=windows-1251">)",
         R"(<meta content="text/html; charset=utf-8">)"},
        {"1251 upper case", R"(<META CONTENT="text/html; CHARSET=WINDOWS-1251">)",
         R"(<META CONTENT="text/html; charset=utf-8">)"},
        {"1251 mixed case", "charSet=Windows-1251;x", "charset=utf-8;x"},
        {"1252", "charset=windows-1252", "charset=utf-8"},
        {"1252 is looked for first, wherever it stands", "charset=windows-1251 charset=windows-1252",
         "charset=windows-1251 charset=utf-8"},
        {"only the first 1251 of a line", "charset=windows-1251 charset=windows-1251",
         "charset=utf-8 charset=windows-1251"},
        {"other code pages stay", "charset=windows-1250 charset=koi8-r", "charset=windows-1250 charset=koi8-r"},
        {"a blank inside does not match", "charset= windows-1251", "charset= windows-1251"},
        {"no charset", "<p>text</p>", "<p>text</p>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::DeclareUtf8Charset(c.line), c.expected);
    }
}

// Lines end at CR LF, a bare LF or a bare CR. Each line goes through the charset step once and is
// then recoded from Windows-1251 to UTF-8, with its line end written back as found. The last line
// gets no line end added.
TEST(ExportHtmlToUtf8, eachLineDeclaredAndRecoded_lineEndsKept) {
    const std::string html = W("<meta charset=WINDOWS-1251>\r\n<p>Привет, мир. charset=windows-1251</p>\n"
                               "<p>Ёлка</p>\rcharset=windows-1252 charset=windows-1251\r\n");
    EXPECT_EQ(core::ExportHtmlToUtf8(html), "<meta charset=utf-8>\r\n<p>Привет, мир. charset=utf-8</p>\n"
                                            "<p>Ёлка</p>\rcharset=utf-8 charset=windows-1251\r\n");
    EXPECT_EQ(core::ExportHtmlToUtf8(W("без конца строки")), "без конца строки");
    EXPECT_EQ(core::ExportHtmlToUtf8("\r\n\r\n"), "\r\n\r\n");
    EXPECT_EQ(core::ExportHtmlToUtf8(""), "");
}

} // namespace
