// Find in the shown text, the source position of displayed characters, and what lies under the
// mouse.
#include "../core/viewer_tricky_html.h"
#include "html_viewer_fixture.h"

#include "core/viewer/find_rule.h"
#include "core/viewer/html_source.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>

#include <map>

using viewertest::PictureBytes;
using viewertest::ViewerFixture;
using viewertest::W;

namespace {

// Wraps Windows-1251 text in one paragraph. Windows-1251 has one byte per letter, so the size of a
// W string equals the number of displayed characters it makes, and the tests use that size as a
// selection length.
std::string Para(const char *utf8) {
    return "<p>" + W(utf8) + "</p>";
}

} // namespace

// Each case loads one paragraph, starts the search at position 0 and checks only the first hit. A
// hit selects exactly the searched text and leaves the caret at its end, and a miss leaves the
// caret at 0. Example: in "перемир мир" the "мир" at 4 is preceded by the letter "р", so the first
// whole-word hit is at 8, after "перемир" and a blank.
TEST_F(ViewerFixture, Find_wholeWordAndCase_followTheLetterRule) {
    OpenFixture();
    struct Case {
        const char *name;
        const char *text;
        const char *what;
        bool wholeWord;
        bool matchCase;
        int expected; // document position of the first hit, -1 for none
    };
    // In "Ёмир мирё мир" both Ё and ё count as letters, so the first two "мир" are rejected and
    // the hit is at 10. In "1мир2" and "їмир" the neighbours do not count as letters, so the hit
    // at 1 is a whole word.
    const Case cases[] = {
        {"Cyrillic letter before", "перемир мир", "мир", true, false, 8},
        {"Cyrillic letter after", "мира мир", "мир", true, false, 5},
        {"Ё before and ё after are letters", "Ёмир мирё мир", "мир", true, false, 10},
        {"Latin letter before", "xмир мир", "мир", true, false, 5},
        {"digits are not letters", "1мир2", "мир", true, false, 1},
        {"punctuation around", "«мир»", "мир", true, false, 1},
        {"a Ukrainian letter is no letter here", "їмир", "мир", true, false, 1},
        {"Latin whole word", "words word", "word", true, false, 6},
        {"without whole word a part is a hit", "перемир", "мир", false, false, 4},
        {"letter case ignored", "Мир МИР", "мИр", true, false, 0},
        {"letter case matched", "Мир МИР мир", "мир", true, true, 8},
        {"Ё folds with ё", "ёлка", "ЁЛКА", true, false, 0},
        {"Ё kept apart with match case", "ёлка", "ЁЛКА", true, true, -1},
        {"Latin case matched", "Word word", "word", false, true, 5},
        {"no hit", "мир", "война", false, false, -1},
        {"hit at the very end", "конец", "нец", false, false, 2},
    };
    // SCOPED_TRACE puts the case name on every failure inside the loop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        V().LoadFromString(Para(c.text));
        V().SetSelStart(0);
        const bool found = V().Find(W(c.what), c.wholeWord, c.matchCase);
        // The return value must agree with whether a hit is expected, and this is checked for
        // misses too.
        EXPECT_EQ(found, c.expected >= 0);
        if (c.expected >= 0) {
            EXPECT_EQ(V().SelStart(), c.expected);
            EXPECT_EQ(V().SelLength(), static_cast<int>(W(c.what).size()));
            EXPECT_EQ(V().CaretPos(), c.expected + static_cast<int>(W(c.what).size()));
        } else {
            EXPECT_EQ(V().CaretPos(), 0);
        }
    }
}

// The expected positions are taken from DisplayedText itself, so only the whole-word rule is under
// test. The first "мир" follows a paragraph end, the second a line break, and the third a table
// cell boundary. None of them joins the "пере" or "а" before it, and the "ы" after a break does
// not join either. The text must hold exactly three, and Find must report all three in order.
TEST_F(ViewerFixture, Find_lettersInOtherBlocksOrAfterABreak_areNotAdjacent) {
    OpenFixture();
    V().LoadFromString(W("<p>пере</p><p>мир</p><p>пере<br>мир<br>ы</p><table><tr><td>а</td><td>мир</td></tr></table>"));
    const std::u16string &text = V().Document()->DisplayedText();
    std::vector<int> hits;
    V().SetSelStart(0);
    // Each Find continues from the caret left by the previous hit, so the loop stops at the first
    // miss.
    while (V().Find(W("мир"), true, false))
        hits.push_back(V().SelStart());
    const std::u16string word = u"мир";
    std::vector<int> expected;
    for (size_t at = text.find(word); at != std::u16string::npos; at = text.find(word, at + 1))
        expected.push_back(static_cast<int>(at));
    EXPECT_EQ(expected.size(), 3u);
    EXPECT_EQ(hits, expected);
}

TEST_F(ViewerFixture, Find_aLetterOnThePreviousDisplayedLine_doesNotCount) {
    OpenFixture();
    // One long word that the narrow view must break inside.
    std::string word;
    // Forty copies of a ten-letter word give 400 letters with no blank. That is far wider than a
    // 220-pixel view, so wrapping must break inside the word.
    for (int i = 0; i < 40; ++i)
        word += W("абвгдежзик");
    V().resize(220, 400);
    V().LoadFromString("<p>" + word + " x</p>");
    V().EnsureLayout();
    const QTextBlock block = V().document()->begin();
    ASSERT_GT(block.layout()->lineCount(), 2);
    const QTextLine second = block.layout()->lineAt(1);
    // The line's textStart is relative to its block, so the block's position is added to get a
    // document position.
    const int lineStart = block.position() + second.textStart();
    const int wordEnd = block.position() + static_cast<int>(word.size());
    // The tail is the word's letters from the second line's start to the word's end. A blank
    // follows it, so only the letter before its start decides whether it counts as a whole word.
    const std::string tail = word.substr(static_cast<size_t>(lineStart - block.position()));

    V().SetSelStart(0);
    ASSERT_TRUE(V().Find(tail, true, false));
    EXPECT_EQ(V().SelStart(), lineStart);
    // The hit runs through every following wrapped line and ends where the word ends.
    EXPECT_EQ(V().CaretPos(), wordEnd);

    // The same text without the break: the letter before it counts, so no whole word is found.
    V().setLineWrapMode(QTextEdit::NoWrap);
    V().LoadFromString("<p>" + word + " x</p>");
    V().EnsureLayout();
    // Guards that the paragraph really is one line now; otherwise the negative result below would
    // prove nothing.
    ASSERT_EQ(V().document()->begin().layout()->lineCount(), 1);
    V().SetSelStart(0);
    EXPECT_FALSE(V().Find(tail, true, false));
}

// The comment mark is one picture character. Positions are э0 to й5, blank 6, п7, the mark at 8,
// then е9 to а15, so the word ends at 16.
TEST_F(ViewerFixture, Find_aCommentMarkInsideAWord_doesNotPartIt_andTheHitSelectsItToo) {
    OpenFixture();
    const std::string mark = W("<img alt=\"Комментарий$2$\" src=\"comment.gif\"/ >");
    V().LoadFromString(W("<p>эпохой п") + mark + W("ерелома, т<img src=\"x.gif\">ут</p>"));
    // э0 п1 е2 х3 о4 й5 blank6 п7 mark8 е9 ... а15
    ASSERT_EQ(V().Document()->DisplayedText()[8], u'\uFFFC');
    for (const char *what : {"перелома", "эпохой перелома"}) {
        SCOPED_TRACE(what);
        V().SetSelStart(0);
        ASSERT_TRUE(V().Find(W(what), true, false));
        // "перелома" starts at 7 and "эпохой перелома" starts at 0. Both selections end at 16, and
        // each is one longer than its letters because the mark is inside it.
        EXPECT_EQ(V().SelStart() + V().SelLength(), 16);
        EXPECT_EQ(V().CaretPos(), 16);
        EXPECT_EQ(V().SelLength(), static_cast<int>(W(what).size()) + 1) << "the mark is selected with the hit";
    }
    V().SetSelStart(0);
    // The search starts at е9, but the mark before it links it to п7, so it is not a whole word.
    EXPECT_FALSE(V().Find(W("ерелома"), true, false)) << "no whole word: the mark joins it to its first letter";
    V().SetSelStart(0);
    // The x.gif picture sits between "т" and "ут", so even a search that is not for a whole word
    // finds nothing there.
    EXPECT_FALSE(V().Find(W("тут"), false, false)) << "another picture parts a word as before";
    // WordEnd from the mark (8) or from inside the word (12) reaches 16, past the mark. From п7,
    // just before the mark, it returns 7 unchanged.
    EXPECT_EQ(V().WordEnd(8), 16);
    EXPECT_EQ(V().WordEnd(12), 16);
    EXPECT_EQ(V().WordEnd(7), 7);
}

// Positions in "мир, мир и Мир" are 0, 5 and 11, and the text ends at 14. Case is ignored, so
// "Мир" is the third hit.
TEST_F(ViewerFixture, Find_continuesFromTheCaret_andLeavesItOnAMiss) {
    OpenFixture();
    V().LoadFromString(Para("мир, мир и Мир"));
    V().SetSelStart(0);
    std::vector<int> starts;
    while (V().Find(W("мир"), true, false))
        starts.push_back(V().SelStart());
    EXPECT_EQ(starts, (std::vector<int>{0, 5, 11}));
    // The failing fourth Find leaves the last hit's caret and its selection of 3 in place.
    EXPECT_EQ(V().CaretPos(), 14);
    EXPECT_EQ(V().SelLength(), 3);

    // Starting at 1, inside the first word, skips it, so the next hit is the one at 5.
    V().SetSelStart(1);
    ASSERT_TRUE(V().Find(W("мир"), true, false));
    EXPECT_EQ(V().SelStart(), 5);
    // A zero length collapses the selection onto the caret at the hit's end, 8. A new length of 2
    // is then measured forward from there.
    V().SetSelLength(0);
    EXPECT_EQ(V().SelLength(), 0);
    EXPECT_EQ(V().CaretPos(), 8);
    V().SetSelLength(2);
    EXPECT_EQ(V().SelStart(), 8);
    EXPECT_EQ(V().SelLength(), 2);
}

// The view holds 200 paragraphs. "верх" in paragraph 3 is visible at scroll position 0, so finding
// it must not scroll. "низ" in paragraph 150 is below the view, so finding it must bring its
// centre to the view's middle within 2 pixels.
TEST_F(ViewerFixture, Find_scrollsAHitOutsideTheViewIntoTheMiddle_andLeavesAVisibleOneAlone) {
    OpenFixture();
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += "<p>" + W(i == 3 ? "верх" : i == 150 ? "низ" : "строка") + "</p>";
    V().LoadFromString(body);
    const int height = V().viewport()->height();

    V().SetSelStart(0);
    ASSERT_TRUE(V().Find(W("верх"), true, false));
    EXPECT_EQ(V().VScrollPos(), 0);

    ASSERT_TRUE(V().Find(W("низ"), true, false));
    QTextCursor hit(V().document());
    hit.setPosition(V().SelStart());
    const QRect r = V().cursorRect(hit);
    EXPECT_NEAR(r.center().y(), height / 2, 2);

    // The hit's top placed by scrolling: 40 pixels above the bottom stays, 10 pixels above it moves
    // to the middle, above the view moves to the middle.
    struct Case {
        const char *name;
        int topFromBottom; // where the hit's top is put, in pixels above the view's bottom
        bool scrolls;
    };
    const Case cases[] = {{"visible, above the bottom zone", 40, false},
                          {"inside the bottom zone", 10, true},
                          {"below the view", -30, true},
                          {"above the view", height + 30, true}};
    // Each case resets the scroll, scrolls so the hit's top sits topFromBottom pixels above the
    // bottom, and checks that it does. It then puts the caret just before the hit and searches
    // again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        V().SetSelStart(0);
        V().SetVScrollPos(0);
        QTextCursor target(V().document());
        // A plain-text index serves as a document position here, because each paragraph break
        // counts as one character in both.
        target.setPosition(static_cast<int>(V().toPlainText().indexOf(QString::fromUtf8("низ"))));
        const int top = V().cursorRect(target).top();
        // Scrolling down by top minus the wanted offset moves the target's top to exactly that
        // offset. For example, with topFromBottom 40 the top lands 40 pixels above the bottom
        // edge.
        V().SetVScrollPos(top - (height - c.topFromBottom));
        ASSERT_EQ(V().cursorRect(target).top(), height - c.topFromBottom);
        const int before = V().VScrollPos();
        // Starting one character before the hit makes the next Find land on this same "низ".
        V().SetSelStart(target.position() - 1);
        ASSERT_EQ(V().VScrollPos(), before); // moving the caret scrolls nothing
        ASSERT_TRUE(V().Find(W("низ"), true, false));
        if (c.scrolls)
            EXPECT_NEAR(V().cursorRect(target).center().y(), height / 2, 2);
        else
            EXPECT_EQ(V().VScrollPos(), before);
    }
}

// On each tricky page, every displayed letter or digit must map to the source byte offset where
// ExtractTextRuns places the same character. Mapped offsets must rise strictly, and each picture
// character must map to the start of an "<img" tag in any letter case.
TEST_F(ViewerFixture, SourcePos_onTrickyPages_mapsEveryDisplayedLetterToThatLetterInTheSource) {
    OpenFixture();
    for (const auto &page : viewertest::kTrickyPages) {
        SCOPED_TRACE(page.Name);
        const std::string html = W(page.Html);
        V().LoadFromString(html);
        const std::u16string &shown = V().Document()->DisplayedText();
        // The two lengths must match, so an index into DisplayedText is also a position in the
        // QTextDocument.
        ASSERT_EQ(shown.size(), static_cast<size_t>(V().document()->characterCount()));
        // The map is keyed by source offset and holds the decoded character, which also covers
        // letters written as entities.
        std::map<int, char32_t> sourceChars;
        for (const core::TSourceChar &c : core::ExtractTextRuns(html, core::THtmlCharset::Cp1251))
            sourceChars[c.Pos] = c.Char;
        int letters = 0;
        int previous = -1;
        for (size_t p = 0; p < shown.size(); ++p) {
            const char16_t ch = shown[p];
            const int sp = V().SourcePos(static_cast<int>(p));
            // SourcePos returns -1 when a position has no source offset; only positions that do
            // map are checked for order.
            if (sp >= 0) {
                EXPECT_GT(sp, previous) << "position " << p;
                previous = sp;
            }
            if (ch == 0xFFFC) {
                ASSERT_GE(sp, 0) << "picture at " << p;
                EXPECT_EQ(core::Cp1251LowerCase(html.substr(static_cast<size_t>(sp), 4)), "<img");
                continue;
            }
            // Blanks, punctuation and other non-letters are skipped, and their mapping is not
            // checked.
            if (!core::IsFindLetter(ch) && !(ch >= '0' && ch <= '9'))
                continue;
            ++letters;
            ASSERT_GE(sp, 0) << "letter at " << p;
            EXPECT_EQ(sourceChars[sp], static_cast<char32_t>(ch)) << "letter at " << p;
            // When the source byte is not '&', the letter is written literally, and its single
            // Windows-1251 byte must decode to it. Entities are checked only through sourceChars.
            if (html[static_cast<size_t>(sp)] != '&') {
                EXPECT_EQ(core::Cp1251ToUnicode(static_cast<unsigned char>(html[static_cast<size_t>(sp)])),
                          static_cast<char32_t>(ch));
            }
        }
        // Guards against a page whose letters were all skipped, which would make the checks above
        // vacuous.
        EXPECT_GT(letters, 3);
        // Positions just outside the text on either side give -1.
        EXPECT_EQ(V().SourcePos(-1), -1);
        EXPECT_EQ(V().SourcePos(static_cast<int>(shown.size())), -1);
    }
}

// For a page read from the archive, offsets point into the member's raw bytes. The title is not
// displayed, so displayed position 0 is the heading's first letter, just after "<h1>". Position
// shown + 6 is the no-break space after the six letters of "Первый", and it maps to the first byte
// of "&nbsp;".
TEST_F(ViewerFixture, SourcePos_ofAPageFromTheArchive_pointsIntoItsBytes) {
    const std::string page = "<html><head><title>" + W("Заглавие") + "</title></head><body><h1>" + W("Заглавие") +
                             "</h1><p>" + W("Первый&nbsp;абзац") + "</p></body></html>";
    Add("Works\\t.htm", page);
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\t.htm")));
    const int shown = V().toPlainText().indexOf(QString::fromUtf8("Первый"));
    ASSERT_GE(shown, 0);
    EXPECT_EQ(V().SourcePos(shown), static_cast<int>(page.find(W("Первый"))));
    EXPECT_EQ(V().SourcePos(0), static_cast<int>(page.find("<h1>") + 4));
    EXPECT_EQ(V().SourcePos(shown + 6), static_cast<int>(page.find("&nbsp;")));
}

// For each tested position of "абв где", the point halfway between the caret rectangles of pos and
// pos + 1, at the line's middle height, lies over character pos.
TEST_F(ViewerFixture, CharPosAt_givesTheCharacterUnderThePoint_orMinusOneBesideTheText) {
    OpenFixture();
    V().LoadFromString(Para("абв где"));
    for (int pos : {0, 1, 4, 6}) {
        SCOPED_TRACE(pos);
        QTextCursor a(V().document());
        a.setPosition(pos);
        QTextCursor b(V().document());
        b.setPosition(pos + 1);
        const QRect ra = V().cursorRect(a);
        const QRect rb = V().cursorRect(b);
        const QPoint middle((ra.left() + rb.left()) / 2, ra.center().y());
        EXPECT_EQ(V().CharPosAt(middle), pos);
    }
    // The text is one short line, so a point near the right edge at its height, or near the bottom
    // of the view, lies beside the text.
    EXPECT_EQ(V().CharPosAt(QPoint(V().viewport()->width() - 5, 8)), -1);
    EXPECT_EQ(V().CharPosAt(QPoint(30, V().viewport()->height() - 5)), -1);
}

// RightClicked carries the picture's src as its second argument and its alt text as its third.
// "слово" fills positions 0 to 4, so the picture is at 5, and 8 pixels right of its caret
// rectangle falls inside the 16-pixel picture.
TEST_F(ViewerFixture, RightClick_reportsThePictureUnderTheMouseWithItsAltText) {
    Add("Works\\a.htm",
        "<p>" + W("слово") + "<img src=\"comment.png\" alt=\"" + W("Комментарий$3$") + "\"> " + W("дальше") + "</p>");
    Add("Works\\comment.png", PictureBytes(16, 16, "PNG"));
    OpenFixture();
    ASSERT_TRUE(V().LoadFile(P("Works\\a.htm")));
    QSignalSpy clicks(&V(), &platform::THtmlViewer::RightClicked);

    QTextCursor at(V().document());
    at.setPosition(5);
    const QRect pictureLeft = V().cursorRect(at);
    const QPoint onPicture(pictureLeft.left() + 8, pictureLeft.center().y());
    QContextMenuEvent onImage(QContextMenuEvent::Mouse, onPicture, V().viewport()->mapToGlobal(onPicture));
    QApplication::sendEvent(V().viewport(), &onImage);
    // Position 1 is inside "слово", so this click reports empty src and alt.
    at.setPosition(1);
    const QPoint onText(V().cursorRect(at).left() + 2, V().cursorRect(at).center().y());
    QContextMenuEvent onWord(QContextMenuEvent::Mouse, onText, V().viewport()->mapToGlobal(onText));
    QApplication::sendEvent(V().viewport(), &onWord);

    // Each context-menu event must produce exactly one signal, in the order sent.
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(1).toString(), QStringLiteral("comment.png"));
    EXPECT_EQ(clicks.at(0).at(2).toString(), QString::fromUtf8("Комментарий$3$"));
    EXPECT_TRUE(clicks.at(1).at(1).toString().isEmpty());
    EXPECT_TRUE(clicks.at(1).at(2).toString().isEmpty());
}

TEST_F(ViewerFixture, CopySelection_putsTheSelectedTextOnTheClipboard) {
    OpenFixture();
    V().LoadFromString(Para("копировать это"));
    // "копировать" has ten letters and a blank follows at 10, so 11 to 13 is "это".
    V().SetSelStart(11);
    V().SetSelLength(3);
    V().CopySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("это"));
}
