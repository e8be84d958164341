// The windows of the comments: the comment window with its buttons, keys and cursors, the progress
// window, and the list of every comment of the collection.
#include "comments_fixture.h"

#include "core/common/message_sink.h"

#include "platform/cursor_list.h"

#include "ui/annotations/form_comments.h"
#include "ui/annotations/progr.h"
#include "ui/main/main_control.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

using commentfx::CommentRun;
using commentfx::W;

namespace {

// Appends v low byte first: 0x01020304 adds the bytes 04 03 02 01.
void Put32(std::string &s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A RIFF chunk: the id, the data size, then the data. The size counts only the data. Odd-sized
// data gets one zero byte after it, so 5 bytes of data make 4 + 4 + 5 + 1 = 14 bytes.
std::string Chunk(const std::string &id, const std::string &data) {
    std::string s = id;
    Put32(s, static_cast<uint32_t>(data.size()));
    return s + data + (data.size() % 2 ? std::string(1, '\0') : std::string());
}

// A real cursor file: an icon of one colour turned into a cursor with its hot spot.
std::string CurFile(QColor color, int hotX, int hotY) {
    // A one-colour 16×16 image in ICO format, made by the fixture.
    std::string ico = commentfx::PictureBytes(16, 16, "ICO", color);
    // In the ICO header a type of 2 marks the file as a cursor rather than an icon.
    ico[2] = 2;
    // The hot spot is stored in the first directory entry, x at bytes 10–11 and y at bytes 12–13,
    // low byte first. Each high byte is cleared, so values above 255 would not survive.
    ico[10] = static_cast<char>(hotX);
    ico[11] = 0;
    ico[12] = static_cast<char>(hotY);
    ico[13] = 0;
    return ico;
}

// An animated cursor of two frames; the first is the one shown.
std::string Ani(const std::string &first, const std::string &second) {
    std::string anih;
    for (uint32_t v : {36u, 2u, 2u, 0u, 0u, 0u, 0u, 10u, 1u})
        Put32(anih, v);
    // The body is "ACON", then an "anih" chunk, then a "LIST" chunk of type "fram" holding the two
    // "icon" chunks, first frame first.
    const std::string body =
        "ACON" + Chunk("anih", anih) + Chunk("LIST", "fram" + Chunk("icon", first) + Chunk("icon", second));
    std::string s = "RIFF";
    // The RIFF size counts the body only, not the "RIFF" tag or the size field itself.
    Put32(s, static_cast<uint32_t>(body.size()));
    return s + body;
}

// Runs f once the modal window is up (the next turn of its event loop).
void WhenShown(ui::TMSForm *form, std::function<void()> f) {
    // Edit runs its own modal loop and does not return until the window closes, so f has to be
    // queued before Edit is called. The form is the timer's context, so the call is dropped if the
    // form is destroyed first. If the window never becomes visible within qWaitFor's timeout, f
    // does not run and the test stays waiting in Edit.
    QTimer::singleShot(0, form, [form, f] {
        if (QTest::qWaitFor([form] { return form->isVisible(); }))
            f();
    });
}

// Applies W to each UTF-8 literal, in order, to build comment lines as Edit takes and returns
// them.
std::vector<std::string> WL(std::initializer_list<const char *> utf8) {
    std::vector<std::string> out;
    for (const char *s : utf8)
        out.push_back(W(s));
    return out;
}

} // namespace

TEST(CommentForm, madeHiddenAtStart_placedAndSizedAsItsControls_andFollowsTheMainWindow) {
    CommentRun t;
    // Only the accept glyph is given; the decline glyph file is not provided.
    t.Start({{"Cursors\\accept_win.bmp", commentfx::PictureBytes(20, 20, "BMP")}});
    ui::TCommentForm *c = t.w->CommentForm();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Комментарий"));
    EXPECT_EQ(c->size(), QSize(230, 96));
    EXPECT_EQ(c->pos(), QPoint(100, 100));
    // The memo fills the left part of the window, and the two buttons stand one above the other,
    // 10 pixels apart, in the strip to its right.
    EXPECT_EQ(c->Memo()->geometry(), QRect(2, 2, 198, 89));
    EXPECT_EQ(c->AcceptButton()->geometry(), QRect(201, 10, 25, 25));
    EXPECT_EQ(c->DeclineButton()->geometry(), QRect(201, 45, 25, 25));
    EXPECT_FALSE(c->AcceptButton()->icon().isNull());
    EXPECT_TRUE(c->DeclineButton()->icon().isNull()) << "a missing glyph leaves the button without picture";
    EXPECT_EQ(c->Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(c->windowFlags() & Qt::Tool);

    c->show();
    const QPoint at = c->pos();
    // The window is moved 7 pixels right and 5 down from its last known place; an open comment
    // window must shift by the same amount.
    t.w->WindowMoved(t.w->LastKnownPos() + QPoint(7, 5));
    EXPECT_EQ(c->pos(), at + QPoint(7, 5)) << "an attached window";
    c->hide();
}

TEST(CommentForm, linesComeBackOnAccept_escDeclineAndCloseCancel_evenWithoutGlyphs) {
    CommentRun t;
    t.Start();
    ui::TCommentForm *c = t.w->CommentForm();

    WhenShown(c, [c] {
        // Lines are joined with "\n", and the empty middle line is kept as an empty line.
        EXPECT_EQ(c->Memo()->toPlainText(), QStringLiteral("было\n\nвторая"));
        c->Memo()->selectAll();
        commentfx::Type(c->Memo(), QStringLiteral("стало"));
        QTest::keyClick(c->Memo(), Qt::Key_Return);
        commentfx::Type(c->Memo(), QStringLiteral("ещё «строка»"));
        QTest::keyClick(c->Memo(), Qt::Key_Return);
        c->AcceptButton()->click();
    });
    // The memo ends with a line break after the second line, yet only two lines come back: a final
    // break starts no new line.
    EXPECT_EQ(c->Edit(WL({"было", "", "вторая"})), WL({"стало", "ещё «строка»"}))
        << "each line is one line; a last line break starts none";
    EXPECT_FALSE(c->isVisible());

    WhenShown(c, [c] {
        commentfx::Type(c->Memo(), QStringLiteral("не нужно"));
        QTest::keyClick(c->Memo(), Qt::Key_Escape);
    });
    // Esc, decline and closing the window all make Edit return an empty optional, whatever was
    // typed.
    EXPECT_FALSE(c->Edit({}));
    WhenShown(c, [c] { c->DeclineButton()->click(); });
    EXPECT_FALSE(c->Edit(WL({"x"})));
    WhenShown(c, [c] { c->close(); });
    EXPECT_FALSE(c->Edit(WL({"x"})));
    WhenShown(c, [c] {
        c->Memo()->clear();
        c->AcceptButton()->click();
    });
    // Accepting an empty memo returns a present but empty list, which differs from a cancel.
    EXPECT_EQ(c->Edit(WL({"x"})), std::vector<std::string>{}) << "an empty memo has no lines";
}

TEST(CommentForm, charactersTheCommentFileCannotHold_areNamed_andTheWindowStaysOpen) {
    CommentRun t;
    t.Start();
    ui::TCommentForm *c = t.w->CommentForm();
    ShownMessages().clear();
    WhenShown(c, [c] {
        // Ё and € have places in the comment file's single-byte code page; the two CJK characters
        // and the emoji do not.
        c->Memo()->setPlainText(QStringLiteral("Ёлка € и 漢字 и 😀"));
        c->AcceptButton()->click();
        EXPECT_TRUE(c->isVisible());
        ASSERT_EQ(ShownMessages().size(), 1);
        // The message names only the characters that cannot be stored, in order and without
        // separators, and the window stays open so the text can be corrected.
        EXPECT_TRUE(ShownMessages()[0].contains(QStringLiteral("漢字😀")));
        EXPECT_FALSE(ShownMessages()[0].contains(QStringLiteral("€")));
        c->Memo()->setPlainText(QStringLiteral("Ёлка € и"));
        c->AcceptButton()->click();
    });
    EXPECT_EQ(c->Edit({}), WL({"Ёлка € и"}));
}

TEST(CommentForm, pasteOfAnEmptyClipboard_doesNothing_andThePastedTextStillComesIn) {
    CommentRun t;
    t.Start();
    ui::TCommentForm *c = t.w->CommentForm();
    // The field of every plain text of the reader: a clipboard without formats brings nothing.
    ASSERT_TRUE(qobject_cast<ui::TPlainTextEdit *>(c->Memo()));
    QMimeData nothing;
    // Both an empty mime object and a null one give an empty text, so pasting them inserts
    // nothing.
    EXPECT_TRUE(ui::TPlainTextEdit::PastedText(&nothing).isEmpty());
    EXPECT_TRUE(ui::TPlainTextEdit::PastedText(nullptr).isEmpty());
    struct Case {
        const char *name;
        QKeyCombination keys;
        // An empty string here means the clipboard is cleared, not set to an empty text.
        QString clipboard; // empty: the clipboard holds nothing at all
        QString expected;
    };
    const Case cases[] = {
        {"Ctrl+V, nothing on the clipboard", Qt::ControlModifier | Qt::Key_V, QString(), QStringLiteral("начало")},
        {"Shift+Insert, nothing on the clipboard", Qt::ShiftModifier | Qt::Key_Insert, QString(),
         QStringLiteral("начало")},
        {"Ctrl+V of a text", Qt::ControlModifier | Qt::Key_V, QStringLiteral(" и «продолжение»"),
         QStringLiteral("начало и «продолжение»")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        if (k.clipboard.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(k.clipboard);
        // k is captured by reference. That holds because the loop variable lives until Edit below
        // has returned, and f runs before that.
        WhenShown(c, [c, &k] {
            commentfx::Type(c->Memo(), QStringLiteral("начало"));
            QTest::keyClick(c->Memo(), k.keys.key(), k.keys.keyboardModifiers());
            EXPECT_EQ(c->Memo()->toPlainText(), k.expected);
            c->AcceptButton()->click();
        });
        // The expected line goes through ToCp1251 because Edit returns lines in the comment file's
        // encoding.
        EXPECT_EQ(c->Edit({}),
                  std::optional<std::vector<std::string>>(std::vector<std::string>{platform::ToCp1251(k.expected)}));
    }
}

TEST(CommentForm, f1InTheMemo_opensTheHelp) {
    CommentRun t;
    t.Start();
    ui::TCommentForm *c = t.w->CommentForm();
    QList<core::TDispatch> seen;
    // Records the kind of every command the main window dispatches, so the test can check that F1
    // led to exactly one ShowHelp.
    t.w->OnDispatched = [&](const core::TCommandMatch &m, const ui::TScreenRect &) { seen << m.Kind; };
    WhenShown(c, [c] {
        QTest::keyClick(c->Memo(), Qt::Key_F1);
        c->DeclineButton()->click();
    });
    c->Edit({});
    EXPECT_EQ(seen, QList<core::TDispatch>{core::TDispatch::ShowHelp});
    // F1 may have opened the help window; it is closed so that it does not outlive the test.
    if (t.w->HelpWindow())
        t.w->HelpWindow()->close();
}

TEST(CommentForm, registersTheCursorsOfTheCollection_theFirstFrame_andSkipsWhatItCannotRead) {
    CommentRun t;
    // Two readable animations, one with unreadable content, and no file for marker.ani.
    t.Start({
        {"Cursors\\decor.ani", Ani(CurFile(Qt::red, 1, 2), CurFile(Qt::blue, 9, 9))},
        {"Cursors\\comment.ani", Ani(CurFile(Qt::green, 3, 4), CurFile(Qt::blue, 9, 9))},
        {"Cursors\\clear.ani", "RIFF\x10\0\0\0ACONjunkjunk"},
        // marker.ani is missing
    });
    platform::TCursorList &cursors = t.w->Cursors();
    // Going by their hot spots, 101 and 103 come from the two readable files, and the other two
    // ids stay unregistered without breaking the start.
    EXPECT_TRUE(cursors.Has(101));
    EXPECT_FALSE(cursors.Has(102));
    EXPECT_TRUE(cursors.Has(103));
    EXPECT_FALSE(cursors.Has(104));
    const QCursor comment = *cursors.Cursor(103);
    EXPECT_EQ(comment.hotSpot(), QPoint(3, 4));
    // The pixel is green, not blue, so the cursor was taken from the first frame of the animation.
    EXPECT_EQ(comment.pixmap().toImage().pixelColor(8, 8), QColor(Qt::green)) << "the first frame";
    EXPECT_EQ(cursors.Cursor(101)->hotSpot(), QPoint(1, 2));

    // The text shows it in comment mode.
    t.Open("Works\\alpha.htm");
    t.Editor()->CommentButton()->click();
    const QCursor shown = t.V()->viewport()->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(3, 4));
    // The same cache key shows that the text view uses the registered cursor's pixmap, not a copy
    // built again.
    EXPECT_EQ(shown.pixmap().cacheKey(), comment.pixmap().cacheKey());
}

TEST(CommentForm, theRealWindow_placesEditsAndKeepsAComment) {
    CommentRun t;
    t.Start();
    t.w->TextWindows()->OpenText("Works\\alpha.htm");
    // Unlike the other tests, Edit here runs in the real comment window instead of the fixture's
    // asker.
    ui::TEditHTML *e = t.Window()->Annotations(); // with the real comment window
    ui::TCommentForm *c = t.w->CommentForm();
    WhenShown(c, [c] {
        commentfx::Type(c->Memo(), QStringLiteral("Настоящее окно"));
        c->AcceptButton()->click();
    });
    e->CommentButton()->click();
    t.Click(t.LeftOf(t.PositionOf("труд")));
    EXPECT_EQ(t.CommentLines("Works\\alpha.htm").back(), W("Настоящее окно"));
    ASSERT_EQ(t.MarkPositions().size(), 1u);

    WhenShown(c, [c] {
        EXPECT_EQ(c->Memo()->toPlainText(), QStringLiteral("Настоящее окно"));
        QTest::keyClick(c->Memo(), Qt::Key_Escape);
    });
    // Esc declines the edit, so the stored text stays as it was accepted before.
    t.Click(t.MiddleOf(t.MarkPositions()[0]));
    EXPECT_EQ(t.CommentLines("Works\\alpha.htm").back(), W("Настоящее окно"));
}

TEST(Progr, madeHidden_400By60OnTop_itsBarCentred_shownInTheMiddleOfTheScreen) {
    CommentRun t;
    t.Start();
    ui::TProgr *p = t.w->Progr();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->size(), QSize(400, 60));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Вносятся изменения"));
    EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(p->windowFlags() & Qt::WindowCloseButtonHint);
    const QRect bar = p->ProgressBar()->geometry();
    EXPECT_EQ(bar.left(), 10);
    EXPECT_EQ(bar.width(), 380);
    // With a height of 60, the bar's centre lies at y = 29.
    EXPECT_EQ(bar.center().y(), 60 / 2 - 1);

    core::TProgressSink &sink = *p;
    sink.SetCaption(W("Поиск по всем разделам"));
    sink.SetMaximum(4);
    sink.SetPosition(3);
    sink.SetVisible(true);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Поиск по всем разделам"));
    EXPECT_EQ(p->ProgressBar()->value(), 3);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is centred on the available area: on a 1920×1040 screen at (0, 0) it goes to
    // ((1920 − 400) / 2, (1040 − 60) / 2) = (760, 490).
    EXPECT_EQ(p->pos(), QPoint(screen.left() + (screen.width() - 400) / 2, screen.top() + (screen.height() - 60) / 2));
    sink.SetVisible(false);
    EXPECT_FALSE(p->isVisible());
    sink.SetVisible(true);
    // A caption set through the sink lasts only until the window is hidden; showing it again
    // restores its own title.
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Вносятся изменения")) << "its own caption once shown anew";
    sink.SetVisible(false);
}

TEST(FormComments, listsEveryComment_filterNarrowsAsYouType_enterOpensTheTextAtTheMark) {
    CommentRun t;
    t.Start();
    t.Open("Works\\alpha.htm");
    t.InsertAt(t.PositionOf("труд"), WL({"Про МИР и труд", "вторая строка"}));
    t.Open("Works\\long.htm");
    t.InsertAt(t.PositionOf("номер 140"), WL({"Далеко внизу"}));
    t.Open("Works\\beta.htm");
    // The view starts at the top, so a positive scroll later proves that the jump to the mark
    // scrolled.
    ASSERT_EQ(t.V()->VScrollPos(), 0);

    t.w->ExecuteCommand("showcomments");
    ui::TFormComments *c = t.w->Comments();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isVisible());
    QTreeWidget *list = c->List();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    QTreeWidgetItem *alpha = list->topLevelItem(0);
    EXPECT_EQ(alpha->text(0), QStringLiteral("Альфа"));
    EXPECT_EQ(alpha->text(1), QStringLiteral("Про МИР и труд"));
    EXPECT_EQ(alpha->text(2), QStringLiteral("Первый абзац текста: мир и труд."));
    // Column 0 shows the text's title; long.htm's comment lies far down its text.
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Длинный текст"));

    auto shown = [&] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (!list->topLevelItem(i)->isHidden())
                out << list->topLevelItem(i)->text(1);
        return out;
    };
    // "мир" matches "МИР", so the filter ignores case for Cyrillic too.
    commentfx::Type(c->Filter(), QStringLiteral("мир"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Про МИР и труд")}) << "Cyrillic without regard to case";
    c->Filter()->clear();
    commentfx::Type(c->Filter(), QStringLiteral("ДЛИННОГО"));
    // "ДЛИННОГО" is not in either comment's text, yet it matches, so the sentence column is
    // searched as well. The only matching row becomes current, and the status reports 1 of 2.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Далеко внизу")}) << "the sentence counts too";
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    EXPECT_TRUE(c->Status()->text().contains(QStringLiteral("1 из 2")));

    // Return in the filter opens the current row's text and selects the mark, scrolled into view.
    QTest::keyClick(c->Filter(), Qt::Key_Return);
    EXPECT_EQ(t.V()->CurrentFile(), "Works\\long.htm");
    EXPECT_GT(t.V()->VScrollPos(), 0);
    const int mark = t.MarkPositions().at(0);
    QTextCursor at(t.V()->document());
    at.setPosition(mark);
    EXPECT_TRUE(t.V()->viewport()->rect().contains(t.V()->cursorRect(at).center())) << "the mark is in view";
    EXPECT_EQ(t.V()->SelStart(), mark);

    // A double click on the other row opens the other text.
    c->Filter()->clear();
    QTreeWidgetItem *first = list->topLevelItem(0);
    list->scrollToItem(first);
    const QPoint p = list->visualItemRect(first).center();
    // A plain click makes the row current first, then a double-click event is sent straight to the
    // viewport.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), QPointF(list->viewport()->mapToGlobal(p)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dbl);
    EXPECT_EQ(t.V()->CurrentFile(), "Works\\alpha.htm");

    // A comment added meanwhile shows up when the list is read again; the current row stays.
    list->setCurrentItem(list->topLevelItem(1));
    t.Open("Works\\beta.htm");
    // A third comment, in beta, added while the list is open.
    t.InsertAt(t.PositionOf("слова"), WL({"Новый"}));
    c->Refresh();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Rows follow file names: beta sorts between alpha and long. The current row stays on "Далеко
    // внизу" even though it moved from index 1 to 2.
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Новый")) << "files in name order";
    EXPECT_EQ(list->currentItem()->text(1), QStringLiteral("Далеко внизу"));
    c->close();
}

TEST(FormComments, theShownListFollowsTheCommentsAddedChangedAndDeletedInTheText) {
    CommentRun t;
    t.Start();
    t.Open("Works\\alpha.htm");
    t.InsertAt(t.PositionOf("труд"), WL({"Первый"}));
    t.w->ExecuteCommand("showcomments");
    ui::TFormComments *c = t.w->Comments();
    ASSERT_TRUE(c && c->isVisible());
    QTreeWidget *list = c->List();
    // Sorted, so the check does not depend on the order of the rows.
    auto texts = [list] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(1);
        out.sort();
        return out;
    };
    ASSERT_EQ(texts(), QStringList{QStringLiteral("Первый")});

    // No Refresh is called; the open list picks up the addition by itself.
    t.InsertAt(t.PositionOf("мир"), WL({"Второй"}));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Второй"), QStringLiteral("Первый")})) << "added";

    ASSERT_EQ(t.MarkPositions().size(), 2u);
    t.answers.push_back(WL({"Иной"}));
    // "мир" comes before "труд" in the text, so mark 0 is comment "Второй"; the queued answer
    // changes it to "Иной".
    t.Click(t.MiddleOf(t.MarkPositions()[0]));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Иной"), QStringLiteral("Первый")})) << "changed";

    // Mark 1 is "Первый", so deleting it leaves only "Иной".
    t.DeleteThroughPopup(t.MarkPositions()[1]);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Иной")}) << "deleted";
    c->close();
}

TEST(FormComments, reachedFromThePopupEntryAndTheInfoMenu_withCtrlK) {
    CommentRun t;
    t.Start();
    t.Open("Works\\alpha.htm");
    QList<core::TDispatch> seen;
    t.w->OnDispatched = [&](const core::TCommandMatch &m, const ui::TScreenRect &) { seen << m.Kind; };

    const auto &items = t.Window()->HtmlText()->PopupItems();
    ASSERT_EQ(items.size(), 3);
    // The third popup entry carries Ctrl+K, and triggering it dispatches ShowComments.
    EXPECT_EQ(items[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    items[2]->trigger();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], core::TDispatch::ShowComments);
    ASSERT_TRUE(t.w->Comments());
    t.w->Comments()->close();

    QMenu *info = t.w->MainControl()->InfoMenu();
    QAction *entry = info->actions().at(1);
    EXPECT_EQ(entry->text(), QStringLiteral("Все комментарии"));
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    t.w->activateWindow();
    t.V()->setFocus();
    // The key click reaches the shortcuts only once the main window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.w));
    QTest::keyClick(t.V(), Qt::Key_K, Qt::ControlModifier);
    // The popup entry and the Info menu entry both carry Ctrl+K, yet one key press must dispatch
    // the command only once.
    ASSERT_EQ(seen.size(), 2) << "Ctrl+K in the text runs the command once";
    EXPECT_EQ(seen[1], core::TDispatch::ShowComments);
    t.w->Comments()->close();
}
