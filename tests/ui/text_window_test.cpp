// The text windows: opening texts by path, the tree in step with the document shown, notes, the
// buttons and popup menu, and the display settings.
#include "collection_fixture.h"

#include "core/settings/general_options.h"

#include "platform/html_viewer.h"

#include "ui/annotations/edit_html.h"
#include "ui/controls/align_layout.h"
#include "ui/controls/splitter.h"
#include "ui/main/form_options.h"
#include "ui/main/main_control.h"
#include "ui/search/form_search.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"
#include "ui/tree/form_tree_control.h"
#include "ui/tree/tree_control.h"
#include "ui/tree/tree_list.h"

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testfx::Fixture;
using testfx::ReaderRun;
using testfx::W;

// Layout script read at startup, one control per line starting with '*', each followed by
// key=value pairs ended by ';'. The tests rely on its details: six buttons and two speed buttons
// with the bounds checked in the button tests, the size edit and spin at 700 and 736, an
// empty-glyph button beside one with wfnglyph=w.png, and a popup whose five actions line up with
// the shortcut list, where the empty slots leave the second and fifth entries without a shortcut.
const char *kTextLayout =
    "*panel idnf=mainpanelbtn; wboundtogether=[0;0;800;60] aligntogether=top;\r\n"
    "*tree idnf=htmltree; width=200; selectcolor=1,2,3; selectcolortext=4,5,6; fnlist=t1.lst; number=1;\r\n"
    "*panel idnf=treepanelbtn; wboundtogether=[0;0;800;30] aligntogether=top;\r\n"
    "*panel idnf=treepaneltree; wboundtogether=[0;0;800;400] aligntogether=client;\r\n"
    "*splitter idnf=htmlsplitter; color=200,200,200; minsize=50;\r\n"
    "*panel idnf=textpanelbtn; wboundtogether=[0;0;0;0] aligntogether=none;\r\n"
    "*speedbtn idnf=textspeedbtn; wboundtogether=[300;10;30;30] group=0; checked=off; caption=; hint=Back; "
    "gfnglyph=; wfnglyph=; action=backtext;\r\n"
    "*speedbtn idnf=textspeedbtn; wboundtogether=[330;10;30;30] group=0; checked=off; caption=; hint=Look; "
    "gfnglyph=; wfnglyph=; action=previewtext;\r\n"
    "*btn idnf=textbtn; wboundtogether=[400;10;30;30] caption=; hint=Print; gfnglyph=g.png; wfnglyph=w.png; "
    "action=printtext;\r\n"
    "*btn idnf=textbtn; wboundtogether=[430;10;30;30] caption=; hint=Fav; gfnglyph=; wfnglyph=; "
    "action=appendtofavorite;\r\n"
    "*btn idnf=textbtn; wboundtogether=[460;10;30;30] caption=; hint=Del; gfnglyph=; wfnglyph=; "
    "action=deletefromfavorite;\r\n"
    "*btn idnf=textbtn; wboundtogether=[490;10;30;30] caption=; hint=Comm; gfnglyph=; wfnglyph=; "
    "action=insertcomment;\r\n"
    "*btn idnf=textbtn; wboundtogether=[520;10;30;30] caption=; hint=Colour; gfnglyph=; wfnglyph=; "
    "action=setcolortext;\r\n"
    "*btn idnf=textbtn; wboundtogether=[550;10;30;30] caption=; hint=Back; gfnglyph=; wfnglyph=; "
    "action=setcolorfon;\r\n"
    "*edit idnf=textedit; wboundtogether=[700;15;36;22] hint=Size; value=12;\r\n"
    "*spin idnf=textspin; wboundtogether=[736;15;17;22] hint=More; value=12;\r\n"
    "*html idnf=texthtml; left=4; top=4; right=4; bottom=4;\r\n"
    "*popup idnf=textpopup;\r\n" // a list is read from the first '[' of its line
    "caption=[Copy;Delete comment;Favourite\r\nPrint;Other]\r\n"
    "action=[copytext;delcomment;appendtofavorite;printtext;showtree9]\r\n"
    "shortcut=[Ctrl+C;;Ctrl+D;Ctrl+F2;]\r\n";

// Encodes a solid image of the given size as PNG into an in-memory buffer and returns the bytes as
// a std::string, so pictures can be written into the fixture like any text file. The 120x80 one is
// what LastPictureSize is checked against; the 16x16 one makes a small image whose width bounds
// the right-click offset on the comment mark.
std::string Png(int w, int h, QColor color = QColor(90, 140, 200)) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The title given here is what tree entries and visits are matched against, so each fixture page
// picks it on purpose, for example beta.htm borrowing "alpha TEXT".
std::string Page(const std::string &title, const std::string &body) {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// Two hundred paragraphs make the document far taller than the viewer, so the scroll tests have a
// maximum well above 300. Each paragraph begins with the same word, so selecting five characters
// from position 0 always copies that word.
std::string LongPage() {
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += "<p>" + W("Абзац длинного текста номер ") + std::to_string(i) + "</p>";
    return Page("Long text", body);
}

// Tree list: each line is a path and a caption separated by ';'. Line order gives the indexes the
// tests select by: 0 contents, 1 Alpha, 2 Beta, 3 Gamma, 4 Long, 5 Picture. The long entry carries
// a scroll part after '=' just as paths passed to OpenText do.
const char *kList = "Works\\ogl_one.htm;Contents\r\n"
                    "Works\\alpha.htm;Alpha text\r\n"
                    "\tWorks\\beta.htm;Beta text\r\n"
                    "Works\\gamma.htm;Gamma text\r\n"
                    "Works\\long.htm=300;Long text\r\n"
                    "Works\\img\\p.png;Picture\r\n";

// Starts the reader on a fixture and records what the text windows report through their callbacks,
// so tests can check side effects without a real printer, favourites list or dispatcher.
struct TextRun {
    Fixture f;
    ReaderRun r;
    ui::TFormMain *w = nullptr;
    struct Visit {
        int section;
        std::string title, file;
    };
    // One entry per OnVisited call, in order; re-opening the shown file or a title equal to the
    // last one adds none.
    QList<Visit> visited;
    // Arguments of OnAddFavorite in the order they arrive: idnf, section, file with scroll part,
    // title.
    QList<std::tuple<int, int, std::string, std::string>> favourites;
    // Viewer file path at the moment each print or preview callback fires.
    QList<std::string> printed, previewed;
    // Every command the main window dispatched, with the rectangle of the control that sent it
    // (empty for popup entries).
    QList<std::pair<core::TCommandMatch, ui::TScreenRect>> dispatched;

    // Writes the layout, list and pages, starts the reader, then hooks the callbacks. Because the
    // hooks go in only after startup, the first document shown at start is not recorded, so a test
    // that opens one text sees exactly one visit.
    ui::TFormMain *Start(const std::string &firstEntry = "") {
        ShownMessages().clear(); // what earlier tests of the process left
        f.layout = kTextLayout;
        std::string list = kList;
        // A given entry goes in front of the list, so it becomes index 0 and the document shown at
        // start.
        if (!firstEntry.empty())
            list = firstEntry + "\r\n" + list;
        f.Write({
            {"Works\\t1.lst", list},
            {"Works\\ogl_one.htm", Page("Contents", "<p>Works: <a href=\"alpha.htm\">Alpha link</a></p>")},
            {"Works\\alpha.htm", Page("Alpha text", "<p>Hello world and more words</p>"
                                                    "<p>See <a href=\"gamma.htm\">Gamma link</a> too.</p>")},
            {"Works\\alpha.txt", W("Примечания к работе\r\n0;4;Первая заметка\r\nabc;x;bad numbers\r\n"
                                   "12;only one\r\n")},
            {"Works\\beta.htm", Page("alpha TEXT", "<p>Beta body</p>")},
            {"Works\\gamma.htm",
             Page("Gamma text", W("<h1>Гамма</h1><table border=1><tr><td>Год</td><td>Событие</td></tr>"
                                  "<tr><td>1703</td><td>Основан город</td></tr></table>"
                                  "<p><img src=\"img/p.png\" alt=\"map\"> Рисунок</p>"))},
            {"Works\\long.htm", LongPage()},
            {"Works\\notitle.htm", "<html><body><p>No title here</p></body></html>"},
            {"Works\\comment.htm",
             Page("Comments", "<p>Text before <img alt=\"" + W("Комментарий$3$") +
                                  "\" src=\"comment.png\"> and <img alt=\"map\" src=\"img/p.png\"> after</p>")},
            {"Works\\comment.png", Png(16, 16)},
            {"Works\\img\\p.png", Png(120, 80)},
            {"w.png", Png(24, 24)},
        });
        // Cleared again after the files are written, so only messages raised from startup on are
        // counted by tests that expect none.
        ShownMessages().clear();
        // EXPECT rather than ASSERT because this helper returns a value; on failure the startup's
        // error text is streamed into the report.
        EXPECT_EQ(r.Start(f), ui::TStartup::TStatus::Running) << r.startup->Error().toStdString();
        w = r.startup->MainWindow();
        ui::TFormTextControl *texts = w->TextWindows();
        // The file reported here is the bare name without its folder, as the tests expect
        // "gamma.htm" for Works\gamma.htm.
        texts->OnVisited = [this](int s, const std::string &t, const std::string &file) {
            visited.append({s, t, file});
        };
        texts->OnAddFavorite = [this](int idnf, int s, const std::string &file, const std::string &title) {
            favourites.append({idnf, s, file, title});
        };
        texts->OnPrintText = [this](ui::TTextControl *window) {
            printed.append(window->HtmlText()->Viewer()->CurrentFile());
        };
        texts->OnPreviewText = [this](ui::TTextControl *window) {
            previewed.append(window->HtmlText()->Viewer()->CurrentFile());
        };
        w->OnDispatched = [this](const core::TCommandMatch &m, const ui::TScreenRect &rect) {
            dispatched.append({m, rect});
        };
        return w;
    }
    // Returns the path unchanged, so expected viewer paths are compared exactly as written,
    // backslashes included.
    static std::string P(const std::string &rel) { return rel; }
    // The accessors below always go through the active window, so they follow it if another text
    // window becomes active.
    ui::TTextControl *Window() { return w->TextWindows()->ActiveWindow(); }
    ui::THtmlText *Html() { return Window()->HtmlText(); }
    platform::THtmlViewer *V() { return Html()->Viewer(); }
    ui::TEditHTML *Editor() { return Window()->Annotations(); }
    ui::TTreeList *List() { return w->TreeWindows()->TreeList(); }
    void Open(const std::string &path) { w->TextWindows()->OpenText(path); }
    // Looks only through Buttons(), not SpeedButtons(), and returns the first whose Action
    // matches; nullptr if none, which the tests dereference directly, so an action missing from
    // the layout crashes the test.
    ui::TMSeSkinButton *Button(const std::string &action) {
        for (auto *b : Window()->Buttons())
            if (b->Action == action)
                return b;
        return nullptr;
    }
    // Needed by tests that depend on real geometry, mouse positions or grabbed pixels; tests that
    // only check state leave the window hidden.
    void ShowWindow() {
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
};

// Viewport point inside the displayed character at a document position.
QPoint PointOf(platform::THtmlViewer *v, int pos) {
    QTextCursor a(v->document());
    a.setPosition(pos);
    QTextCursor b(v->document());
    b.setPosition(pos + 1);
    const QRect ra = v->cursorRect(a);
    const QRect rb = v->cursorRect(b);
    // x is halfway between the left edges of the cursors before and after the character, which
    // lands inside it: a character spanning x=40 to x=48 gives 44. y is the middle of the line.
    return {(ra.left() + rb.left()) / 2, ra.center().y()};
}

int PositionOf(platform::THtmlViewer *v, const QString &text) {
    // Position of the first match in the viewer's document; tests compare it with note ranges and
    // add small offsets to land inside link text.
    return v->document()->find(text).selectionStart();
}

void MoveMouse(platform::THtmlViewer *v, const QPoint &p) {
    // Sends a button-less move straight to the viewport, so hover handling runs without moving the
    // real cursor; the global position is mapped from the same viewport point.
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(v->viewport()->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &move);
}

} // namespace

// At startup the first list entry is shown, the viewer sits in the tree's parent with client
// alignment and fills from just after the splitter to the parent's right edge.
TEST(TextWindow, startShowsTheFirstEntryInTheViewer_clientAlignedBesideTheSplitter) {
    TextRun t;
    auto *w = t.Start();
    t.ShowWindow();
    ASSERT_EQ(w->TextWindows()->ActiveIndex(), 0);
    ASSERT_EQ(w->TextWindows()->TextWindows().size(), 1);
    auto *v = t.V();
    EXPECT_EQ(v->CurrentFile(), t.P("Works\\ogl_one.htm"));
    // The viewer keeps a history of one, which is why the back command in the button test finds
    // nothing to go back to.
    EXPECT_EQ(v->HistoryMaxCount(), 1);
    EXPECT_EQ(v->parentWidget(), t.List()->TreeParent());
    auto *layout = static_cast<ui::TAlignLayout *>(t.List()->TreeParent()->layout());
    EXPECT_EQ(layout->AlignOf(v), core::kAlignClient);
    QWidget *splitter = w->TreeWindows()->TreeControl()->Splitter();
    // QRect::right() is left + width - 1, so right() + 1 is the first pixel after the splitter;
    // the viewer starts there and its right() equals the parent width minus one.
    EXPECT_EQ(v->geometry().left(), splitter->geometry().right() + 1);
    EXPECT_EQ(v->geometry().right(), t.List()->TreeParent()->width() - 1);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(ShownMessages().isEmpty());
}

// Enter on a tree entry opens its text, and the tree focus stays on that entry because the opened
// title matches its caption.
TEST(TextWindow, enterOnAContentsEntry_opensItsText_andTheTreeStaysOnIt) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    QTreeWidget *tree = t.List()->CurrentTree();
    t.List()->SelectByIndex(3); // Gamma text
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\gamma.htm"));
    EXPECT_EQ(t.V()->DocumentTitle(), "Gamma text");
    EXPECT_EQ(t.List()->FocusedCaption(), "Gamma text");
    // The page refers to img/p.png relative to Works\gamma.htm; the 120x80 size proves the picture
    // was read from the written Works\img\p.png.
    EXPECT_EQ(t.V()->LastPictureSize(), QSize(120, 80)) << "the picture comes from the archive";
    EXPECT_TRUE(t.V()->toPlainText().contains(QString::fromUtf8("Основан город")));
    ASSERT_FALSE(t.visited.isEmpty());
    EXPECT_EQ(t.visited.back().title, "Gamma text");
    EXPECT_EQ(t.visited.back().file, "gamma.htm");
    EXPECT_EQ(t.visited.back().section, 0);
}

// Opening the shown file again, even under another letter case, only scrolls: no history signal,
// no contents change, no visit.
TEST(TextWindow, openingTheShownTextAgain_doesNotReload_butAppliesTheNewScrollPart) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    t.Open("Works\\long.htm=300");
    ASSERT_EQ(t.V()->CurrentFile(), t.P("Works\\long.htm"));
    EXPECT_EQ(t.V()->VScrollPos(), 300);
    // Spies are attached after the first open, so only the re-opens below are counted.
    QSignalSpy history(t.V(), &platform::THtmlViewer::HistoryChanged);
    QSignalSpy contents(t.V()->document(), &QTextDocument::contentsChanged);
    const int visits = static_cast<int>(t.visited.size());

    // The part after '=' is applied to the already shown document: 120 here, then 0 when the path
    // has none.
    t.Open("WORKS\\Long.HTM=120"); // the same file in another case
    EXPECT_EQ(t.V()->VScrollPos(), 120);
    t.Open("Works\\long.htm");
    EXPECT_EQ(t.V()->VScrollPos(), 0) << "no scroll part: the top";
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(contents.count(), 0) << "the document was not loaded again";
    EXPECT_EQ(t.visited.size(), visits);
}

// Scroll parts are clamped: 999999 gives the scroll bar maximum, -50 gives 0. A part that is not a
// plain number, or is empty, opens nothing and leaves long.htm shown, while "40=whatever follows"
// is still accepted and opens alpha.htm.
TEST(TextWindow, scrollPartBeyondTheEnd_scrollsToTheEnd_negativeToTheTop_notANumber_opensNothing) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    t.Open("Works\\long.htm=999999");
    const int end = t.V()->verticalScrollBar()->maximum();
    // The maximum must exceed 300, otherwise clamping to the end could not be told apart from the
    // other scroll values used here.
    ASSERT_GT(end, 300);
    EXPECT_EQ(t.V()->VScrollPos(), end);
    t.Open("Works\\long.htm=-50");
    EXPECT_EQ(t.V()->VScrollPos(), 0);

    t.Open("Works\\alpha.htm=12px");
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\long.htm"));
    t.Open("Works\\alpha.htm=");
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\long.htm"));
    t.Open("Works\\alpha.htm=40=whatever follows");
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\alpha.htm"));
}

// A missing file emits LoadError once with the message checked below, but the viewer, its colours,
// the annotation editor and the history all keep the contents page, and no message reaches the
// user.
TEST(TextWindow, missingText_failsQuietly_keepsTheShownDocument_andItsLook) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    // A contents page is shown in its own colours; the missing text must not take them away.
    ASSERT_EQ(t.V()->CurrentFile(), t.P("Works\\ogl_one.htm"));
    const QColor contentsBack = t.V()->DefBackground();
    QSignalSpy errors(t.V(), &platform::THtmlViewer::LoadError);
    t.Open("Works\\nowhere.htm=40");
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(t.V()->LastError(),
              QStringLiteral("Can't locate file: ") + QString::fromStdString(t.P("Works\\nowhere.htm")));
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\ogl_one.htm"));
    EXPECT_EQ(t.V()->DefBackground(), contentsBack);
    EXPECT_EQ(t.Editor()->CurrentFile(), t.P("Works\\ogl_one.htm"));
    EXPECT_TRUE(ShownMessages().isEmpty());
    EXPECT_TRUE(t.r.messages.isEmpty());
    EXPECT_EQ(t.V()->History().size(), 1u);

    // The note ranges follow the path asked for, even when its text is missing.
    t.Open("Works\\alpha.htm");
    // alpha.htm has alpha.txt beside it, so it has note ranges; nowhere.htm has none, and the
    // ranges are emptied even though the viewer still shows alpha.htm.
    EXPECT_FALSE(t.Html()->NoteRanges().empty());
    t.Open("Works\\nowhere.htm");
    EXPECT_TRUE(t.Html()->NoteRanges().empty());
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\alpha.htm"));
}

// A title equal to the last one apart from letter case neither moves the tree nor counts as a
// visit, and LastTitle keeps the earlier spelling.
TEST(TextWindow, titleEqualToTheLastOneInAnotherCase_changesNeitherTreeNorHistory) {
    TextRun t;
    t.Start();
    t.Open("Works\\alpha.htm");
    ASSERT_EQ(t.List()->FocusedCaption(), "Alpha text");
    ASSERT_EQ(t.visited.size(), 1);
    EXPECT_EQ(t.visited[0].title, "Alpha text");
    EXPECT_EQ(t.visited[0].file, "alpha.htm");
    // Moving the focus away first lets the test see whether opening beta.htm moves it back.
    t.List()->SelectByIndex(4); // Long text

    t.Open("Works\\beta.htm"); // titled "alpha TEXT"
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\beta.htm"));
    EXPECT_EQ(t.List()->FocusedCaption(), "Long text");
    EXPECT_EQ(t.visited.size(), 1);
    EXPECT_EQ(t.Html()->LastTitle(), "Alpha text");

    // A differently titled text moves the tree to its entry and adds a visit.
    t.Open("Works\\gamma.htm");
    EXPECT_EQ(t.List()->FocusedCaption(), "Gamma text");
    EXPECT_EQ(t.visited.size(), 2);
    // A title that no entry has moves nothing in the tree but is still a visit.
    t.Open("Works\\comment.htm");
    EXPECT_EQ(t.List()->FocusedCaption(), "Gamma text");
    EXPECT_EQ(t.visited.size(), 3);
}

// The untitled start document leaves LastTitle empty. Re-opening it with a scroll part is no
// visit; long.htm then counts as one, and the untitled page after a titled one counts as the
// second, while the tree stays on Long text.
TEST(TextWindow, firstDocumentWithoutTitle_changesNeitherTreeNorHistory) {
    TextRun t;
    t.Start("Works\\notitle.htm;Untitled");
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\notitle.htm"));
    EXPECT_EQ(t.Html()->LastTitle(), "");
    t.List()->SelectByIndex(2);
    t.Open("Works\\notitle.htm=5");
    t.Open("Works\\long.htm");
    t.Open("Works\\notitle.htm");
    EXPECT_EQ(t.visited.size(), 2); // long.htm, then the untitled one after a titled one
    EXPECT_EQ(t.visited.back().title, "");
    EXPECT_EQ(t.List()->FocusedCaption(), "Long text");
}

// The stored background 0xE0F0FF keeps red in its low byte, so a normal text shows it as
// QColor(0xFF, 0xF0, 0xE0). The contents page ignores it and keeps its own colour. Following links
// switches look, buttons, notes and editor file to the new text, and gamma.htm, having no note
// file, brings no ranges.
TEST(TextWindow, linkInsideAText_opensTheOtherText_theTreeFollows_andTheTextTakesItsOwnLook) {
    TextRun t;
    t.r.store->WriteInteger("DefBackGround", 0xE0F0FF);
    t.Start();
    t.ShowWindow();
    ASSERT_EQ(t.V()->CurrentFile(), t.P("Works\\ogl_one.htm"));
    EXPECT_EQ(t.V()->DefBackground(), QColor(0xB5, 0xAD, 0x75));

    // Two characters into the link text, so the click is inside the anchor rather than on its
    // first boundary.
    const QPoint link = PointOf(t.V(), PositionOf(t.V(), QStringLiteral("Alpha link")) + 2);
    QTest::mouseClick(t.V()->viewport(), Qt::LeftButton, {}, link);
    ASSERT_EQ(t.V()->CurrentFile(), t.P("Works\\alpha.htm"));
    EXPECT_EQ(t.List()->FocusedCaption(), "Alpha text");
    ASSERT_FALSE(t.visited.isEmpty());
    EXPECT_EQ(t.visited.back().title, "Alpha text");
    EXPECT_EQ(t.V()->DefBackground(), QColor(0xFF, 0xF0, 0xE0)) << "a text reached by a link is no contents page";
    EXPECT_TRUE(t.Button("setcolortext")->isEnabled());
    EXPECT_FALSE(t.Html()->NoteRanges().empty()) << "and it brings its notes";
    EXPECT_EQ(t.Editor()->CurrentFile(), t.P("Works\\alpha.htm"));

    const QPoint next = PointOf(t.V(), PositionOf(t.V(), QStringLiteral("Gamma link")) + 2);
    QTest::mouseClick(t.V()->viewport(), Qt::LeftButton, {}, next);
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\gamma.htm"));
    EXPECT_EQ(t.List()->FocusedCaption(), "Gamma text");
    EXPECT_TRUE(t.Html()->NoteRanges().empty());
}

// Hovering a link adds exactly one extra selection, red and covering the whole anchor text; moving
// to position 1, in the plain text before the link, removes it.
TEST(TextWindow, linkUnderTheMouse_turnsRed) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    MoveMouse(t.V(), PointOf(t.V(), PositionOf(t.V(), QStringLiteral("Alpha link")) + 1));
    ASSERT_EQ(t.V()->extraSelections().size(), 1);
    const auto red = t.V()->extraSelections().first();
    EXPECT_EQ(red.format.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(red.cursor.selectedText(), QStringLiteral("Alpha link"));
    MoveMouse(t.V(), PointOf(t.V(), 1));
    EXPECT_TRUE(t.V()->extraSelections().isEmpty());
}

// The first line of alpha.txt has no ';' and gives no range. Numbers that fail to parse become 0,
// so "abc;x;bad numbers" gives {0, 0, "bad numbers"}. The expected list also fixes what a line
// with one separator produces.
TEST(TextWindow, noteRangesFromTheLinkFile_badNumbersGiveZero_linesWithoutSeparatorAreSkipped) {
    TextRun t;
    t.Start();
    t.Open("Works\\alpha.htm");
    const core::TNoteRanges expected = {{0, 4, W("Первая заметка")}, {0, 0, "bad numbers"}, {12, 0, "12only one"}};
    EXPECT_EQ(t.Html()->NoteRanges(), expected);
    t.Open("Works\\gamma.htm");
    EXPECT_TRUE(t.Html()->NoteRanges().empty());
}

// Range 0 runs from position 0 for 4 characters, so position 2 is inside it: hovering there sets
// HoverRange 0 and starts the 1000 ms timer, and the note appears only when it fires. Moving to
// "more", outside every range, hides the note and stops the timer.
TEST(TextWindow, hoverOverANoteRange_showsItsNoteAfterTheTimer_andLeavingHidesIt) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    t.Open("Works\\alpha.htm");
    // The page text must start with "Hello" so that range 0 lies over it.
    ASSERT_EQ(PositionOf(t.V(), QStringLiteral("Hello")), 0);
    EXPECT_EQ(t.Html()->HoverTimer()->interval(), 1000);
    EXPECT_FALSE(t.Html()->HoverTimer()->isActive());

    MoveMouse(t.V(), PointOf(t.V(), 2));
    EXPECT_EQ(t.Html()->HoverRange(), 0);
    EXPECT_TRUE(t.Html()->HoverTimer()->isActive());
    EXPECT_TRUE(t.Html()->ShownNote().isEmpty()) << "nothing before the timer";
    // Waits up to 3000 ms, leaving room over the 1000 ms interval on a slow run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !t.Html()->ShownNote().isEmpty(); }, 3000));
    EXPECT_EQ(t.Html()->ShownNote(), QString::fromUtf8("Первая заметка"));
    EXPECT_FALSE(t.Html()->HoverTimer()->isActive()) << "the timer stops itself";

    MoveMouse(t.V(), PointOf(t.V(), PositionOf(t.V(), QStringLiteral("more"))));
    EXPECT_TRUE(t.Html()->ShownNote().isEmpty());
    EXPECT_FALSE(t.Html()->HoverTimer()->isActive());
}

// Finds the two images by their alt text: "map" is the picture, the other one is the comment mark.
TEST(TextWindow, rightClick_showsTheDelcommentEntryOnlyOnACommentMark) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    t.Open("Works\\comment.htm");
    auto *v = t.V();
    int comment = -1, picture = -1;
    for (QTextBlock b = v->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString alt = it.fragment().charFormat().property(QTextFormat::ImageAltText).toString();
                (alt == QStringLiteral("map") ? picture : comment) = it.fragment().position();
            }
    ASSERT_GE(comment, 0);
    ASSERT_GE(picture, 0);
    // Popup entry 1 is the annotation editor's delete-comment item, which the right-click toggles.
    ui::TMSeSkinItem *entry = t.Html()->PopupItems().at(1);
    ASSERT_EQ(entry, t.Editor()->DeleteCommentItem());

    // Clicks dx pixels right of the cursor before the position: 8 lies inside the 16-pixel comment
    // image and 20 inside the 120-pixel picture.
    auto rightClick = [&](int pos, int dx) {
        QTextCursor c(v->document());
        c.setPosition(pos);
        const QRect r = v->cursorRect(c);
        const QPoint at(r.left() + dx, r.center().y());
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, v->viewport()->mapToGlobal(at));
        QApplication::sendEvent(v->viewport(), &e);
        // Hidden after each event so every right-click starts with the menu closed.
        t.Html()->PopupMenu()->hide();
    };
    // On the comment mark the entry shows and its Data carries the mark's alt text after
    // "delcomment="; anywhere else it hides and Data goes back to "delcomment". The sequence
    // checks both directions twice.
    rightClick(comment, 8);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->Data, "delcomment=" + W("Комментарий$3$"));
    rightClick(picture, 20);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(entry->Data, "delcomment");
    rightClick(comment, 8);
    EXPECT_TRUE(entry->isVisible());
    rightClick(1, 2);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(entry->Data, "delcomment");
}

// Five popup entries come from the layout's lists, each with an icon; empty shortcut slots give
// empty shortcuts.
TEST(TextWindow, popupMenu_entriesCarryCaptionsShortcutsAndImages_andRunTheirCommands) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    t.Open("Works\\long.htm=200");
    const auto &items = t.Html()->PopupItems();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Copy"));
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_TRUE(items[1]->shortcut().isEmpty());
    EXPECT_EQ(items[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    EXPECT_TRUE(items[4]->shortcut().isEmpty());
    for (auto *item : items)
        EXPECT_FALSE(item->icon().isNull());

    // Copy
    t.V()->SetSelStart(0);
    t.V()->SetSelLength(5);
    QApplication::clipboard()->clear();
    items[0]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Абзац"));
    // Favourites: idnf 0, the section, file name with the scroll position, the title.
    items[2]->trigger();
    ASSERT_EQ(t.favourites.size(), 1);
    EXPECT_EQ(t.favourites[0], std::make_tuple(0, 0, std::string("long.htm=200"), std::string("Long text")));
    items[3]->trigger();
    EXPECT_EQ(t.printed, QList<std::string>{t.P("Works\\long.htm")});
    // Anything else goes to the dispatcher without a sender rectangle.
    t.dispatched.clear();
    // "showtree9" is parsed into ShowTree with the number 9.
    items[4]->trigger();
    ASSERT_EQ(t.dispatched.size(), 1);
    EXPECT_EQ(t.dispatched[0].first, (core::TCommandMatch{core::TDispatch::ShowTree, 9}));
    EXPECT_EQ(t.dispatched[0].second, ui::TScreenRect{});
    // The delete entry belongs to the annotation editor.
    items[1]->setVisible(true);
    items[1]->trigger();
    EXPECT_EQ(t.dispatched.size(), 1);
}

TEST(TextWindow, shortcutsPressedInTheViewer_runTheirEntries) {
    TextRun t;
    ui::TFormMain *w = t.Start();
    t.ShowWindow();
    t.Open("Works\\long.htm=50");
    t.V()->setFocus();
    // Ctrl+F opens the search window modally: it is closed as soon as it is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [w] {
        if (w->Search()->isVisible())
            w->Search()->close();
    });
    closer.start(20);
    // Ctrl+D and Ctrl+F2 match popup shortcuts; with Shift added, or F2 alone, nothing matches, so
    // the counts stay at one.
    QTest::keyClick(t.V(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(t.favourites.size(), 1);
    EXPECT_EQ(std::get<2>(t.favourites[0]), "long.htm=50");
    QTest::keyClick(t.V(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(t.printed.size(), 1);
    QTest::keyClick(t.V(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(t.V(), Qt::Key_F2);
    EXPECT_EQ(t.favourites.size(), 1) << "other modifiers are other keys";
    EXPECT_EQ(t.printed.size(), 1);
    t.dispatched.clear();
    QTest::keyClick(t.V(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(t.dispatched.size(), 1);
    EXPECT_EQ(t.dispatched[0].first.Kind, core::TDispatch::ShowFind);
    t.V()->SetSelStart(0);
    t.V()->SetSelLength(5);
    QApplication::clipboard()->clear();
    // Ctrl+Insert copies the five selected characters, the first word of the long page.
    QTest::keyClick(t.V(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Абзац"));
    // Ctrl+A selects the whole long page, far more than 1000 characters.
    QTest::keyClick(t.V(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_GT(t.V()->SelLength(), 1000);
}

// Buttons and size controls are reparented to the main panel at their layout bounds, while their
// own zero-sized panel stays hidden.
TEST(TextWindow, buttonsSitOnTheMainPanel_atTheirBounds_theirPanelStaysHidden) {
    TextRun t;
    auto *w = t.Start();
    t.ShowWindow();
    ui::TTextControl *c = t.Window();
    QWidget *mainPanel = w->MainControl()->MainPanel();
    ASSERT_EQ(c->Buttons().size(), 6);
    ASSERT_EQ(c->SpeedButtons().size(), 2);
    // One control of each kind: first button, second speed button, size edit, spin.
    for (QWidget *b : {static_cast<QWidget *>(c->Buttons()[0]), static_cast<QWidget *>(c->SpeedButtons()[1]),
                       static_cast<QWidget *>(c->SizeEdit()), static_cast<QWidget *>(c->SizeSpin())}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->parentWidget(), mainPanel);
        EXPECT_TRUE(b->isVisible());
    }
    EXPECT_EQ(c->Buttons()[0]->geometry(), QRect(400, 10, 30, 30));
    EXPECT_EQ(c->SpeedButtons()[0]->geometry(), QRect(300, 10, 30, 30));
    EXPECT_EQ(c->SizeEdit()->geometry(), QRect(700, 15, 36, 22));
    EXPECT_EQ(c->SizeSpin()->geometry(), QRect(736, 15, 17, 22));
    EXPECT_FALSE(c->ButtonPanel()->isVisible());
    EXPECT_EQ(c->Buttons()[0]->toolTip(), QStringLiteral("Print"));
    // The glyph file w.png was written at the fixture root; the second button names no glyph and
    // gets no icon.
    EXPECT_FALSE(c->Buttons()[0]->icon().isNull()) << "glyph from wfnglyph=";
    EXPECT_TRUE(c->Buttons()[1]->icon().isNull()) << "no glyph named";
    EXPECT_EQ(c->SizeEdit()->focusPolicy(), Qt::ClickFocus);
}

// Commands the text window handles itself go to its callbacks; others reach the dispatcher with
// the button's rectangle in global coordinates.
TEST(TextWindow, buttonCommands_ownOnesToTheirSeams_othersToTheDispatcherWithTheButtonRectangle) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    t.Open("Works\\long.htm=80");
    ui::TTextControl *c = t.Window();
    t.dispatched.clear();

    QTest::mouseClick(t.Button("deletefromfavorite"), Qt::LeftButton);
    ASSERT_EQ(t.dispatched.size(), 1);
    EXPECT_EQ(t.dispatched[0].first.Kind, core::TDispatch::DeleteFromFavorite);
    QWidget *b = t.Button("deletefromfavorite");
    const QPoint tl = b->parentWidget()->mapToGlobal(b->geometry().topLeft());
    // Top-left mapped to global, with right and bottom 30 further on, the width and height from
    // the layout.
    EXPECT_EQ(t.dispatched[0].second, (ui::TScreenRect{tl.x(), tl.y(), tl.x() + 30, tl.y() + 30}));

    QTest::mouseClick(t.Button("appendtofavorite"), Qt::LeftButton);
    ASSERT_EQ(t.favourites.size(), 1);
    EXPECT_EQ(t.favourites[0], std::make_tuple(0, 0, std::string("long.htm=80"), std::string("Long text")));
    QTest::mouseClick(t.Button("printtext"), Qt::LeftButton);
    EXPECT_EQ(t.printed.size(), 1);
    // A speed button with "previewtext" previews like a button would.
    QTest::mouseClick(c->SpeedButtons()[1], Qt::LeftButton);
    EXPECT_EQ(t.previewed, QList<std::string>{t.P("Works\\long.htm")});
    EXPECT_EQ(t.dispatched.size(), 1) << "none of those reached the dispatcher";

    // The speed button "backtext" reaches the dispatcher, which steps the viewer back: a plain page
    // has nothing to go back to.
    QTest::mouseClick(c->SpeedButtons()[0], Qt::LeftButton);
    ASSERT_EQ(t.dispatched.size(), 2);
    EXPECT_EQ(t.dispatched[1].first.Kind, core::TDispatch::BackText);
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\long.htm"));
    // With a history of one there is nothing to go forward to either, so long.htm stays shown.
    t.w->ExecuteCommand("forwardtext");
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\long.htm"));
    // "printtext" sent to the main window goes to the active text window.
    t.w->ExecuteCommand("PrintText");
    EXPECT_EQ(t.printed.size(), 2);
}

// The size edit keeps only ASCII digits: typing "a-+ 5.x" after "12" leaves "125". Backspace is
// dropped, Delete is not, so Home then Delete removes the '1' and gives "25".
TEST(TextWindow, sizeEdit_takesDigitsOnly) {
    TextRun t;
    t.Start();
    // Alpha is opened so the edit is enabled; on the contents page it is off.
    t.Open("Works\\alpha.htm"); // the size controls are off on a contents page
    auto *edit = t.Window()->SizeEdit();
    ASSERT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    edit->setFocus();
    // Cursor to the end without selecting, so typed keys append rather than replace.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("a-+ 5.x"));
    EXPECT_EQ(edit->text(), QStringLiteral("125"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("125")) << "Backspace is discarded too";
    // Sent as raw text events with an unknown key code, so the filter has to decide by the
    // characters themselves.
    for (const QString &typed : {QString::fromUtf8("ж"), QString::fromUtf8("٣"), QStringLiteral("-")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text(), QStringLiteral("125")) << "Cyrillic letters and other digits are no digits here";
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("25"));
    // Pasted text that is no number becomes the font size in use; an empty text stays.
    edit->setText(QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    edit->setText(QString());
    EXPECT_EQ(edit->text(), QString());
    edit->setText(QStringLiteral(" 20 "));
    EXPECT_EQ(edit->text(), QStringLiteral(" 20 "));
}

// Return commits the typed size, clamped to 8..48: 60 gives 48, 3 gives 8. Options, spin, edit and
// viewer all end up showing the same size.
TEST(TextWindow, sizeEditAndSpin_keepTheFontSizeBetween8And48_andRedrawTheText) {
    TextRun t;
    t.Start();
    t.ShowWindow();
    t.Open("Works\\long.htm");
    auto *edit = t.Window()->SizeEdit();
    auto *spin = t.Window()->SizeSpin();
    auto &o = t.w->Collection().Options;
    // Taken before any change, at the starting size 12, to compare against after the size becomes
    // 30.
    const qreal heightAt12 = t.V()->document()->size().height();

    struct Case {
        QString typed;
        int size;
    };
    for (const Case &c : {Case{QStringLiteral("20"), 20}, Case{QStringLiteral("60"), 48}, Case{QStringLiteral("3"), 8},
                          Case{QStringLiteral("8"), 8}}) {
        SCOPED_TRACE(c.typed.toStdString());
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(o.DefFontSize, c.size);
        EXPECT_EQ(spin->Position(), c.size);
        EXPECT_EQ(edit->text(), QString::number(c.size));
        EXPECT_EQ(t.V()->DefFontSize(), c.size);
    }
    // From 8, up gives 9; down twice gives 8 and then a refused 7, after which the spin is set
    // back to 8. SetPosition(49) is refused the same way, while 30 is accepted.
    spin->findChild<QToolButton *>(QStringLiteral("SpinUp"))->click();
    EXPECT_EQ(o.DefFontSize, 9);
    EXPECT_EQ(edit->text(), QStringLiteral("9"));
    spin->findChild<QToolButton *>(QStringLiteral("SpinDown"))->click();
    spin->findChild<QToolButton *>(QStringLiteral("SpinDown"))->click();
    EXPECT_EQ(o.DefFontSize, 8) << "7 is refused";
    EXPECT_EQ(spin->Position(), 8) << "and the spin button shows the size in use again";
    spin->SetPosition(49);
    EXPECT_EQ(o.DefFontSize, 8);
    EXPECT_EQ(spin->Position(), 8);
    spin->SetPosition(30);
    EXPECT_EQ(o.DefFontSize, 30);
    // At 30 against 12 the text is 2.5 times larger, so the document more than doubles in height;
    // the file is not reloaded.
    EXPECT_GT(t.V()->document()->size().height(), heightAt12 * 2) << "the text is drawn at the new size";
    EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\long.htm"));
}

// The contents page keeps a fixed background, black text and size 12 whatever the options say,
// with colour, comment and size controls disabled. Other texts take the option colours, whose low
// byte is red: 0x203040 shows as QColor(0x40, 0x30, 0x20).
TEST(TextWindow, contentsPage_keepsItsFixedLook_otherTextsFollowTheOptions) {
    TextRun t;
    t.Start();
    auto &o = t.w->Collection().Options;
    o.DefFontColor = 0x203040;
    o.DefBackGround = 0xF0F8FF;
    o.DefFontSize = 20;
    t.Open("Works\\ogl_one.htm");
    ASSERT_EQ(t.V()->CurrentFile(), t.P("Works\\ogl_one.htm"));
    // Writing Options directly notifies nobody, so the settings are applied explicitly before the
    // contents page's look is checked.
    t.Editor()->ApplyViewSettings();
    EXPECT_EQ(t.V()->DefBackground(), QColor(0xB5, 0xAD, 0x75));
    EXPECT_EQ(t.V()->DefFontColor(), QColor(0, 0, 0));
    EXPECT_EQ(t.V()->DefFontSize(), 12);
    for (const char *action : {"setcolortext", "setcolorfon", "insertcomment"})
        EXPECT_FALSE(t.Button(action)->isEnabled()) << action;
    EXPECT_FALSE(t.Window()->SizeEdit()->isEnabled());
    EXPECT_FALSE(t.Window()->SizeSpin()->isEnabled());
    EXPECT_EQ(t.Window()->SizeEdit()->text(), QStringLiteral("20")) << "the size in use, not the page's";

    t.Open("Works\\alpha.htm");
    EXPECT_EQ(t.V()->DefBackground(), QColor(0xFF, 0xF8, 0xF0));
    EXPECT_EQ(t.V()->DefFontColor(), QColor(0x40, 0x30, 0x20));
    EXPECT_EQ(t.V()->DefFontSize(), 20);
    for (const char *action : {"setcolortext", "setcolorfon", "insertcomment"})
        EXPECT_TRUE(t.Button(action)->isEnabled()) << action;
    EXPECT_TRUE(t.Window()->SizeEdit()->isEnabled());
    // A picture takes the options' look but no annotations.
    t.Open("Works\\img\\p.png");
    EXPECT_EQ(t.V()->DefBackground(), QColor(0xFF, 0xF8, 0xF0));
    EXPECT_FALSE(t.Button("setcolortext")->isEnabled());
    EXPECT_EQ(t.V()->LastPictureSize(), QSize(120, 80));
}

// The colour chooser is swapped for a lambda that records its arguments and returns the prepared
// answer; an empty optional stands for a cancelled dialog.
TEST(TextWindow, colourButtons_openTheColourDialog_startingAtTheOption_andRedrawTheText) {
    TextRun t;
    t.Start();
    t.Open("Works\\alpha.htm");
    QList<std::pair<QColor, QString>> asked;
    std::optional<QColor> answer = QColor(10, 20, 30);
    t.Editor()->SetColorChooser([&](const QColor &initial, const QString &title) {
        asked.append({initial, title});
        return answer;
    });
    auto &o = t.w->Collection().Options;
    // Red in the low byte, so the chooser opens at QColor(255, 0, 0); the choice QColor(10, 20,
    // 30) is stored as 10 | 20 << 8 | 30 << 16.
    o.DefFontColor = 0x0000FF; // red

    QTest::mouseClick(t.Button("setcolortext"), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, QColor(255, 0, 0));
    EXPECT_EQ(o.DefFontColor, 10u | 20u << 8 | 30u << 16);
    EXPECT_EQ(t.V()->DefFontColor(), QColor(10, 20, 30));

    answer = QColor(250, 240, 200);
    QTest::mouseClick(t.Button("setcolorfon"), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2);
    // The background option is left at its start value, which the chooser receives as white.
    EXPECT_EQ(asked[1].first, QColor(255, 255, 255));
    EXPECT_EQ(o.DefBackGround, 250u | 240u << 8 | 200u << 16);
    EXPECT_EQ(t.V()->DefBackground(), QColor(250, 240, 200));

    answer.reset(); // cancelled
    QTest::mouseClick(t.Button("setcolortext"), Qt::LeftButton);
    EXPECT_EQ(o.DefFontColor, 10u | 20u << 8 | 30u << 16);
    // Leaving the dialog alone on a contents page: the button is off there.
    t.Open("Works\\ogl_one.htm");
    QTest::mouseClick(t.Button("setcolortext"), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 3);
}

// Each case builds a fresh run, so the size set before the restore, including one already at 12,
// is the only difference between them.
TEST(TextWindow, restoreTextDefaultsOfTheOptions_reachesTheTextWindows) {
    struct Case {
        const char *name;
        int sizeBefore;
    };
    for (const Case &c : {Case{"larger size", 30}, Case{"spin standing at 13", 13}, Case{"size 12 already", 12}}) {
        SCOPED_TRACE(c.name);
        TextRun t;
        t.Start();
        t.Open("Works\\alpha.htm");
        auto &o = t.w->Collection().Options;
        t.Editor()->SetSpinPosition(c.sizeBefore);
        o.DefFontColor = 0x00FF00;
        o.DefBackGround = 0x000080;
        t.Editor()->ApplyViewSettings();
        ASSERT_EQ(t.V()->DefFontSize(), c.sizeBefore);

        // Restoring resets size 12, black text and white background (0xFFFFFF), and the spin, edit
        // and viewer all follow.
        t.w->Options()->SBtnRestoreTextClick();
        EXPECT_EQ(o.DefFontSize, 12);
        EXPECT_EQ(o.DefFontColor, 0u);
        EXPECT_EQ(o.DefBackGround, 0xFFFFFFu);
        EXPECT_EQ(t.Window()->SizeSpin()->Position(), 12);
        EXPECT_EQ(t.Window()->SizeEdit()->text(), QStringLiteral("12"));
        EXPECT_EQ(t.V()->DefFontSize(), 12);
        EXPECT_EQ(t.V()->DefFontColor(), QColor(0, 0, 0));
        EXPECT_EQ(t.V()->DefBackground(), QColor(255, 255, 255));
    }
}

// A size change made in the text window is announced to option observers as a TextView change, and
// a TextView change announced by anyone redraws the text and updates the size controls.
TEST(TextWindow, viewSettingsChangedInTheText_areToldToTheOptionObservers_andAChangeToldThereRedrawsTheText) {
    TextRun t;
    t.Start();
    t.Open("Works\\alpha.htm");
    struct Heard : core::TOptionsObserver {
        std::vector<int> sizes;
        void OptionsChanged(const core::TGeneralOptions &o, core::TOptionsPart part) override {
            if (part == core::TOptionsPart::TextView)
                sizes.push_back(o.DefFontSize);
        }
    } heard;
    // Registers the local observer with the main window's observer list for the rest of the test.
    const core::TObservation<core::TOptionsObserver> place(t.w->OptionsObservers(), &heard);

    t.Editor()->SetSpinPosition(20);
    EXPECT_EQ(heard.sizes, std::vector<int>{20});
    EXPECT_EQ(t.V()->DefFontSize(), 20);

    // Another writer of the options (the options dialog, say) tells the list; the text follows.
    auto &o = t.w->Collection().Options;
    o.DefFontSize = 16;
    // Low byte red: 0x000080 shows as QColor(128, 0, 0).
    o.DefBackGround = 0x000080; // dark red
    t.w->OptionsObservers().Notify(
        [&](core::TOptionsObserver &obs) { obs.OptionsChanged(o, core::TOptionsPart::TextView); });
    EXPECT_EQ(t.V()->DefFontSize(), 16);
    EXPECT_EQ(t.V()->DefBackground(), QColor(128, 0, 0));
    EXPECT_EQ(t.Window()->SizeSpin()->Position(), 16);
    EXPECT_EQ(t.Window()->SizeEdit()->text(), QStringLiteral("16"));

    // Start options redraw nothing.
    o.DefFontSize = 30;
    t.w->OptionsObservers().Notify(
        [&](core::TOptionsObserver &obs) { obs.OptionsChanged(o, core::TOptionsPart::Start); });
    EXPECT_EQ(t.V()->DefFontSize(), 16);
}

// Three independent runs. With StartLastWin the stored text is opened at start and, at exit, the
// last text is stored as its bare file name without the scroll part. A stored text that no longer
// exists is passed over silently in favour of the first entry. Without StartLastWin the first
// entry is shown and the stored value is left untouched at exit.
TEST(TextWindow, lastText_reopenedAtStart_andStoredAtExit_onlyWithStartLastWin) {
    {
        TextRun t;
        t.r.store->WriteBool("StartLastWin", true);
        t.r.store->WriteString("TextVisited", "gamma.htm");
        t.Start();
        EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\gamma.htm"));
        EXPECT_EQ(t.List()->FocusedCaption(), "Gamma text");
        t.Open("Works\\long.htm=40");
        t.w->FormDestroy();
        EXPECT_EQ(t.r.store->ReadString("TextVisited"), std::optional<std::string>("long.htm"));
    }
    {
        TextRun t;
        t.r.store->WriteBool("StartLastWin", true);
        t.r.store->WriteString("TextVisited", "nowhere.htm");
        t.Start();
        EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\ogl_one.htm")) << "a lost last text is passed over";
        EXPECT_TRUE(ShownMessages().isEmpty());
    }
    {
        TextRun t;
        t.r.store->WriteString("TextVisited", "gamma.htm");
        t.Start();
        EXPECT_EQ(t.V()->CurrentFile(), t.P("Works\\ogl_one.htm"));
        t.Open("Works\\long.htm");
        t.w->FormDestroy();
        EXPECT_EQ(t.r.store->ReadString("TextVisited"), std::optional<std::string>("gamma.htm"));
    }
}

// With an application style sheet set, the viewport must still paint the page background; the
// style sheet is cleared at the end so later tests in the process run without it.
TEST(TextWindow, documentBackground_isPaintedUnderAnApplicationStyleSheet) {
    // The reader runs with a style sheet; a polished viewport must still take the page colours.
    TestApp().setStyleSheet(QStringLiteral("QToolTip { padding: 3px; }"));
    TextRun t;
    t.r.store->WriteInteger("DefBackGround", 0xE0F0FF);
    t.Start();
    t.ShowWindow();
    // Samples 8 pixels in from the bottom-right corner of the grabbed viewport, below the short
    // page text, so the colour is the background.
    auto pixel = [&] {
        const QImage image = t.V()->viewport()->grab().toImage();
        return image.pixelColor(image.width() - 8, image.height() - 8);
    };
    // The contents page shows its fixed colour; alpha.htm shows the stored 0xE0F0FF as
    // QColor(0xFF, 0xF0, 0xE0), and going back to the contents page restores the fixed colour.
    EXPECT_EQ(pixel(), QColor(0xB5, 0xAD, 0x75));
    t.Open("Works\\alpha.htm");
    EXPECT_EQ(pixel(), QColor(0xFF, 0xF0, 0xE0));
    t.Open("Works\\ogl_one.htm");
    EXPECT_EQ(pixel(), QColor(0xB5, 0xAD, 0x75));
    // EXPECT is used above rather than ASSERT, so this reset runs even when a colour check fails.
    qApp->setStyleSheet(QString());
}
