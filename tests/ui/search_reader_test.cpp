// The search window in the reader: Ctrl+F and the button open it, a hit opens its text with the
// query's words marked, and a saved desktop shows it again at start.
#include "collection_fixture.h"

#include "core/search/search_window_model.h"

#include "platform/html_viewer.h"

#include "ui/annotations/edit_html.h"
#include "ui/search/form_search.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"
#include "ui/tree/form_tree_control.h"
#include "ui/tree/tree_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testfx::ReaderRun;

QString U(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// Runs the action each time the search window is up and modal; the action closes it.
class TWhenSearchShown {
public:
    TWhenSearchShown(ui::TFormMain *main, std::function<void(ui::TFormSearch &)> action) {
        QObject::connect(&m_poll, &QTimer::timeout, [main, action = std::move(action), this] {
            ui::TFormSearch *s = main->Search();
            if (s && s->isVisible() && QApplication::activeModalWidget() == s && !m_busy) {
                m_busy = true;
                ++Shown;
                action(*s);
                m_busy = false;
            }
        });
        m_poll.start(20);
    }
    int Shown = 0;

private:
    QTimer m_poll;
    bool m_busy = false;
};

TEST(SearchReader, ctrlFInTheTree_searches_andAHitOpensItsTextWithTheWordsMarked) {
    TestApp();
    ReaderRun r;
    ASSERT_EQ(r.StartFolder(QStringLiteral(QM_SAMPLE_PROGRAM_DIR)), ui::TStartup::TStatus::Running);
    ui::TFormMain *w = r.startup->MainWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTreeWidget *tree = w->TreeWindows()->TreeList()->CurrentTree();
    ASSERT_NE(tree, nullptr);

    std::string opened;
    bool marked = false;
    TWhenSearchShown when(w, [&](ui::TFormSearch &s) {
        s.QueryEdit->setText(U("исследование"));
        s.ScopeAllTexts->setChecked(true);
        QTest::keyClick(s.QueryEdit, Qt::Key_Return);
        int row = -1;
        for (size_t i = 0; i < s.Lines().size() && row < 0; ++i)
            if (s.Lines()[i].Kind == core::kLineTextHit)
                row = static_cast<int>(i);
        if (row >= 0) {
            opened = s.Lines()[static_cast<size_t>(row)].Ref;
            s.OpenResult(row);
            ui::TTextControl *text = w->TextWindows()->ActiveWindow();
            marked = text && text->Annotations()->HitsShown();
        }
        QTest::keyClick(&s, Qt::Key_Escape);
    });
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(when.Shown, 1) << "Ctrl+F in the tree opened the search window";
    EXPECT_FALSE(w->Search()->isVisible()) << "Esc closed it";
    ASSERT_FALSE(opened.empty()) << "the sample texts hold the word";
    const std::string shown = w->TextWindows()->ActiveWindow()->HtmlText()->Viewer()->CurrentFile();
    EXPECT_NE(shown.find(opened), std::string::npos) << shown;
    EXPECT_TRUE(marked) << "the query's words are marked in the opened text";

    // The marks go when the text window's own command clears them; the window forgets its walk.
    EXPECT_TRUE(w->TextWindows()->ActiveWindow()->Annotations()->ClearHighlights());
    EXPECT_FALSE(w->TextWindows()->ActiveWindow()->Annotations()->HitsShown());

    // The command from a button or a key reaches the same window.
    w->ExecuteCommand("showfind");
    EXPECT_EQ(when.Shown, 2);
}

TEST(SearchReader, savedDesktop_showsTheSearchWindowOncePerPairAtStart) {
    TestApp();
    ReaderRun r;
    r.store->WriteBool("StartLastWin", true);
    r.store->WriteInteger("SaveDasktop1", 2);
    r.store->WriteInteger("SaveDasktop5", 2);
    ASSERT_EQ(r.StartFolder(QStringLiteral(QM_SAMPLE_PROGRAM_DIR)), ui::TStartup::TStatus::Running);
    ASSERT_EQ(core::SearchWindowReopenCount(r.startup->Collection()->Options), 2);
    ui::TFormMain *w = r.startup->MainWindow();
    TWhenSearchShown when(w, [](ui::TFormSearch &s) { s.close(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return when.Shown == 2; }, 30000));
    QTest::qWait(100);
    EXPECT_EQ(when.Shown, 2) << "once per saved pair, no more";
}

} // namespace
