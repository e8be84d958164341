// The main window: commands, keys, the main panel and buttons, attached windows, help windows.
#include "collection_fixture.h"

#include "core/layout/rdata.h"
#include "core/settings/general_options.h"

#include "platform/html_viewer.h"
#include "platform/print/printer_provider.h"

#include "ui/annotations/comment_form.h"
#include "ui/annotations/form_comments.h"
#include "ui/controls/align_layout.h"
#include "ui/main/form_options.h"
#include "ui/main/main_control.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"
#include "ui/text/text_output.h"
#include "ui/titul/titul_wizard.h"
#include "ui/tree/form_tree_control.h"
#include "ui/tree/tree_list.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using testfx::Fixture;
using testfx::ReaderRun;

// Records each command the window dispatches, with the screen rectangle it came with; the two
// lists stay in step, index by index. Watch replaces the window's OnDispatched, so only one
// recorder hears a window at a time.
struct Dispatched {
    QList<core::TCommandMatch> matches;
    QList<ui::TScreenRect> rects;
    void Watch(ui::TFormMain *w) {
        w->OnDispatched = [this](const core::TCommandMatch &m, const ui::TScreenRect &r) {
            matches << m;
            rects << r;
        };
    }
};

// Writes the fixture with the given layout lines, empty by default, and starts the reader on it.
// It prints the startup error if the reader does not reach Running.
ui::TFormMain *StartWith(Fixture &f, ReaderRun &r, const std::string &layout = "") {
    f.layout = layout;
    f.Write();
    EXPECT_EQ(r.Start(f), ui::TStartup::TStatus::Running) << r.startup->Error().toStdString();
    return r.startup->MainWindow();
}

// A top button panel holding two 64-by-64 buttons, Find and Info. Info's second glyph, none.bmp,
// is the one the button test expects to be missing.
const char *kPanelAndButtons = "*panel idnf=mainpanelbtn; wboundtogether=[0;0;800;72] aligntogether=top;\r\n"
                               "*btn idnf=mainbtn; wboundtogether=[4;4;64;64] caption=Find; hint=h; "
                               "gfnglyph=g.bmp; wfnglyph=w.bmp; action=showfind;\r\n"
                               "*btn idnf=mainbtn; wboundtogether=[72;4;64;64] caption=Info; hint=h; "
                               "gfnglyph=g.bmp; wfnglyph=none.bmp; action=showinfo;\r\n";

} // namespace

TEST(MainWindow, commandEvent_reachesTheDispatcher) {
    Fixture f;
    ReaderRun r;
    auto *w = StartWith(f, r);
    Dispatched d;
    d.Watch(w);
    // Posting only queues the command. Names are matched without regard to case, and a trailing
    // number is kept, so ShowTree2 becomes ShowTree with 2.
    ui::TFormMain::PostCommand(w, "ShowTree2");
    ui::TFormMain::PostCommand(w, "SHOWTEXT");
    EXPECT_TRUE(d.matches.isEmpty()); // posted, not yet run
    // Processing events runs both commands in the order they were posted.
    QCoreApplication::processEvents();
    ASSERT_EQ(d.matches.size(), 2);
    EXPECT_EQ(d.matches[0], (core::TCommandMatch{core::TDispatch::ShowTree, 2}));
    EXPECT_EQ(d.matches[1].Kind, core::TDispatch::ShowText);
    // A posted command comes from no button, so its rectangle is the empty one.
    EXPECT_EQ(d.rects[1], ui::TScreenRect{});
}

TEST(MainWindow, f1AnywhereInTheWindow_runsShowHelp_andTheHelpWindowClosesAtExit) {
    Fixture f;
    ReaderRun r;
    // The help page is written before the reader starts.
    QDir(f.Folder()).mkpath(QStringLiteral("help"));
    QFile help(f.Folder() + QStringLiteral("help/index.htm"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<html><body>help</body></html>");
    help.close();
    auto *w = StartWith(f, r, kPanelAndButtons);
    Dispatched d;
    d.Watch(w);
    QWidget *button = w->MainControl()->Buttons().at(0);
    // F1 on a panel button is enough: the command is dispatched at once, with no events processed
    // in between.
    QTest::keyClick(button, Qt::Key_F1);
    ASSERT_EQ(d.matches.size(), 1);
    EXPECT_EQ(d.matches[0].Kind, core::TDispatch::ShowHelp);
    // QPointer goes null if the help window is deleted, so the check after closing holds whether
    // it is hidden or destroyed.
    QPointer<QWidget> helpWindow = w->HelpWindow();
    ASSERT_TRUE(helpWindow);
    EXPECT_TRUE(helpWindow->isVisible());
    EXPECT_EQ(helpWindow->windowTitle(), QStringLiteral("Справка: ") + w->windowTitle());

    // A foreign window with a title of the same form must stay open: closing the main window
    // closes only its own help window.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Справка: другое"));
    other.show();
    w->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(!helpWindow || !helpWindow->isVisible());
    EXPECT_TRUE(other.isVisible());
}

TEST(MainWindow, textShortcuts_actOnTheShownTextWhereverTheFocusIsInTheWindow) {
    TestApp();
    ReaderRun r;
    ASSERT_EQ(r.StartFolder(QStringLiteral(QM_SAMPLE_PROGRAM_DIR)), ui::TStartup::TStatus::Running);
    ui::TFormMain *w = r.startup->MainWindow();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->OpenText("Works\\lit01.htm", {});
    ui::TFormTextControl *texts = w->TextWindows();
    ASSERT_TRUE(texts->ActiveWindow());
    // Each hook adds one word, so a key that fires twice, or on the wrong text, shows in the list.
    QStringList done;
    texts->OnAddFavorite = [&](int, int, const std::string &file, const std::string &) {
        // Only what precedes the first = of the file argument is compared.
        done << QStringLiteral("favourite ") + QString::fromStdString(file).section(QLatin1Char('='), 0, 0);
    };
    texts->OnPrintText = [&](ui::TTextControl *) { done << QStringLiteral("print"); };
    texts->OnPreviewText = [&](ui::TTextControl *) { done << QStringLiteral("preview"); };
    texts->OnExportText = [&](ui::TTextControl *) { done << QStringLiteral("export"); };
    // Ctrl+K is heard at the dispatcher as ShowComments rather than through a text hook.
    w->OnDispatched = [&](const core::TCommandMatch &m, const ui::TScreenRect &) {
        if (m.Kind == core::TDispatch::ShowComments)
            done << QStringLiteral("comments");
    };

    struct Key {
        QKeyCombination keys;
        QString expected;
    };
    const Key keys[] = {
        {Qt::ControlModifier | Qt::Key_D, QStringLiteral("favourite lit01.htm")},
        {Qt::ControlModifier | Qt::Key_P, QStringLiteral("print")},
        {Qt::ControlModifier | Qt::Key_F2, QStringLiteral("preview")},
        {Qt::ControlModifier | Qt::Key_E, QStringLiteral("export")},
        {Qt::ControlModifier | Qt::Key_K, QStringLiteral("comments")},
    };
    struct Place {
        const char *name;
        QWidget *widget;
    };
    // Four places that can hold focus: the tree, a panel button, the first line edit found in the
    // window, and the text viewer. Every key must act on the shown text from each of them.
    const Place places[] = {
        {"the contents tree", w->TreeWindows()->TreeList()->CurrentTree()},
        {"a button of the main panel", w->MainControl()->Buttons().at(0)},
        {"the text's size field", w->findChild<QLineEdit *>()},
        {"the text", texts->ActiveWindow()->HtmlText()->Viewer()},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        ASSERT_TRUE(place.widget);
        for (const Key &k : keys) {
            SCOPED_TRACE(k.expected.toStdString());
            place.widget->setFocus();
            // Focus can arrive after an event turn, so the click waits until the widget has it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return place.widget->hasFocus(); }));
            done.clear();
            QTest::keyClick(place.widget, k.keys.key(), k.keys.keyboardModifiers());
            EXPECT_EQ(done, QStringList{k.expected}) << "once, on the shown text";
            // Opening comments can take activation from the main window. The comments window is
            // therefore closed, and the main window made active again, before the next key.
            if (ui::TFormComments *comments = w->Comments())
                comments->close();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        }
    }
}

TEST(MainWindow, helpFromAModalWindow_comesUpAboveItAndTakesInput_thePreviewsAtThePrintingTopic) {
    TestApp();
    ReaderRun r;
    ASSERT_EQ(r.StartFolder(QStringLiteral(QM_SAMPLE_PROGRAM_DIR)), ui::TStartup::TStatus::Running);
    ui::TFormMain *w = r.startup->MainWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->OpenText("Works\\lit01.htm", {});
    QTemporaryDir out;
    // Printing goes to a PDF in a temporary folder, so the preview and the wizard need no real
    // printer.
    w->TextOutput()->SetPrinters(std::make_unique<platform::TPdfPrinters>(out.filePath(QStringLiteral("p.pdf"))));

    struct Case {
        const char *name;
        const char *window;         // its class
        std::function<void()> open; // runs the modal window until it is closed
        QString topic;
    };
    const Case cases[] = {
        {"the search window", "ui::TFormSearch", [w] { w->ExecuteCommand("showfind"); }, QString()},
        {"the comment window", "ui::TCommentForm", [w] { w->CommentForm()->Edit({}); }, QString()},
        {"the print preview", "ui::TPreviewForm", [w] { w->TextOutput()->Preview(w->TextWindows()->ActiveWindow()); },
         QStringLiteral("print")},
        {"the title page wizard", "ui::TTitulWizard", [w] { w->TitulWizard()->ShowModal(); }, QStringLiteral("print")},
    };
    // Each open call blocks until its modal window closes, so the checks run from a timer inside
    // that window's own event loop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool checked = false;
        // Looked at on every turn of whichever loop runs: the preview formats under a status window
        // of its own before it shows.
        QTimer poll;
        // With interval 0 the timer fires on each turn of whichever event loop is running. It
        // waits until the active modal widget is visible and of the case's class, so a status
        // window shown first is passed over.
        QObject::connect(&poll, &QTimer::timeout, w, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || !modal->inherits(c.window))
                return;
            poll.stop();
            // F1 goes to the modal's focused widget, or to the modal itself when nothing in it has
            // focus.
            QWidget *focus = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(focus, Qt::Key_F1);
            auto *help = qobject_cast<QTextBrowser *>(w->HelpWindow());
            // Set before the assertions: a failed ASSERT leaves only this lambda, and its failure
            // is still recorded.
            checked = true;
            ASSERT_TRUE(help);
            EXPECT_TRUE(help->isVisible());
            ASSERT_TRUE(help->windowHandle());
            // The topic is empty for the search and comment windows, and print for the preview and
            // the wizard.
            EXPECT_EQ(help->windowHandle()->transientParent(), modal->windowHandle()) << "above the modal window";
            EXPECT_EQ(help->source().fragment(), c.topic);
            // Keys as the window system delivers them: a window blocked by the modal one drops them.
            help->verticalScrollBar()->setValue(0);
            QTest::keyClick(help->windowHandle(), Qt::Key_End);
            EXPECT_GT(help->verticalScrollBar()->value(), 0) << "the help takes input";
            // Closing the modal window ends its loop, so open returns.
            help->close();
            modal->close();
        });
        poll.start(0);
        c.open();
        poll.stop();
        EXPECT_TRUE(checked);
        // No modal window may be left open for the next case.
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
}

TEST(MainControl, panelAndButtonFromTheSameFourNumbers_endUpDifferent) {
    Fixture f;
    ReaderRun r;
    auto *w = StartWith(f, r,
                        "*panel idnf=mainpanelbtn; wboundtogether=[10;10;110;40] aligntogether=none;\r\n"
                        "*btn idnf=mainbtn; wboundtogether=[10;10;110;40] caption=B; hint=; gfnglyph=; "
                        "wfnglyph=; action=zoom;\r\n");
    auto *mc = w->MainControl();
    // The panel reads [10;10;110;40] as left, top, right, bottom, giving 100 by 30 at (10, 10).
    // The button reads the same numbers as left, top, width, height, giving 110 by 40.
    EXPECT_EQ(mc->MainPanel()->geometry(), QRect(10, 10, 100, 30));
    ASSERT_EQ(mc->Buttons().size(), 1);
    EXPECT_EQ(mc->Buttons()[0]->geometry(), QRect(10, 10, 110, 40));
    EXPECT_EQ(mc->Buttons()[0]->parentWidget(), mc->MainPanel());
}

TEST(MainControl, buttonsSitOnThePanelCurrentWhenTheyAreRead) {
    Fixture f;
    ReaderRun r;
    auto *w = StartWith(f, r,
                        "*btn idnf=mainbtn; wboundtogether=[1;1;10;10] caption=Orphan; hint=; gfnglyph=; "
                        "wfnglyph=; action=zoom;\r\n"
                        "*panel idnf=mainpanelbtn; wboundtogether=[0;0;800;40] aligntogether=top;\r\n"
                        "*btn idnf=mainbtn; wboundtogether=[1;1;30;30] caption=A; hint=; gfnglyph=; "
                        "wfnglyph=; action=zoom;\r\n"
                        "*panel idnf=mainpanelbtn; wboundtogether=[0;0;800;40] aligntogether=bottom;\r\n"
                        "*btn idnf=mainbtn; wboundtogether=[1;1;30;30] caption=B; hint=; gfnglyph=; "
                        "wfnglyph=; action=zoom;\r\n");
    // Each button goes on the panel read most recently before it: Orphan comes before any panel, A
    // follows the top panel, and B follows the bottom one.
    const auto &b = w->MainControl()->Buttons();
    ASSERT_EQ(b.size(), 3);
    // With no panel yet, Orphan is a hidden child of the main window.
    EXPECT_EQ(b[0]->parentWidget(), w) << "owned by the window, never a window of its own";
    EXPECT_FALSE(b[0]->isWindow());
    EXPECT_FALSE(b[0]->isVisible());
    QWidget *first = b[1]->parentWidget();
    QWidget *second = b[2]->parentWidget();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // The main panel is the last one read.
    EXPECT_EQ(w->MainControl()->MainPanel(), second);
    // Edge alignment: the top panel at the top, the bottom panel at the bottom, full width.
    EXPECT_EQ(first->geometry(), QRect(0, 0, w->width(), 40));
    // For a 40-high panel in a window of height H, the bottom panel's top edge is at H - 40.
    EXPECT_EQ(second->geometry(), QRect(0, w->height() - 40, w->width(), 40));
}

TEST(MainControl, buttonClick_dispatchesItsCommandWithItsScreenRect_andShowInfoOpensTheMenuBelow) {
    Fixture f;
    ReaderRun r;
    f.Write(); // the glyph read from the archive
    auto *w = StartWith(f, r, kPanelAndButtons);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Dispatched d;
    d.Watch(w);
    auto *info = w->MainControl()->Buttons().at(1);
    EXPECT_TRUE(info->icon().isNull()); // a missing glyph leaves the button without a picture
    EXPECT_EQ(info->text(), QStringLiteral("Info"));
    EXPECT_EQ(info->toolTip(), QStringLiteral("h"));
    QTest::mouseClick(info, Qt::LeftButton);
    ASSERT_EQ(d.matches.size(), 1);
    EXPECT_EQ(d.matches[0].Kind, core::TDispatch::ShowInfo);
    const QPoint tl = info->mapToGlobal(QPoint(0, 0));
    // The rectangle is the button's global top-left and bottom-right: for a 64-by-64 button at (x,
    // y) it is x, y, x + 64, y + 64.
    EXPECT_EQ(d.rects[0], (ui::TScreenRect{tl.x(), tl.y(), tl.x() + 64, tl.y() + 64}));
    QMenu *menu = w->MainControl()->InfoMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    // ShowInfo opens the menu just below the button, at its left edge.
    EXPECT_EQ(menu->pos(), QPoint(tl.x(), tl.y() + 64));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Помощь"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Все комментарии"));
    EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("О программе"));
    menu->hide();
    // The first item, Помощь, dispatches ShowHelp when triggered.
    menu->actions()[0]->trigger();
    ASSERT_EQ(d.matches.size(), 2);
    EXPECT_EQ(d.matches[1].Kind, core::TDispatch::ShowHelp);
}

TEST(MainWindow, attachedWindowsFollowTheMove_butNotWhileMaximised) {
    Fixture f;
    ReaderRun r;
    auto *w = StartWith(f, r);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QWidget child;
    child.move(300, 300);
    child.show();
    // Once attached, the child moves by the same offset as the main window: from (300, 300), a
    // move of (10, 20) puts it at (310, 320).
    w->AttachWindow(&child);
    const QPoint start = w->pos();
    w->move(start + QPoint(10, 20));
    QCoreApplication::processEvents();
    EXPECT_EQ(child.pos(), QPoint(310, 320));
    w->setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    const QPoint childBefore = child.pos();
    ASSERT_TRUE(w->isMaximized());
    // A real move would end the maximised state here, so the window reports one as the system would.
    const QPoint moved = w->LastKnownPos() + QPoint(5, 5);
    // While maximised, the child stays where it was, yet the reported position is still recorded
    // as the last known one.
    w->WindowMoved(moved);
    EXPECT_EQ(child.pos(), childBefore);
    EXPECT_EQ(w->LastKnownPos(), moved);
}

TEST(FormOptions, okStoresBothBoxes_cancelAndRefreshChangeNothing) {
    Fixture f;
    ReaderRun r;
    auto *w = StartWith(f, r);
    auto *o = w->Options();
    // Presses a dialog button found by its object name.
    auto click = [o](const char *name) { o->findChild<QPushButton *>(QLatin1String(name))->click(); };
    EXPECT_FALSE(o->StartLastWinBox()->isChecked());
    EXPECT_TRUE(o->SaveHistoryBox()->isChecked());

    // Cancel after changing both boxes.
    QTimer::singleShot(0, o, [&] {
        o->StartLastWinBox()->setChecked(true);
        o->SaveHistoryBox()->setChecked(false);
        click("Cancel");
    });
    // ShowModal blocks. The zero-delay timer queued just before it runs inside the dialog's loop,
    // changes the boxes and closes the dialog.
    EXPECT_EQ(o->ShowModal(), ui::TMSForm::mrCancel);
    EXPECT_FALSE(r.startup->Collection()->Options.StartLastWin);
    // Cancel writes nothing: the key is not even created in the store.
    EXPECT_FALSE(r.store->ValueExists("StartLastWin"));

    // The next showing shows the stored values again; Esc cancels too.
    QTimer::singleShot(0, o, [&] {
        // The boxes are refilled from the stored values on each showing, not kept from the
        // cancelled one.
        EXPECT_FALSE(o->StartLastWinBox()->isChecked());
        EXPECT_TRUE(o->SaveHistoryBox()->isChecked());
        o->StartLastWinBox()->setChecked(true);
        QTest::keyClick(o, Qt::Key_Escape);
    });
    EXPECT_EQ(o->ShowModal(), ui::TMSForm::mrCancel);
    EXPECT_FALSE(r.startup->Collection()->Options.StartLastWin);

    // OK writes both at once.
    QTimer::singleShot(0, o, [&] {
        o->StartLastWinBox()->setChecked(true);
        o->SaveHistoryBox()->setChecked(false);
        click("OK");
    });
    // OK writes both boxes to the collection's options and to the store in one go.
    EXPECT_EQ(o->ShowModal(), ui::TMSForm::mrOk);
    EXPECT_TRUE(r.startup->Collection()->Options.StartLastWin);
    EXPECT_EQ(r.store->ReadBool("StartLastWin"), true);
    EXPECT_EQ(r.store->ReadBool("SaveHistory"), false);

    // "Восстановить" then "Отмена": nothing changes.
    QTimer::singleShot(0, o, [&] {
        // Refresh puts the boxes back to their defaults, unchecked and checked, although the
        // stored values are now true and false. Cancel then leaves the stored values as OK wrote
        // them.
        click("Refresh");
        EXPECT_FALSE(o->StartLastWinBox()->isChecked());
        EXPECT_TRUE(o->SaveHistoryBox()->isChecked());
        click("Cancel");
    });
    o->ShowModal();
    EXPECT_TRUE(r.startup->Collection()->Options.StartLastWin);
    EXPECT_FALSE(r.startup->Collection()->Options.SaveHistory);
}

TEST(FormOptions, controlsTakeTheirStatedWidths_unlessTheCaptionWouldBeClipped) {
    Fixture f;
    ReaderRun r;
    auto *o = StartWith(f, r)->Options();
    struct Case {
        const char *name;
        int stated;
    } const cases[] = {{"StartLastWin", 300}, {"SaveHistory", 230}, {"RestoreText", 300}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Found by object name, which matches the names in the cases.
        auto *control = o->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_TRUE(control);
        EXPECT_GE(control->width(), control->sizeHint().width()) << "the caption is whole";
        // A caption wider than the stated width wins: for SaveHistory, stated at 230, a caption
        // needing 250 gives a control of at least 250. Otherwise the width is exactly the stated
        // one.
        if (control->sizeHint().width() <= c.stated) {
            EXPECT_EQ(control->width(), c.stated);
        }
    }
}

TEST(AlignLayout, alignedControlsKeepTheirSetSize_whenTheWindowShrinksAndGrowsAgain) {
    TestApp();
    QWidget window;
    auto *layout = new ui::TAlignLayout(&window);
    auto *top = new QWidget(&window);
    auto *left = new QWidget(&window);
    auto *client = new QWidget(&window);
    top->resize(100, 40);
    left->resize(200, 100);
    layout->AddAligned(top, core::kAlignTop);
    layout->AddAligned(left, core::kAlignLeft);
    layout->AddAligned(client, core::kAlignClient);
    // The middle size, 120 by 30, is smaller than the controls' own sizes. The layout must not
    // take that squeeze as their new size.
    for (const QSize size : {QSize(600, 400), QSize(120, 30), QSize(700, 500)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        layout->setGeometry(QRect(QPoint(0, 0), size));
    }
    // At 700 by 500, top spans the width at its height of 40. Left keeps its 200 width and fills
    // 500 - 40 = 460 below top. Client takes the remaining 500 by 460.
    EXPECT_EQ(top->geometry(), QRect(0, 0, 700, 40));
    EXPECT_EQ(left->geometry(), QRect(0, 40, 200, 460));
    EXPECT_EQ(client->geometry(), QRect(200, 40, 500, 460));
    // A size set from outside (a splitter's move) is the new size.
    left->resize(150, left->height());
    layout->setGeometry(QRect(0, 0, 700, 500));
    // With left at 150, the client starts at 150 and is 700 - 150 = 550 wide.
    EXPECT_EQ(client->geometry(), QRect(150, 40, 550, 460));
}

TEST(FormOptions, restoreTextDefaults_takesEffectAtOnce_andIsWrittenAtTheEnd) {
    Fixture f;
    ReaderRun r;
    r.store->WriteInteger("DefFontSize", 30);
    r.store->WriteInteger("DefBackGround", 0x112233);
    auto *w = StartWith(f, r);
    EXPECT_EQ(r.startup->Collection()->Options.DefFontSize, 30);
    struct Redraws : core::TOptionsObserver {
        int count = 0;
        // Only notifications for the TextView part are counted.
        void OptionsChanged(const core::TGeneralOptions &, core::TOptionsPart part) override {
            count += part == core::TOptionsPart::TextView ? 1 : 0;
        }
    } redrawsHeard;
    // The counter is handed to the window's options observers through heard.
    const core::TObservation<core::TOptionsObserver> heard(w->OptionsObservers(), &redrawsHeard);
    const int &redraws = redrawsHeard.count;
    // Clicks RestoreText and then Cancel, inside the dialog's own loop.
    QTimer::singleShot(0, w->Options(), [&] {
        w->Options()->findChild<QPushButton *>(QStringLiteral("RestoreText"))->click();
        w->Options()->findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
    });
    w->Options()->ShowModal();
    // Restoring text defaults applies on the spot, with one text-view notification and the font
    // size back to 12, even though the dialog was cancelled. The store keeps 30 until the window
    // closes.
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(r.startup->Collection()->Options.DefFontSize, 12);
    EXPECT_EQ(r.store->ReadInteger("DefFontSize"), 30); // not yet
    w->close();
    // Closing the main window writes the restored defaults to the store.
    EXPECT_EQ(r.store->ReadInteger("DefFontSize"), 12);
    EXPECT_EQ(r.store->ReadInteger("DefBackGround"), 0xFFFFFF);
    EXPECT_EQ(r.store->ReadInteger("SaveDasktop1"), -1);
}
