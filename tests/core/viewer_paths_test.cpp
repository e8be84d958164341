// Paths of the viewer: links resolved against the shown file, picture files and their page.
#include "core/viewer/viewer_paths.h"

#include <gtest/gtest.h>

// The cases show that '/' and '\\' are both accepted as separators. A joined result uses
// backslashes after the base's folder, and ".." climbs across either kind. Climbing stops at the
// first component, so "/p/a.htm" with four ".." gives "/x.htm". Links that start with '/' or a
// drive letter come back unchanged. A base with no folder returns the link alone.
TEST(ResolveLink, relativeLinks_resolveAgainstTheFolderOfTheBase) {
    struct Case {
        const char *name;
        const char *base;
        const char *link;
        const char *expected;
    };
    const Case cases[] = {
        {"same folder", "/p/Works\\hist\\a.htm", "b.htm", "/p/Works\\hist\\b.htm"},
        {"sub folder with slash", "/p/Works\\hist\\a.htm", "img/map.gif", "/p/Works\\hist\\img\\map.gif"},
        {"parent folder", "/p/Works\\hist\\a.htm", "../pics/map.gif", "/p/Works\\pics\\map.gif"},
        {"two parents across both separators", "/p/Works\\hist\\a.htm", "../../x.htm", "/p/x.htm"},
        {"dot components", "/p/Works\\a.htm", "./img/./b.gif", "/p/Works\\img\\b.gif"},
        {"never above the first component", "/p/a.htm", "../../../../x.htm", "/x.htm"},
        {"backslash link", "C:\\Prog\\Works\\a.htm", "img\\b.gif", "C:\\Prog\\Works\\img\\b.gif"},
        {"absolute link stays", "/p/a.htm", "/etc/x.htm", "/etc/x.htm"},
        {"drive link stays", "/p/a.htm", "D:\\x.htm", "D:\\x.htm"},
        {"empty link is the base", "/p/a.htm", "", "/p/a.htm"},
        {"base without folder", "a.htm", "b.htm", "b.htm"},
        {"doubled separators", "/p/a.htm", "img//b.gif", "/p/img\\b.gif"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ResolveLink(c.base, c.link), c.expected);
    }
}

// The extension is matched case-insensitively, and only after the last separator of either kind.
// So "dir.gif\\a" and "a.gif.txt" fail, and so does a bare "gif" with no dot.
TEST(IsPictureFile, knownExtensionsInAnyCase) {
    for (const char *yes : {"a.gif", "b.JPG", "c\\d.jpeg", "e/f.Bmp", "g.png"})
        EXPECT_TRUE(core::IsPictureFile(yes)) << yes;
    for (const char *no : {"a.htm", "gif", "a.gif.txt", "dir.gif\\a", "a.tif", ""})
        EXPECT_FALSE(core::IsPictureFile(no)) << no;
}

// The page names the picture by its file name only, with '"', '&', '<' and '>' HTML-escaped.
// FileNameOf keeps what follows the last '/' or '\\', or the whole string when there is neither.
TEST(PicturePageHtml, oneImageOfTheFileNameEscaped) {
    EXPECT_EQ(core::PicturePageHtml("/p/Works\\img\\map.gif"), "<html><body><img src=\"map.gif\"></body></html>");
    EXPECT_EQ(core::PicturePageHtml("a\"&<b>.png"),
              "<html><body><img src=\"a&quot;&amp;&lt;b&gt;.png\"></body></html>");
    EXPECT_EQ(core::FileNameOf("/p/Works\\a.htm"), "a.htm");
    EXPECT_EQ(core::FileNameOf("a.htm"), "a.htm");
}
