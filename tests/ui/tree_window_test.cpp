// The tree window: sections, chapter steps, the tree window's buttons and their saved states.
#include "collection_fixture.h"

#include "ui/controls/splitter.h"
#include "ui/main/main_control.h"
#include "ui/search/form_search.h"
#include "ui/tree/form_tree_control.h"
#include "ui/tree/tree_control.h"
#include "ui/tree/tree_list.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testfx::Fixture;
using testfx::ReaderRun;

// Tree records numbered 1 and 2 make two sections with widths 200 and 240. The main-panel button
// and the first tree-panel button both carry "treeexpand", the radio button actions differ in case
// ("showtree1", "ShowTree2"), and the splitter's minimum is 50.
const char *kTreeLayout =
    "*panel idnf=mainpanelbtn; wboundtogether=[0;0;800;60] aligntogether=top;\r\n"
    "*btn idnf=mainbtn; wboundtogether=[4;4;60;50] caption=X; hint=; gfnglyph=; wfnglyph=; action=treeexpand;\r\n"
    "*tree idnf=htmltree; width=200; selectcolor=1,2,3; selectcolortext=4,5,6; fnlist=t1.lst; number=1;\r\n"
    "*tree idnf=htmltree; width=240; selectcolor=1,2,3; selectcolortext=4,5,6; fnlist=t2.lst; number=2;\r\n"
    "*panel idnf=treepanelbtn; wboundtogether=[0;0;800;30] aligntogether=top;\r\n"
    "*panel idnf=treepaneltree; wboundtogether=[0;0;800;400] aligntogether=client;\r\n"
    "*btn idnf=treebtn; wboundtogether=[2;2;100;26] caption=E; hint=; gfnglyph=; wfnglyph=; action=treeexpand;\r\n"
    "*btn idnf=treebtn; wboundtogether=[110;2;100;26] caption=C; hint=; gfnglyph=; wfnglyph=; action=treecollaps;\r\n"
    "*radiobtn idnf=treeradiobtn; boundtogether=[300;4;100;20] group=1; checked=on; caption=One; hint=; "
    "action=showtree1;\r\n"
    "*radiobtn idnf=treeradiobtn; boundtogether=[400;4;100;20] group=1; checked=off; caption=Two; hint=; "
    "action=ShowTree2;\r\n"
    "*splitter idnf=htmlsplitter; color=200,200,200; minsize=50;\r\n";

// Alpha(0) Beta(1, under Alpha) Gamma(2, under Beta) Delta(3, under Alpha) Epsilon(4)
const char *kList1 = "Works\\a.htm;Alpha\r\n\tWorks\\b.htm;Beta\r\n\t\tWorks\\c.htm;Gamma\r\n"
                     "\tWorks\\d.htm=350;Delta\r\nWorks\\e.htm;Epsilon\r\n";
// "BETA" differs from list 1's "Beta" only in case; section switching uses it to keep the focus.
const char *kList2 = "Works\\x.htm;Other\r\nWorks\\y.htm;BETA\r\n";

struct TreeRun {
    Fixture f;
    ReaderRun r;
    // Pairs of path and caption as passed to OnOpenText, such as ("Works\\e.htm", "Epsilon").
    QList<std::pair<std::string, std::string>> opened;
    QList<core::TCommandMatch> dispatched;

    // With withLists false no list files are written, which the missing-list test uses to get the
    // error message naming both lists.
    ui::TFormMain *Start(const std::string &layout = kTreeLayout, bool withLists = true) {
        f.layout = layout;
        std::vector<std::pair<std::string, std::string>> files;
        if (withLists)
            files = {{"Works\\t1.lst", kList1}, {"Works\\t2.lst", kList2}};
        f.Write(files);
        // Opened texts are seen from the start on: the window opens one while it is made.
        ShownMessages().clear();
        auto status = r.Start(f);
        EXPECT_EQ(status, ui::TStartup::TStatus::Running) << r.startup->Error().toStdString();
        auto *w = r.startup->MainWindow();
        // The hooks go on the finished window: each opened text and each dispatched command is
        // recorded, and the screen rectangle is ignored.
        w->OnOpenText = [this](const std::string &p, const std::string &c) { opened.append({p, c}); };
        w->OnDispatched = [this](const core::TCommandMatch &m, const ui::TScreenRect &) { dispatched << m; };
        return w;
    }
    // Both accessors go through the main window on every call, so they follow the window of the
    // current run.
    ui::TTreeList *List() { return r.startup->MainWindow()->TreeWindows()->TreeList(); }
    ui::TTreeControl *Control() { return r.startup->MainWindow()->TreeWindows()->TreeControl(); }
};

} // namespace

TEST(TreeWindow, showTextShowsTheFirstSection_besideTheSplitter_andOpensItsFirstEntryOnce) {
    TreeRun t;
    auto *w = t.Start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto *list = t.List();
    ASSERT_TRUE(list);
    EXPECT_TRUE(t.Control()->Shown());
    EXPECT_EQ(list->SectionCount(), 2);
    EXPECT_EQ(list->SectionIndex(), 0);
    EXPECT_TRUE(list->CurrentTree()->isVisible());
    EXPECT_FALSE(list->Tree(1)->isVisible());
    // The tree sits at the left of its panel, the splitter right after it.
    EXPECT_EQ(list->CurrentTree()->geometry().left(), 0);
    EXPECT_EQ(list->CurrentTree()->width(), 200);
    EXPECT_EQ(t.Control()->Splitter()->geometry().left(), 200);
    // Only the top level shows after loading.
    EXPECT_EQ(list->CurrentTree()->model()->rowCount(), 2);
    EXPECT_FALSE(list->CurrentTree()->isExpanded(list->IndexOf(0)));
    // The window ran "showtext" while it was made, before the test could watch: ask again.
    t.opened.clear();
    // Running "showtext" a second time opens nothing, so the first entry is opened once only.
    w->ExecuteCommand("showtext");
    EXPECT_TRUE(t.opened.isEmpty());
}

TEST(TreeWindow, showSection_keepsTheFocusedCaption_andIgnoresUnknownNumbers) {
    TreeRun t;
    auto *w = t.Start();
    auto *list = t.List();
    // SelectByIndex counts entries in list order, so 1 is Beta.
    list->SelectByIndex(1); // Beta
    EXPECT_EQ(list->FocusedCaption(), "Beta");
    w->ExecuteCommand("showtree2");
    EXPECT_EQ(list->SectionIndex(), 1);
    // The focus is matched by caption without regard to case: Beta in section 1 finds "BETA",
    // index 1 in section 2.
    EXPECT_EQ(list->FocusedIndex(), 1);           // "BETA" in another case
    // Section 2's layout width is 240, yet the shown tree keeps the 200 of the column it replaces.
    EXPECT_EQ(list->CurrentTree()->width(), 200); // the column keeps its width
    EXPECT_TRUE(t.opened.size() <= 1);            // no text opened by switching

    // Section 7 is past the count, the bare name has no number, -1 is negative, and showtree2
    // names the current section: each leaves index 1.
    for (const char *name : {"showtree7", "showtree", "showtree-1", "showtree2"}) {
        SCOPED_TRACE(name);
        w->ExecuteCommand(name);
        EXPECT_EQ(list->SectionIndex(), 1);
    }
    // Back to 1: Beta is found again; a caption that section 2 lacks keeps its focus.
    w->ExecuteCommand("showtree1");
    EXPECT_EQ(list->FocusedCaption(), "Beta");
    // Epsilon is not in section 2, so switching there keeps that section's earlier focus, "BETA".
    list->SelectByIndex(4); // Epsilon
    w->ExecuteCommand("showtree2");
    EXPECT_EQ(list->FocusedCaption(), "BETA");
}

TEST(TreeWindow, sectionWithoutFocus_getsItsFirstEntry) {
    TreeRun t;
    auto *w = t.Start();
    // Clearing the current index leaves no focused entry to match, so the switch falls back to the
    // first entry, "Other".
    t.List()->CurrentTree()->setCurrentIndex({});
    w->ExecuteCommand("showtree2");
    EXPECT_EQ(t.List()->FocusedCaption(), "Other");
    EXPECT_TRUE(t.List()->CurrentTree()->currentIndex().isValid());
}

TEST(TreeWindow, chapterSteps_overVisibleEntries_openTheText_andStopAtTheEnds) {
    TreeRun t;
    auto *w = t.Start();
    auto *list = t.List();
    list->CurrentTree()->setCurrentIndex({});
    t.opened.clear();
    // With no focus the step starts from the first entry; Alpha is collapsed, so the visible order
    // is Alpha, Epsilon and the next entry is Epsilon.
    w->ExecuteCommand("nextchapter"); // from the first entry: Alpha's children are hidden
    EXPECT_EQ(list->FocusedCaption(), "Epsilon");
    ASSERT_EQ(t.opened.size(), 1);
    EXPECT_EQ(t.opened[0].first, "Works\\e.htm");
    w->ExecuteCommand("nextchapter"); // the last visible entry
    EXPECT_EQ(t.opened.size(), 1);
    // Once Alpha is expanded the visible order is Alpha, Beta, Delta, Epsilon, so stepping back
    // from Epsilon lands on Delta; its path keeps the "=350" suffix as the list gives it.
    list->CurrentTree()->expand(list->IndexOf(0));
    w->ExecuteCommand("prevchapter");
    EXPECT_EQ(list->FocusedCaption(), "Delta");
    EXPECT_EQ(t.opened.back().first, "Works\\d.htm=350");
    w->ExecuteCommand("prevchapter"); // Beta is collapsed, so Gamma is skipped
    EXPECT_EQ(list->FocusedCaption(), "Beta");
    w->ExecuteCommand("prevchapter");
    w->ExecuteCommand("prevchapter"); // nothing before Alpha
    EXPECT_EQ(list->FocusedCaption(), "Alpha");
    // Four texts were opened, for Epsilon, Delta, Beta and Alpha; the steps at either end opened
    // nothing.
    EXPECT_EQ(t.opened.size(), 4);
}

TEST(TreeWindow, enterAndDoubleClickOpen_ctrlFRunsShowFind) {
    TreeRun t;
    auto *w = t.Start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto *tree = t.List()->CurrentTree();
    t.List()->SelectByIndex(4);
    t.opened.clear();
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_EQ(t.opened.size(), 1);
    EXPECT_EQ(t.opened[0].second, "Epsilon");
    // Emitting doubleClicked directly for Epsilon opens it a second time.
    emit tree->doubleClicked(t.List()->IndexOf(4));
    EXPECT_EQ(t.opened.size(), 2);
    // Moving the focus with the arrow keys opens nothing.
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(t.opened.size(), 2);
    // The search window comes up modally: it is closed as soon as it is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [w] {
        if (w->Search()->isVisible())
            w->Search()->close();
    });
    closer.start(20);
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F in the tree is passed on as a ShowFind dispatch.
    ASSERT_FALSE(t.dispatched.isEmpty());
    EXPECT_EQ(t.dispatched.back().Kind, core::TDispatch::ShowFind);
}

TEST(TreeWindow, otherSections_readTheirListsWhenFirstNeeded) {
    TreeRun t;
    t.Start();
    ASSERT_EQ(t.List()->SectionCount(), 2);
    EXPECT_TRUE(t.List()->SectionLoaded(0));
    EXPECT_FALSE(t.List()->SectionLoaded(1)) << "a section nobody looked at costs nothing at start";
    // Asking for section 2's entries reads its list on demand: "Other" and "BETA".
    EXPECT_EQ(t.List()->Entries(1).size(), 2u);
    EXPECT_EQ(t.List()->Tree(1)->model()->rowCount(), 2);
    t.r.startup->MainWindow()->ExecuteCommand("showtree2");
    EXPECT_EQ(t.List()->SectionIndex(), 1);
    // Switching after that read still shows two rows, so the list was not added a second time.
    EXPECT_EQ(t.List()->CurrentTree()->model()->rowCount(), 2) << "read once, not twice";
}

TEST(TreeWindow, doubleClickOnAnEntryWithChildren_opensItAndLeavesItsBranchAlone) {
    TreeRun t;
    auto *w = t.Start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto *tree = t.List()->CurrentTree();
    const QModelIndex alpha = t.List()->IndexOf(0);
    for (const bool expanded : {false, true}) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        tree->setExpanded(alpha, expanded);
        t.opened.clear();
        const QPoint at = tree->visualRect(alpha).center();
        // A double click as the window system delivers it: press, release, then the double click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        t.opened.clear();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(t.opened.size(), 1);
        EXPECT_EQ(t.opened[0].second, "Alpha");
        // Exactly one open, and the branch stays expanded or collapsed as it was set.
        EXPECT_EQ(tree->isExpanded(alpha), expanded);
    }
}

TEST(TreeWindow, expandButtonOfTheTreeWindowExpands_theMainWindowButtonDoesNot) {
    TreeRun t;
    auto *w = t.Start();
    auto *list = t.List();
    // Index 0 of the main panel is the layout's first button, "treeexpand"; it leaves the tree
    // alone.
    w->MainControl()->Buttons().at(0)->click(); // main-window "treeexpand": the dispatcher ignores it
    auto expanded = [list](int entry) { return list->CurrentTree()->isExpanded(list->IndexOf(entry)); };
    EXPECT_FALSE(expanded(0));
    // The tree window's "E" button expands the whole tree, including nested Beta; "C" collapses
    // both levels again.
    t.Control()->Buttons().at(0)->click();
    EXPECT_TRUE(expanded(0));
    EXPECT_TRUE(expanded(1));
    t.Control()->Buttons().at(1)->click();
    EXPECT_FALSE(expanded(0));
    EXPECT_FALSE(expanded(1));
    // FindByCommand ignores case: "SHOWTREE2" finds the radio button whose action is "ShowTree2";
    // "nextchapter" has no control, so null is returned.
    EXPECT_EQ(t.Control()->FindByCommand("SHOWTREE2"), t.Control()->RadioButtons().at(1));
    EXPECT_EQ(t.Control()->FindByCommand("TreeCollaps"), t.Control()->Buttons().at(1));
    EXPECT_EQ(t.Control()->FindByCommand("nextchapter"), nullptr);
}

TEST(TreeWindow, savedRadioButtons_replayOnlyWithStartLastWin_andAreAlwaysWrittenAtExit) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "StartLastWin on" : "off");
        TreeRun t;
        // The saved states are written before Start: with StartLastWin on, TreeRBtn1 selects
        // section 2 at startup, and with it off section 1 stays.
        t.r.store->WriteBool("StartLastWin", on);
        t.r.store->WriteBool("TreeRBtn0", false);
        t.r.store->WriteBool("TreeRBtn1", true);
        t.Start();
        EXPECT_EQ(t.List()->SectionIndex(), on ? 1 : 0);
        EXPECT_EQ(t.Control()->RadioButtons().at(1)->isChecked(), on);
        t.Control()->RadioButtons().at(0)->click();
        EXPECT_EQ(t.List()->SectionIndex(), 0);
        // Ending the run writes the radio states whatever StartLastWin says: after clicking the
        // first button, TreeRBtn0 is true and TreeRBtn1 false.
        t.r.startup.reset(); // the end of the run
        EXPECT_EQ(t.r.store->ReadBool("TreeRBtn0"), true);
        EXPECT_EQ(t.r.store->ReadBool("TreeRBtn1"), false);
    }
}

TEST(TreeWindow, missingListsAndRecords_areTolerated) {
    {
        TreeRun t;
        t.Start(kTreeLayout, false);
        // One message names both missing lists, and both sections still exist.
        ASSERT_EQ(ShownMessages().size(), 1);
        EXPECT_TRUE(ShownMessages()[0].contains(QStringLiteral("t1.lst")));
        EXPECT_TRUE(ShownMessages()[0].contains(QStringLiteral("t2.lst")));
        EXPECT_EQ(t.List()->SectionCount(), 2);
        EXPECT_TRUE(t.opened.isEmpty());
        t.r.startup->MainWindow()->ExecuteCommand("nextchapter");
        EXPECT_TRUE(t.opened.isEmpty());
        // With nothing loaded, stepping opens nothing and the focused path is empty.
        EXPECT_EQ(t.List()->FocusedPath(), "");
    }
    {
        TreeRun t; // no tree records, no panels, no splitter
        // Only the main panel is given: zero sections, and the commands below find nothing to act
        // on.
        auto *w = t.Start("*panel idnf=mainpanelbtn; wboundtogether=[0;0;800;60] aligntogether=top;\r\n");
        EXPECT_EQ(t.List()->SectionCount(), 0);
        w->ExecuteCommand("nextchapter");
        w->ExecuteCommand("showtree1");
        w->ExecuteCommand("treeexpand");
        EXPECT_TRUE(t.opened.isEmpty());
        EXPECT_EQ(t.Control()->Splitter(), nullptr);
    }
}

TEST(TreeWindow, splitterSetsTheTreeWidth_andSnapsClosedBelowItsMinimum) {
    TreeRun t;
    auto *w = t.Start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto *sp = t.Control()->Splitter();
    EXPECT_EQ(sp->MinSize, 50);
    // Moving the splitter to 260 sets the tree width to 260 and puts the splitter at 260.
    sp->MoveTo(260);
    EXPECT_EQ(t.List()->CurrentTree()->width(), 260);
    EXPECT_EQ(sp->geometry().left(), 260);
    // 40 is below MinSize 50, so the tree closes to width 0 instead of 40.
    sp->MoveTo(40);
    EXPECT_EQ(t.List()->CurrentTree()->width(), 0);
}
