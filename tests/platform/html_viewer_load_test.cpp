// The viewer reads pages, style sheets and pictures through the content archive, keeps its own
// history and clamps the scroll position.
#include "html_viewer_fixture.h"

#include "core/viewer/viewer_paths.h"

#include "platform/qt_text.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextImageFormat>

using viewertest::PictureBytes;
using viewertest::ViewerFixture;
using viewertest::W;

namespace {

// Builds a whole page that declares the Windows-1251 charset. The title, body and extra head
// elements go in as given, so callers pass W-converted text for Cyrillic.
std::string Page(const std::string &title, const std::string &body, const std::string &head = {}) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"><title>" + title +
           "</title>" + head + "</head><body>" + body + "</body></html>";
}

// A page tall enough to scroll, with an anchor "part2" far down.
std::string LongPage(const std::string &title) {
    // 150 lines before the anchor and 150 after it make the page tall enough for scroll positions
    // above 1000.
    std::string body;
    for (int i = 0; i < 150; ++i)
        body += "<p>" + W("Строка ") + std::to_string(i) + "</p>";
    body += "<p><a name=\"part2\"></a>" + W("Вторая часть") + "</p>";
    for (int i = 0; i < 150; ++i)
        body += "<p>" + W("Хвост ") + std::to_string(i) + "</p>";
    return Page(title, body);
}

// The images of the shown document, by name, in document order.
std::vector<QTextImageFormat> Images(QTextDocument *doc) {
    // Walks every fragment of every block and keeps those with an image format.
    std::vector<QTextImageFormat> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out.push_back(it.fragment().charFormat().toImageFormat());
    return out;
}

} // namespace

// Archive member paths use backslashes and Windows-1251 names. "img/карта.png" resolves against
// the page's folder to Works\hist\img, and "../css/main.css" resolves to Works\css. Source must
// return the page's raw bytes unchanged.
TEST_F(ViewerFixture, LoadFile_pageFromArchive_decodesCp1251AndReadsPictureAndStyleSheetFromArchive) {
    const std::string page =
        Page(W("Реформы Петра"),
             "<p class=\"red\">" + W("Текст работы") + "</p><p><img src=\"img/" + W("карта") + ".png\"></p>",
             "<link rel=\"stylesheet\" type=\"text/css\" href=\"../css/main.css\">");
    Add(W("Works\\hist\\essay01.htm"), page);
    Add(W("Works\\hist\\img\\карта.png"), PictureBytes(37, 21, "PNG"));
    Add("Works\\css\\main.css", "p.red { color: #FF0000; }");
    OpenFixture();

    ASSERT_TRUE(V().LoadFile(P(W("Works\\hist\\essay01.htm"))));
    EXPECT_EQ(V().CurrentFile(), P(W("Works\\hist\\essay01.htm")));
    EXPECT_EQ(V().Source(), page);
    EXPECT_EQ(V().DocumentTitle(), W("Реформы Петра"));
    EXPECT_TRUE(V().toPlainText().contains(QString::fromUtf8("Текст работы")));
    EXPECT_EQ(V().LastPictureSize(), QSize(37, 21));

    // The block holding "Текст" is the paragraph with class "red", so its first fragment's colour
    // must come from the style sheet.
    const QTextBlock first = V().document()->findBlock(V().toPlainText().indexOf(QString::fromUtf8("Текст")));
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
    const auto images = Images(V().document());
    ASSERT_EQ(images.size(), 1u);
    // The image is looked up under its format's name and must be the decoded 37 by 21 picture.
    const QVariant picture = V().document()->resource(QTextDocument::ImageResource, QUrl(images[0].name()));
    EXPECT_EQ(picture.value<QImage>().size(), QSize(37, 21));
}

// A failed load returns false, sets LastError and emits LoadError once, with the path decoded from
// Windows-1251. It emits no HistoryChanged and keeps the file, history and text shown before.
TEST_F(ViewerFixture, LoadFile_missingPage_reportsLocateErrorAndKeepsTheShownDocument) {
    Add("Works\\a.htm", Page("A", "alpha"));
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\a.htm")));
    QSignalSpy errors(&V(), &platform::THtmlViewer::LoadError);
    QSignalSpy history(&V(), &platform::THtmlViewer::HistoryChanged);

    EXPECT_FALSE(V().LoadFile(P("Works\\missing.htm")));
    const QString expected = QStringLiteral("Can't locate file: ") + platform::FromCp1251(P("Works\\missing.htm"));
    EXPECT_EQ(V().LastError(), expected);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), expected);
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(V().CurrentFile(), P("Works\\a.htm"));
    EXPECT_EQ(V().History(), std::vector<std::string>{P("Works\\a.htm")});
    EXPECT_TRUE(V().toPlainText().contains(QStringLiteral("alpha")));
}

TEST_F(ViewerFixture, LoadFile_pictureFiles_areShownAsAPageWithOneImage) {
    struct Case {
        const char *name;
        const char *format;
    };
    // The extensions differ in letter case and spelling (JPG, jpeg), and each must still be shown
    // as a picture.
    const Case cases[] = {{"Works\\img\\map.png", "PNG"},
                          {"Works\\img\\photo.JPG", "JPG"},
                          {"Works\\img\\photo2.jpeg", "JPG"},
                          {"Works\\img\\cell.bmp", "BMP"}};
    for (const Case &c : cases)
        Add(c.name, PictureBytes(50, 30, c.format));
    OpenFixture();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(V().LoadFile(P(c.name)));
        // Source is the picture page built by PicturePageHtml for the member's path, and the
        // single image is named by the file name alone.
        EXPECT_EQ(V().Source(), core::PicturePageHtml(c.name));
        const auto images = Images(V().document());
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].name().toStdString(), std::string(core::FileNameOf(c.name)));
        EXPECT_EQ(V().LastPictureSize(), QSize(50, 30));
        EXPECT_EQ(V().DocumentTitle(), "");
    }
}

// This page exists only on disk under the program folder, not in the archive. Its meta charset
// makes the viewer decode UTF-8, yet DocumentTitle still returns Windows-1251.
TEST_F(ViewerFixture, LoadFile_diskFileAndUtf8Page_areReadAndDecoded) {
    OpenFixture();
    WriteDisk("Works/disk.htm", "<html><head><meta charset=\"utf-8\"><title>Диск</title></head>"
                                "<body><p>Текст ёЁ</p></body></html>");
    ASSERT_TRUE(V().LoadFile(P("Works\\disk.htm")));
    EXPECT_EQ(V().DocumentTitle(), W("Диск"));
    EXPECT_TRUE(V().toPlainText().contains(QString::fromUtf8("Текст ёЁ")));
}

// LoadFromString keeps CurrentFile, so "pic.png" resolves against Works\sub. It adds nothing to
// the history and emits no HistoryChanged.
TEST_F(ViewerFixture, LoadFromString_resolvesPicturesAgainstTheCurrentFile) {
    Add("Works\\sub\\a.htm", Page("A", "alpha"));
    Add("Works\\sub\\pic.png", PictureBytes(11, 12, "PNG"));
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\sub\\a.htm")));
    QSignalSpy history(&V(), &platform::THtmlViewer::HistoryChanged);

    const std::string html = Page("B", W("Вставка") + "<img src=\"pic.png\">");
    V().LoadFromString(html);
    EXPECT_EQ(V().Source(), html);
    EXPECT_EQ(V().CurrentFile(), P("Works\\sub\\a.htm"));
    EXPECT_TRUE(V().toPlainText().contains(QString::fromUtf8("Вставка")));
    EXPECT_EQ(V().LastPictureSize(), QSize(11, 12));
    EXPECT_EQ(history.count(), 0);
}

// The second page must get its own 20 by 20 picture, not the 10 by 10 one already read under the
// same name for the first page.
TEST_F(ViewerFixture, SamePictureNameInTwoFolders_eachPageGetsItsOwnPicture) {
    Add("Works\\one\\p.htm", Page("1", "<img src=\"pic.png\">"));
    Add("Works\\one\\pic.png", PictureBytes(10, 10, "PNG"));
    Add("Works\\two\\p.htm", Page("2", "<img src=\"pic.png\">"));
    Add("Works\\two\\pic.png", PictureBytes(20, 20, "PNG"));
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\one\\p.htm")));
    EXPECT_EQ(V().LastPictureSize(), QSize(10, 10));
    ASSERT_TRUE(V().LoadFile(P("Works\\two\\p.htm")));
    EXPECT_EQ(V().LastPictureSize(), QSize(20, 20));
}

// a.htm is scrolled to 300 before the next load, and going back to it restores 300. Three loads
// give three HistoryChanged and two successful GoBack calls give five. The third GoBack, at index
// 0, returns false and emits nothing.
TEST_F(ViewerFixture, History_backForwardAndNewLoad_moveIndexAndKeepTitles) {
    Add("Works\\a.htm", LongPage(W("Первая")));
    Add("Works\\b.htm", Page(W("Вторая"), "b"));
    Add("Works\\c.htm", Page(W("Третья"), "c"));
    Add("Works\\d.htm", Page("D", "d"));
    OpenFixture();
    QSignalSpy changes(&V(), &platform::THtmlViewer::HistoryChanged);

    ASSERT_TRUE(V().LoadFile(P("Works\\a.htm")));
    V().SetVScrollPos(300);
    ASSERT_TRUE(V().LoadFile(P("Works\\b.htm")));
    ASSERT_TRUE(V().LoadFile(P("Works\\c.htm")));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(V().History(), (std::vector<std::string>{P("Works\\a.htm"), P("Works\\b.htm"), P("Works\\c.htm")}));
    EXPECT_EQ(V().Titles(), (std::vector<std::string>{W("Первая"), W("Вторая"), W("Третья")}));
    EXPECT_EQ(V().HistoryIndex(), 2);

    EXPECT_TRUE(V().GoBack());
    EXPECT_TRUE(V().GoBack());
    EXPECT_FALSE(V().GoBack());
    EXPECT_EQ(V().HistoryIndex(), 0);
    EXPECT_EQ(V().CurrentFile(), P("Works\\a.htm"));
    EXPECT_EQ(V().VScrollPos(), 300);
    EXPECT_EQ(changes.count(), 5);

    // forward() is the text browser's own slot and moves to b.htm. Loading d.htm from index 1
    // replaces c.htm, the entry after the current one, so nothing remains ahead.
    V().forward();
    EXPECT_EQ(V().CurrentFile(), P("Works\\b.htm"));
    ASSERT_TRUE(V().LoadFile(P("Works\\d.htm")));
    EXPECT_EQ(V().History(), (std::vector<std::string>{P("Works\\a.htm"), P("Works\\b.htm"), P("Works\\d.htm")}));
    EXPECT_FALSE(V().GoForward());
    // SetHistoryIndex accepts only 0 to size - 1 and returns false outside that range.
    EXPECT_TRUE(V().SetHistoryIndex(2));
    EXPECT_FALSE(V().SetHistoryIndex(3));
    EXPECT_FALSE(V().SetHistoryIndex(-1));
}

TEST_F(ViewerFixture, HistoryMaxCountOne_holdsOnlyTheShownDocument) {
    Add("Works\\a.htm", Page("A", "a"));
    Add("Works\\b.htm", Page("B", "b"));
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\a.htm")));
    ASSERT_TRUE(V().LoadFile(P("Works\\b.htm")));
    // Lowering the limit to 1 keeps only the shown entry at index 0, and a new load then replaces
    // it.
    V().SetHistoryMaxCount(1);
    EXPECT_EQ(V().History(), std::vector<std::string>{P("Works\\b.htm")});
    EXPECT_EQ(V().HistoryIndex(), 0);
    ASSERT_TRUE(V().LoadFile(P("Works\\a.htm")));
    EXPECT_EQ(V().History(), std::vector<std::string>{P("Works\\a.htm")});
    EXPECT_EQ(V().Titles(), std::vector<std::string>{"A"});
    EXPECT_FALSE(V().GoBack());

    QSignalSpy changes(&V(), &platform::THtmlViewer::HistoryChanged);
    // A limit of 0 empties the history and sets the index to -1, yet a load still works. One
    // HistoryChanged is emitted in all across this change and the load.
    V().SetHistoryMaxCount(0);
    EXPECT_TRUE(V().History().empty());
    EXPECT_EQ(V().HistoryIndex(), -1);
    ASSERT_TRUE(V().LoadFile(P("Works\\b.htm")));
    EXPECT_TRUE(V().History().empty());
    EXPECT_EQ(V().CurrentFile(), P("Works\\b.htm"));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ViewerFixture, SetVScrollPos_beyondTheEndOrNegative_isClamped) {
    Add("Works\\long.htm", LongPage("L"));
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\long.htm")));
    // The maximum is read after the load. Requiring it above 1000 keeps 500 inside the range.
    const int maximum = V().verticalScrollBar()->maximum();
    ASSERT_GT(maximum, 1000);

    struct Case {
        const char *name;
        int set;
        int expected;
    };
    // Values outside 0 to the scroll bar maximum are clamped to the nearer end.
    const Case cases[] = {{"inside", 500, 500},
                          {"beyond the end", 10000000, maximum},
                          {"negative", -40, 0},
                          {"end exactly", maximum, maximum},
                          {"zero", 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        V().SetVScrollPos(c.set);
        EXPECT_EQ(V().VScrollPos(), c.expected);
    }
}

TEST_F(ViewerFixture, Links_toAnotherTextLoadItAndScrollToItsAnchor_sameTextAnchorOnlyScrolls) {
    Add("Works\\hist\\a.htm", Page("A", "<a href=\"../lit/b.htm#part2\">go</a>"));
    Add("Works\\lit\\b.htm", LongPage("B"));
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\hist\\a.htm")));
    QSignalSpy changes(&V(), &platform::THtmlViewer::HistoryChanged);

    // The link resolves against the current page's folder, from Works\hist through ".." to
    // Works\lit\b.htm, then scrolls to the "part2" anchor.
    V().FollowLink(QUrl(QStringLiteral("../lit/b.htm#part2")));
    EXPECT_EQ(V().CurrentFile(), P("Works\\lit\\b.htm"));
    EXPECT_EQ(changes.count(), 1);
    const int atAnchor = V().VScrollPos();
    EXPECT_GT(atAnchor, 1000);

    V().SetVScrollPos(0);
    // An anchor alone, or the shown file's name in another letter case, only scrolls. Neither adds
    // a history entry, so the count stays at 1.
    V().FollowLink(QUrl(QStringLiteral("#part2")));
    EXPECT_EQ(V().VScrollPos(), atAnchor);
    V().SetVScrollPos(0);
    V().FollowLink(QUrl(QStringLiteral("B.HTM#part2")));
    EXPECT_EQ(V().VScrollPos(), atAnchor);
    EXPECT_EQ(changes.count(), 1);

    // Neither an external address nor a missing file changes the shown file.
    V().FollowLink(QUrl(QStringLiteral("http://example.org/x.htm")));
    V().FollowLink(QUrl(QStringLiteral("nothere.htm")));
    EXPECT_EQ(V().CurrentFile(), P("Works\\lit\\b.htm"));
}

TEST_F(ViewerFixture, LinkClick_emitsTheLinkAndFollowsItUnlessTurnedOff) {
    Add("Works\\a.htm", Page("A", "<p><a href=\"b.htm\">" + W("ссылка") + "</a></p>"));
    Add("Works\\b.htm", Page("B", "b"));
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\a.htm")));
    QSignalSpy clicks(&V(), &platform::THtmlViewer::LinkClicked);

    // With following turned off the click is still reported through LinkClicked, but no load
    // happens.
    V().SetFollowLinks(false);
    emit V().anchorClicked(QUrl(QStringLiteral("b.htm")));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(V().CurrentFile(), P("Works\\a.htm"));

    V().SetFollowLinks(true);
    emit V().anchorClicked(QUrl(QStringLiteral("b.htm")));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(V().CurrentFile(), P("Works\\b.htm"));
}

TEST_F(ViewerFixture, Defaults_applyToPagesThatSetNothing) {
    Add("Works\\a.htm", Page("A", "plain"));
    OpenFixture();
    // The defaults are set before the load and must reach a page that sets no font or colour
    // itself.
    V().SetDefFontName(QStringLiteral("Times New Roman Cyr"));
    V().SetDefFontSize(20);
    V().SetDefFontColor(QColor(0x11, 0x22, 0x33));
    V().SetDefBackground(QColor(0xB5, 0xAD, 0x75));
    ASSERT_TRUE(V().LoadFile(P("Works\\a.htm")));
    EXPECT_EQ(V().document()->defaultFont().pointSize(), 20);
    EXPECT_EQ(V().document()->defaultFont().families().value(0), QStringLiteral("Times New Roman Cyr"));
    EXPECT_EQ(V().palette().color(QPalette::Text), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(V().palette().color(QPalette::Base), QColor(0xB5, 0xAD, 0x75));
    EXPECT_EQ(V().DefFontSize(), 20);

    // A pixel near the bottom-right corner, away from the text, must show the default background.
    const QImage shot = V().viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(0xB5, 0xAD, 0x75));
}

TEST_F(ViewerFixture, Clear_dropsDocumentAndHistory) {
    Add("Works\\a.htm", Page("A", "a"));
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\a.htm")));
    // Clear empties the history, the current file, the source and the shown text together.
    V().Clear();
    EXPECT_TRUE(V().History().empty());
    EXPECT_EQ(V().CurrentFile(), "");
    EXPECT_EQ(V().Source(), "");
    EXPECT_TRUE(V().toPlainText().isEmpty());
}
