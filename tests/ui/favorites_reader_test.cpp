// The favourites and the history in the reader: the buttons of the main and text windows, the
// menus under them, going to an entry, and the lists kept across a restart.
#include "collection_fixture.h"

#include "platform/html_viewer.h"

#include "ui/favorites/favorite_control.h"
#include "ui/favorites/text_visited.h"
#include "ui/main/main_control.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"
#include "ui/tree/form_tree_control.h"
#include "ui/tree/tree_list.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testfx::Fixture;
using testfx::ReaderRun;
using testfx::W;

// Layout for the test reader: a main panel with buttons whose actions are showfavorite and
// showhistory, one tree fed from t1.lst, a text panel with appendtofavorite and deletefromfavorite
// buttons, and an html view. The helpers find buttons by these action strings, so the strings here
// must match them.
const char *kLayout =
    "*panel idnf=mainpanelbtn; wboundtogether=[0;0;800;60] aligntogether=top;\r\n"
    "*btn idnf=mainbtn; wboundtogether=[4;4;80;50] caption=Fav; hint=; gfnglyph=; wfnglyph=; action=showfavorite;\r\n"
    "*btn idnf=mainbtn; wboundtogether=[90;4;80;50] caption=Hist; hint=; gfnglyph=; wfnglyph=; action=showhistory;\r\n"
    "*tree idnf=htmltree; width=200; selectcolor=1,2,3; selectcolortext=4,5,6; fnlist=t1.lst; number=1;\r\n"
    "*panel idnf=treepanelbtn; wboundtogether=[0;0;800;30] aligntogether=top;\r\n"
    "*panel idnf=treepaneltree; wboundtogether=[0;0;800;400] aligntogether=client;\r\n"
    "*radiobtn idnf=treeradiobtn; boundtogether=[300;4;100;20] group=1; checked=on; caption=Essays; hint=; "
    "action=showtree1;\r\n"
    "*panel idnf=textpanelbtn; wboundtogether=[0;0;0;0] aligntogether=none;\r\n"
    "*btn idnf=textbtn; wboundtogether=[400;10;30;30] caption=+; hint=; gfnglyph=; wfnglyph=; "
    "action=appendtofavorite;\r\n"
    "*btn idnf=textbtn; wboundtogether=[430;10;30;30] caption=-; hint=; gfnglyph=; wfnglyph=; "
    "action=deletefromfavorite;\r\n"
    "*html idnf=texthtml; left=4; top=4; right=4; bottom=4;\r\n";

// Builds a page of 200 paragraphs, tall enough that the viewer can scroll to offsets such as 400.
// The title becomes the text of the page's favourite and history entries.
std::string LongPage(const std::string &title) {
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += "<p>" + W("Абзац текста номер ") + std::to_string(i) + "</p>";
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// Holds the fixture, the reader run and the main window. w stays null until Start succeeds, and
// every helper other than Write reaches the reader through it.
struct TReaderRun {
    Fixture f;
    ReaderRun r;
    ui::TFormMain *w = nullptr;

    // Must run before Start. Each line of t1.lst pairs a file path with a title after the
    // semicolon, and the three titles are what the menus show.
    void Write() {
        f.layout = kLayout;
        f.Write({{"Works\\t1.lst", "Works\\one.htm;One\r\nWorks\\two.htm;Two\r\nWorks\\three.htm;Three\r\n"},
                 {"Works\\one.htm", LongPage("One")},
                 {"Works\\two.htm", LongPage("Two")},
                 {"Works\\three.htm", LongPage("Three")}});
    }
    void Start() {
        // On failure the startup's error text is printed alongside the status.
        ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running) << r.startup->Error().toStdString();
        w = r.startup->MainWindow();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    // Goes through the active text window, so it reaches the viewer of whichever text OpenText
    // last made active.
    platform::THtmlViewer *Viewer() { return w->TextWindows()->ActiveWindow()->HtmlText()->Viewer(); }
    // Matches by the button's Action string and returns nullptr when no button carries that
    // action.
    QAbstractButton *Button(const QList<ui::TMSeSkinButton *> &buttons, const char *action) {
        for (auto *b : buttons)
            if (b->Action == action)
                return b;
        return nullptr;
    }
    QAbstractButton *MainButton(const char *action) { return Button(w->MainControl()->Buttons(), action); }
    QAbstractButton *TextButton(const char *action) {
        return Button(w->TextWindows()->ActiveWindow()->Buttons(), action);
    }
    // Clicks a main button and triggers entry index of the menu that opens under it.
    void Choose(QAbstractButton *button, QMenu *menu, int index) {
        // The choice is queued before the click because the click can block while the menu runs.
        // Using the menu as the timer's context drops the call if the menu is destroyed first; the
        // lambda waits until the menu is visible, triggers the entry and closes it.
        QTimer::singleShot(0, menu, [menu, index] {
            ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
            menu->actions().at(index)->trigger();
            menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // A zero wait lets the events queued by the triggered entry run before the test reads the
        // result.
        QTest::qWait(0);
    }
};

// Appends two favourites at different scroll positions, opens the older one from the main menu,
// deletes one, reads the history, then restarts on the same store and files to see what persisted.
TEST(FavoritesInTheReader, addGoDeleteAndKeepAcrossARestart) {
    TReaderRun t;
    t.Write();
    t.Start();
    // Two favourites at different scroll positions.
    t.w->OpenText("Works\\two.htm", {});
    // The offset is read when the add button is pressed, so each favourite keeps the position set
    // just before its click; 400 is checked again after the favourite is reopened.
    t.Viewer()->SetVScrollPos(400);
    QTest::mouseClick(t.TextButton("appendtofavorite"), Qt::LeftButton);
    t.w->OpenText("Works\\three.htm", {});
    t.Viewer()->SetVScrollPos(150);
    QTest::mouseClick(t.TextButton("appendtofavorite"), Qt::LeftButton);
    QMenu *menu = t.w->Favorites()->Menu();
    ASSERT_EQ(menu->actions().size(), 2);
    // "Three" was appended last, so index 0 holds it and index 1 holds "Two", the entry chosen
    // below.
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Three")) << "newest first";

    // The menu opens under its button; choosing the older entry opens it at its saved place.
    t.w->OpenText("Works\\one.htm", {});
    QAbstractButton *fav = t.MainButton("showfavorite");
    bool placed = false;
    // This timer is queued before the one inside Choose, so it sees the menu first and records
    // whether its top-left corner sits at the button's bottom-left corner in global coordinates.
    QTimer::singleShot(0, menu, [&] {
        if (QTest::qWaitFor([menu] { return menu->isVisible(); }))
            placed = menu->pos() == fav->mapToGlobal(QPoint(0, fav->height()));
    });
    t.Choose(fav, menu, 1);
    EXPECT_TRUE(placed);
    // Choosing entry 1 ("Two") replaces the open "one.htm" with "two.htm" and restores the saved
    // offset of 400.
    EXPECT_EQ(t.w->TextWindows()->ShownFileName(), "two.htm");
    EXPECT_EQ(t.Viewer()->VScrollPos(), 400);

    // The delete menu takes an entry out and opens nothing.
    QTest::mouseClick(t.TextButton("deletefromfavorite"), Qt::LeftButton);
    // The timer is set after the delete click and qWait(50) spins the event loop so it can fire
    // while the menu is up; entry 0 is "Three", which leaves only "Two".
    QTimer::singleShot(0, menu, [menu] {
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        menu->actions().at(0)->trigger();
        menu->close();
    });
    QTest::qWait(50);
    ASSERT_EQ(menu->actions().size(), 1);
    // Deleting through the menu does not open the chosen entry, so the shown text is still the one
    // opened before.
    EXPECT_EQ(t.w->TextWindows()->ShownFileName(), "two.htm");

    // The history lists visited texts newest first; a revisit stays where it was.
    QMenu *history = t.w->Visited()->Menu();
    QStringList titles;
    for (QAction *a : history->actions())
        titles << a->text();
    // Only the first three titles are compared, since the history may hold more entries than the
    // texts visited here.
    EXPECT_EQ(titles.mid(0, 3), (QStringList{QStringLiteral("Three"), QStringLiteral("Two"), QStringLiteral("One")}));

    // A restart brings both back.
    t.w->close();
    // Resetting the startup object before a second Start restarts the reader against the same
    // fixture files and store, so only what was stored survives.
    t.r.startup.reset();
    t.Start();
    ASSERT_EQ(t.w->Favorites()->Menu()->actions().size(), 1);
    EXPECT_EQ(t.w->Favorites()->Menu()->actions().at(0)->text(), QStringLiteral("Two"));
    // A lower bound is enough, because the history may have gained entries beyond the three
    // visited texts.
    EXPECT_GE(t.w->Visited()->Menu()->actions().size(), 3);
}

TEST(FavoritesInTheReader, entryOfAMissingTextOrSection_opensNothingAndSaysSo) {
    TReaderRun t;
    t.Write();
    // Both entries are written into the store before Start so they are loaded at startup:
    // Favorite0 names a text that was never written, and Favorite1 names a written text under
    // section 7.
    t.r.store->WriteString("Favorite0", "idnf=0;section=0;title=Gone;filename=gone.htm=10");
    t.r.store->WriteString("Favorite1", "idnf=0;section=7;title=Elsewhere;filename=one.htm=0");
    t.Start();
    t.w->OpenText("Works\\two.htm", {});
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        // The message list is cleared on each round so the count of one belongs to the entry just
        // chosen.
        ShownMessages().clear();
        t.Choose(t.MainButton("showfavorite"), t.w->Favorites()->Menu(), i);
        EXPECT_EQ(ShownMessages().size(), 1);
        EXPECT_EQ(t.w->TextWindows()->ShownFileName(), "two.htm") << "nothing else opened";
    }
}

} // namespace
