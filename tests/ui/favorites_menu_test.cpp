// The favourites and history menus: the fixed item pool, delete and go modes, going to an entry,
// the popup place, the keyboard, tooltips, and what is stored at the end.
#include "test_app.h"

#include "core/favorites/go_decision.h"
#include "core/settings/general_options.h"

#include "ui/favorites/favorite_control.h"
#include "ui/favorites/text_visited.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace {

using core::TFavoriteEntry;

class TRecordingSink : public core::TMessageSink {
public:
    // Keeps every message text in order, so tests compare it with the exact go messages expected.
    void Message(core::TMessageKind, const std::string &text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// The rest of the reader as the menus see it: three sections with a radio button each, and the
// texts of the archive.
struct THostRecord {
    // Each host callback adds a line here, so tests check both which calls were made and their
    // order.
    QStringList calls;
    // Only these full paths, collection folder included, count as existing texts.
    std::set<std::string> texts = {"Coll\\a.htm", "Coll\\b.htm", "Coll\\c.htm"};
    QWidget panel;
    // Parented to panel, so they are deleted with it; they start unchecked, and radio i belongs to
    // section i.
    QRadioButton *radios[3] = {new QRadioButton(&panel), new QRadioButton(&panel), new QRadioButton(&panel)};

    ui::TFavoriteHost Host() {
        ui::TFavoriteHost h;
        // The prefix joined to each stored file name before it is opened, as the "open
        // Coll\\b.htm=300" call shows.
        h.CollectionFolder = "Coll\\";
        h.EnsureTreeWindow = [this] { calls << QStringLiteral("ensure"); };
        // Maps showtree1 to showtree3 onto radios 0 to 2; any other command finds no button.
        h.FindByCommand = [this](const std::string &command) -> QAbstractButton * {
            for (int i = 0; i < 3; ++i)
                if (command == "showtree" + std::to_string(i + 1))
                    return radios[i];
            return nullptr;
        };
        h.SetSection = [this](int index) { calls << QStringLiteral("section %1").arg(index); };
        h.OpenText = [this](const std::string &path) {
            calls << QStringLiteral("open ") + QString::fromStdString(path);
        };
        h.SectionCount = [] { return 3; };
        // Names are numbered from one, so index 1 shows as "Раздел №2".
        h.SectionName = [](int index) { return QStringLiteral("Раздел №%1").arg(index + 1); };
        h.TextExists = [this](const std::string &path) { return texts.count(path) > 0; };
        return h;
    }
};

struct Fixture {
    // Members are initialised in declaration order, so this comma expression starts the
    // application before owner and the host's widgets are built.
    bool app = (TestApp(), true); // before the first widget
    // Shared by every control made from this fixture, so a later control reads what an earlier one
    // wrote.
    core::TMemorySettingsStore store;
    core::TGeneralOptions options;
    TRecordingSink sink;
    THostRecord host;
    QWidget owner;

    // Each call builds a new control over the same store, sink and host.
    std::unique_ptr<ui::TFavoriteControl> Favorites() {
        return std::make_unique<ui::TFavoriteControl>(&owner, store, sink, host.Host());
    }
    std::unique_ptr<ui::TTextVisited> History() {
        return std::make_unique<ui::TTextVisited>(&owner, store, options, sink, host.Host());
    }
};

// The menu shows exactly the list's entries, in order, through pool items.
void ExpectMenuMatchesList(const ui::TEntryMenu &m) {
    // The menu must hold as many actions as the list has entries, so no stale item may remain.
    const QList<QAction *> shown = m.Menu()->actions();
    ASSERT_EQ(shown.size(), m.List().Count());
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], m.ItemAt(i)) << i;
        // Each text is the list title passed through MenuItemText, which doubles "&", as the first
        // test shows.
        EXPECT_EQ(shown[i]->text(), ui::MenuItemText(m.List().At(i).Title)) << i;
    }
}

// Waits until the menu is visible or the default qWaitFor timeout runs out.
bool OpenMenu(QMenu *menu) {
    return QTest::qWaitFor([&] { return menu->isVisible(); });
}

TEST(FavoriteMenu, storedEntriesShowInOrder_withTheirSectionNamesAsTooltips) {
    Fixture f;
    // There is no Favorite1 and section 7 is past the three sections, yet both stored entries
    // load, giving two items.
    f.store.WriteString("Favorite0", "idnf=0;section=1;title=Tom & Jerry;filename=a.htm=5");
    f.store.WriteString("Favorite2", "idnf=0;section=7;title=Lost section;filename=b.htm=0");
    auto favorites = f.Favorites();
    QMenu *menu = favorites->Menu();
    ExpectMenuMatchesList(*favorites);
    ASSERT_EQ(menu->actions().size(), 2);
    // The doubled "&" is shown literally instead of marking a shortcut.
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Tom && Jerry")); // no mnemonic
    EXPECT_TRUE(menu->toolTipsVisible());
    EXPECT_EQ(menu->actions()[0]->toolTip(), QStringLiteral("Раздел №2"));
    // Section 7 does not exist, so the tooltip reports the missing section instead of a name.
    EXPECT_EQ(menu->actions()[1]->toolTip(), QStringLiteral("Раздел отсутствует в коллекции"));

    // The tooltip comes up over the entry.
    favorites->PopupFavorites(ui::TScreenRect{100, 50, 164, 114});
    ASSERT_TRUE(OpenMenu(menu));
    const QPoint over = menu->actionGeometry(menu->actions()[0]).center();
    // A tooltip help event sent at the centre of the first item takes the place of a hover.
    QHelpEvent help(QEvent::ToolTip, over, menu->mapToGlobal(over));
    QApplication::sendEvent(menu, &help);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Раздел №2"));
    QToolTip::hideText();
    menu->hide();
}

TEST(FavoriteMenu, popupsSitAtTheSendersBottomLeft_andSetTheMode) {
    Fixture f;
    auto favorites = f.Favorites();
    favorites->AddFavorite(0, 0, "a.htm=0", "A");
    QMenu *menu = favorites->Menu();
    favorites->PopupDeleteFavorites(ui::TScreenRect{120, 40, 184, 104});
    ASSERT_TRUE(OpenMenu(menu));
    // The delete popup turns go mode off, and the plain popup turns it on again.
    EXPECT_FALSE(favorites->GoMode());
    // The menu's top-left is put at the rect's first and fourth values: {120, 40, 184, 104} gives
    // (120, 104), the sender's bottom-left.
    EXPECT_EQ(menu->pos(), QPoint(120, 104));
    menu->hide();
    favorites->PopupFavorites(ui::TScreenRect{200, 10, 264, 74});
    ASSERT_TRUE(OpenMenu(menu));
    EXPECT_TRUE(favorites->GoMode());
    EXPECT_EQ(menu->pos(), QPoint(200, 74));
    menu->hide();

    auto history = f.History();
    history->AddVisited(0, "A", "a.htm");
    history->PopupVisited(ui::TScreenRect{30, 60, 94, 124});
    ASSERT_TRUE(OpenMenu(history->Menu()));
    EXPECT_EQ(history->Menu()->pos(), QPoint(30, 124));
    history->Menu()->hide();
}

TEST(FavoriteMenu, clickInDeleteMode_removesTheEntry_andOpensNothing_inGoMode_opensAtTheSavedPosition) {
    Fixture f;
    auto favorites = f.Favorites();
    favorites->AddFavorite(0, 1, "b.htm=300", "B");
    favorites->AddFavorite(0, 2, "c.htm=40", "C");
    favorites->AddFavorite(0, 0, "a.htm=0", "A");
    // Each AddFavorite puts its entry at the top, so after B, C, A the order is A, C, B and index
    // 1 is C.
    QAction *c = favorites->ItemAt(1);

    favorites->PopupDeleteFavorites(ui::TScreenRect{10, 10, 20, 20});
    // Hiding keeps the mode the popup set; the items are then triggered directly.
    favorites->Menu()->hide();
    c->trigger();
    // In delete mode the entry is only removed: the host gets no call at all.
    EXPECT_TRUE(f.host.calls.isEmpty());
    EXPECT_EQ(favorites->List().Count(), 2);
    // The QAction itself still exists in the pool, but it no longer maps to any list index.
    EXPECT_EQ(favorites->IndexOfItem(c), -1);
    ExpectMenuMatchesList(*favorites);

    favorites->PopupFavorites(ui::TScreenRect{10, 10, 20, 20});
    favorites->Menu()->hide();
    // Going ensures the tree window first, selects B's section 1 and checks its radio, then opens
    // the stored name, position suffix included, under the collection folder.
    favorites->ItemAt(1)->trigger(); // B
    EXPECT_EQ(f.host.calls, (QStringList{QStringLiteral("ensure"), QStringLiteral("section 1"),
                                         QStringLiteral("open Coll\\b.htm=300")}));
    EXPECT_TRUE(f.host.radios[1]->isChecked());
    EXPECT_EQ(favorites->List().Count(), 2); // going keeps the entry
    EXPECT_TRUE(f.sink.shown.empty());

    // An item that is not in the menu any more does nothing.
    f.host.calls.clear();
    // c left the list in delete mode, so triggering it now has no effect.
    c->trigger();
    EXPECT_TRUE(f.host.calls.isEmpty());
}

TEST(FavoriteMenu, entryWithAnIdentifier_doesNotOpen) {
    Fixture f;
    // A non-zero idnf stops the entry from opening, and the entry stays in the list.
    f.store.WriteString("Favorite0", "idnf=3;section=0;title=Kept;filename=a.htm=0");
    auto favorites = f.Favorites();
    favorites->PopupFavorites(ui::TScreenRect{10, 10, 20, 20});
    favorites->Menu()->hide();
    favorites->ItemAt(0)->trigger();
    EXPECT_TRUE(f.host.calls.isEmpty());
    EXPECT_EQ(favorites->List().Count(), 1);
}

TEST(FavoriteMenu, entryOfAMissingSectionOrText_opensNothing_andTellsTheReader) {
    struct Case {
        const char *name;
        const char *stored;
        // Section 5 is past the three sections and "--1" cannot be read as a number, so both give
        // the missing-section message; gone.htm is not among the host's texts.
        std::string_view message;
    } const cases[] = {
        {"section past the collection", "idnf=0;section=5;title=S;filename=a.htm=0", core::kGoSectionMissing},
        {"unreadable section", "idnf=0;section=--1;title=S;filename=a.htm=0", core::kGoSectionMissing},
        {"text gone from the archive", "idnf=0;section=1;title=T;filename=gone.htm=10", core::kGoTextMissing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so calls, messages and radios start empty.
        Fixture f;
        f.store.WriteString("Favorite0", c.stored);
        auto favorites = f.Favorites();
        ASSERT_EQ(favorites->List().Count(), 1);
        favorites->PopupFavorites(ui::TScreenRect{10, 10, 20, 20});
        favorites->Menu()->hide();
        favorites->ItemAt(0)->trigger();
        EXPECT_EQ(f.sink.shown, (std::vector<std::string>{std::string(c.message)}));
        for (const QString &call : f.host.calls)
            EXPECT_TRUE(call == QStringLiteral("ensure")) << call.toStdString(); // no section, no text
        for (QRadioButton *radio : f.host.radios)
            EXPECT_FALSE(radio->isChecked());
        EXPECT_EQ(favorites->List().Count(), 1);
    }
}

TEST(FavoriteMenu, poolNeverGrows_addingRecyclingAndDeletingMoveTheSameItems) {
    Fixture f;
    auto favorites = f.Favorites();
    // The control creates the fixed pool of 15 actions up front; everything below reuses them.
    const ui::TEntryMenu::TEntryPool pool = favorites->EntryPool();
    const std::set<QAction *> poolSet(pool.begin(), pool.end());
    ASSERT_EQ(poolSet.size(), 15u);
    const auto poolIntact = [&] {
        EXPECT_EQ(favorites->EntryPool(), pool);
        // No further QAction children may appear either, so recycling never creates an action.
        EXPECT_EQ(favorites->findChildren<QAction *>().size(), 15);
        for (QAction *a : favorites->Menu()->actions())
            EXPECT_TRUE(poolSet.count(a));
    };
    for (int i = 1; i <= 15; ++i)
        favorites->AddFavorite(0, 0, "f" + std::to_string(i) + ".htm=0", "T" + std::to_string(i));
    poolIntact();
    // With 15 entries the bottom item is at index 14.
    QAction *bottom = favorites->ItemAt(14);
    // A 16th entry pushes the bottom one out, and its item is reused at the top with the new text
    // and tooltip.
    favorites->AddFavorite(0, 1, "f16.htm=9", "Sixteen");
    poolIntact();
    EXPECT_EQ(favorites->Menu()->actions().size(), 15);
    EXPECT_EQ(favorites->ItemAt(0), bottom); // the bottom item came to the top
    EXPECT_EQ(bottom->text(), QStringLiteral("Sixteen"));
    EXPECT_EQ(bottom->toolTip(), QStringLiteral("Раздел №2"));
    ExpectMenuMatchesList(*favorites);

    favorites->PopupDeleteFavorites(ui::TScreenRect{10, 10, 20, 20});
    favorites->Menu()->hide();
    // After index 3 goes, index 0 is still the top entry, so two different entries are removed,
    // leaving 13.
    favorites->ItemAt(3)->trigger();
    favorites->ItemAt(0)->trigger();
    poolIntact();
    EXPECT_EQ(favorites->Menu()->actions().size(), 13);
    favorites->AddFavorite(0, 0, "new.htm=1", "New");
    poolIntact();
    ExpectMenuMatchesList(*favorites);
    // A duplicate moves nothing.
    const QList<QAction *> before = favorites->Menu()->actions();
    // NEW.htm=500 counts as the same text as new.htm=1, although letter case, position, section
    // and title differ, and the menu stays unchanged.
    favorites->AddFavorite(0, 2, "NEW.htm=500", "Other");
    EXPECT_EQ(favorites->Menu()->actions(), before);
}

TEST(FavoriteMenu, keyboard_arrowsAndEnterOpenAnEntry_escClosesWithoutOne) {
    Fixture f;
    auto favorites = f.Favorites();
    favorites->AddFavorite(0, 2, "c.htm=7", "C");
    favorites->AddFavorite(0, 0, "a.htm=3", "A");
    QMenu *menu = favorites->Menu();

    favorites->PopupFavorites(ui::TScreenRect{50, 50, 100, 80});
    ASSERT_TRUE(OpenMenu(menu));
    // Escape closes the menu and triggers nothing.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
    EXPECT_TRUE(f.host.calls.isEmpty());

    favorites->PopupFavorites(ui::TScreenRect{50, 50, 100, 80});
    ASSERT_TRUE(OpenMenu(menu));
    // The second Down lands on index 1, which is C, because A was added last and sits at the top.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), favorites->ItemAt(1));
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    // Return opens c.htm at position 7 and checks radios[2] for C's section 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.host.calls.contains(QStringLiteral("open Coll\\c.htm=7")); }));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(f.host.radios[2]->isChecked());
}

TEST(FavoriteMenu, destructorWritesTheList_closingGaps) {
    Fixture f;
    f.store.WriteString("Favorite0", "idnf=0;section=0;title=A;filename=a.htm=1");
    // Favorite1 is missing; writing the list back renumbers from 0 with no gaps.
    f.store.WriteString("Favorite2", "idnf=0;section=1;title=C;filename=c.htm=3");
    {
        auto favorites = f.Favorites();
        // A 71-character title is stored cut to 70 characters plus "...".
        favorites->AddFavorite(0, 2, "b.htm=80", std::string(71, 'x'));
    }
    // The added entry comes first, then A and C in their loaded order, at keys 0 to 2.
    EXPECT_EQ(f.store.ReadString("Favorite0"),
              "idnf=0;section=2;title=" + std::string(70, 'x') + "...;filename=b.htm=80");
    EXPECT_EQ(f.store.ReadString("Favorite1"), "idnf=0;section=0;title=A;filename=a.htm=1");
    EXPECT_EQ(f.store.ReadString("Favorite2"), "idnf=0;section=1;title=C;filename=c.htm=3");
    EXPECT_FALSE(f.store.ValueExists("Favorite3"));

    // And a new run finds them again.
    auto again = f.Favorites();
    EXPECT_EQ(again->List().Count(), 3);
    ExpectMenuMatchesList(*again);
}

TEST(VisitedMenu, newestFirst_revisitMovesNothing_clickOpensAtTheTopOfTheText) {
    Fixture f;
    auto history = f.History();
    history->AddVisited(0, "A", "a.htm");
    history->AddVisited(1, "B", "b.htm");
    history->AddVisited(2, "C", "c.htm");
    // A.HTM is the same text as a.htm regardless of case, so nothing is added and the order stays
    // C, B, A, with A keeping its first title.
    history->AddVisited(0, "A again", "A.HTM");
    ASSERT_EQ(history->List().Count(), 3);
    EXPECT_EQ(history->Menu()->actions()[0]->text(), QStringLiteral("C"));
    EXPECT_EQ(history->Menu()->actions()[2]->text(), QStringLiteral("A"));
    ExpectMenuMatchesList(*history);

    history->PopupVisited(ui::TScreenRect{10, 10, 20, 20});
    history->Menu()->hide();
    // Index 1 is B, in section 1; history entries carry no position suffix, so the name opens as
    // stored.
    history->ItemAt(1)->trigger();
    EXPECT_EQ(f.host.calls,
              (QStringList{QStringLiteral("ensure"), QStringLiteral("section 1"), QStringLiteral("open Coll\\b.htm")}));
    EXPECT_EQ(history->List().Count(), 3); // going keeps the entry
}

TEST(VisitedMenu, saveHistory_decidesWhatTheEndLeaves) {
    for (bool saveHistory : {true, false}) {
        SCOPED_TRACE(saveHistory ? "SaveHistory on" : "SaveHistory off");
        Fixture f;
        f.options.SaveHistory = saveHistory;
        // Fifteen stored entries fill the history; the unnumbered TextVisited key is separate and
        // written by the main window.
        for (int i = 0; i < 15; ++i)
            f.store.WriteString("TextVisited" + std::to_string(i),
                                ";section=0;title=T" + std::to_string(i) + ";filename=t" + std::to_string(i) + ".htm");
        f.store.WriteString("TextVisited", "last.htm");
        {
            auto history = f.History();
            ASSERT_EQ(history->List().Count(), 15);
            // The 16th entry pushes T14 out: New becomes TextVisited0 and T13 moves down to
            // TextVisited14.
            history->AddVisited(1, "New", "new.htm");
        }
        EXPECT_EQ(f.store.ReadString("TextVisited"), "last.htm"); // the main window's value stays
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(f.store.ValueExists("TextVisited" + std::to_string(i)), saveHistory) << i;
        if (saveHistory) {
            EXPECT_EQ(f.store.ReadString("TextVisited0"), ";section=1;title=New;filename=new.htm");
            EXPECT_EQ(f.store.ReadString("TextVisited14"), ";section=0;title=T13;filename=t13.htm");
        }
    }
}

TEST(VisitedMenu, dropStartupEntry_followsTheOptionsAsTheyAreThen) {
    Fixture f;
    auto history = f.History();
    history->AddVisited(0, "First", "first.htm");
    history->AddVisited(0, "Last", "last.htm");
    QAction *first = history->ItemAt(1);
    // With the default options both entries are kept.
    history->DropStartupEntry(); // defaults: SaveHistory on
    EXPECT_EQ(history->List().Count(), 2);
    f.options.SaveHistory = false;
    f.options.StartLastWin = true;
    // With SaveHistory off and StartLastWin on, the entry at index 1 (the earlier visit,
    // first.htm) is removed, and its item leaves the menu.
    history->DropStartupEntry();
    ASSERT_EQ(history->List().Count(), 1);
    EXPECT_EQ(history->List().At(0).FileName, "last.htm");
    EXPECT_FALSE(history->Menu()->actions().contains(first));
    ExpectMenuMatchesList(*history);
    // With one entry left there is no second entry to drop.
    history->DropStartupEntry(); // no second entry: nothing happens
    EXPECT_EQ(history->List().Count(), 1);
}

TEST(VisitedMenu, explicitSave_writesNow_andTheDestructorAgainWithTheLaterList) {
    Fixture f;
    auto history = f.History();
    history->AddVisited(0, "A", "a.htm");
    // Save writes at once, without waiting for destruction.
    history->Save();
    EXPECT_EQ(f.store.ReadString("TextVisited0"), ";section=0;title=A;filename=a.htm");
    history->AddVisited(0, "B", "b.htm");
    // Destruction writes again, so the later list, with B on top, replaces what Save wrote.
    history.reset();
    EXPECT_EQ(f.store.ReadString("TextVisited0"), ";section=0;title=B;filename=b.htm");
    EXPECT_EQ(f.store.ReadString("TextVisited1"), ";section=0;title=A;filename=a.htm");
}

} // namespace
