// Links of an exported text: those to other texts of the collection lose their target and keep
// their words; links to the web and within the text stay.
#include "archive_test_util.h"

#include "core/archive/content_source.h"
#include "core/export/export_files.h"
#include "core/export/export_links.h"

#include <gtest/gtest.h>

namespace {

using testutil::W;

// In <a> tags only, an href whose value leads to a file is removed together with its value, and
// the blanks around it stay. For example, `<a name="n1" href='../x.htm' title="t">` becomes `<a
// name="n1"  title="t">`, with two blanks. Such values are relative paths, file: URLs and drive
// paths. Web schemes in any case, mailto and a "#" place, even after a leading blank, keep the
// href. Other tags, comments and an unterminated tag are left alone.
TEST(DropCollectionLinks, tagForms_table) {
    struct Case {
        const char *name;
        std::string html;
        std::string expected;
    };
    const Case cases[] = {
        {"a text of the collection", R"(<p>См. <a href="bio02.htm">вторую работу</a>.</p>)",
         R"(<p>См. <a >вторую работу</a>.</p>)"},
        {"upper case, bare value, a place in the other text", "<A HREF=Works/bio02.htm#part2>там</A>", "<A >там</A>"},
        {"a name on the tag stays", R"(<a name="n1" href='../x.htm' title="t">x</a>)",
         R"(<a name="n1"  title="t">x</a>)"},
        {"a quoted '>' does not end the tag", R"(<a title="a > b" href="x.htm">x</a>)", R"(<a title="a > b" >x</a>)"},
        {"href spelled inside another value is no href", R"(<a title="href=x.htm" href="http://e.org/">w</a>)",
         R"(<a title="href=x.htm" href="http://e.org/">w</a>)"},
        {"blanks around the equals sign", "<a href = \"x.htm\">x</a>", "<a >x</a>"},
        {"file: and drive paths lead to the disk", R"(<a href="file:///c:/w/x.htm">x</a><a href="C:\w\y.htm">y</a>)",
         R"(<a >x</a><a >y</a>)"},
        {"the web stays", R"(<a href="http://e.org/">1</a><a href="HTTPS://e.org/">2</a><a href="ftp://e.org/">3</a>)",
         R"(<a href="http://e.org/">1</a><a href="HTTPS://e.org/">2</a><a href="ftp://e.org/">3</a>)"},
        {"mail and a place in the same text stay", R"(<a href="mailto:a@e.org">m</a><a href=" #notes">n</a>)",
         R"(<a href="mailto:a@e.org">m</a><a href=" #notes">n</a>)"},
        {"other tags and text are untouched",
         R"(<abbr title="x">x</abbr><area href="x.htm"><link href="style.css"><!-- <a href="x.htm"> --> a<b)",
         R"(<abbr title="x">x</abbr><area href="x.htm"><link href="style.css"><!-- <a href="x.htm"> --> a<b)"},
        {"an anchor without a link", R"(<a name="top"></a>)", R"(<a name="top"></a>)"},
        {"a tag that never ends", R"(<p>x</p><a href="x.htm)", R"(<p>x</p><a href="x.htm)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::DropCollectionLinks(c.html), c.expected);
    }
}

// Applies the same link dropping to a whole page and ends the result with CR LF.
TEST(PreparedExportHtml, collectionLinksDropped_webLinksKept_wordsKept) {
    const std::string html = W("<html><body><p>См. <a href=\"bio02.htm\">вторую работу</a> и "
                               "<a href=\"http://e.org/\">сайт</a>.</p></body></html>");
    EXPECT_EQ(core::PreparedExportHtml(html, {}), "<html><body><p>См. <a >вторую работу</a> и "
                                                  "<a href=\"http://e.org/\">сайт</a>.</p></body></html>\r\n");
}

} // namespace
