// The contents trees and the search window's result list are item models over core's lists: the
// model tester's checks on the sample collection and on large generated lists, the rows read
// from core's entries and lines, and no item made per entry.
#include "collection_fixture.h"

#include "core/contents/contents_list.h"

#include "ui/search/form_search.h"
#include "ui/tree/contents_model.h"
#include "ui/tree/form_tree_control.h"
#include "ui/tree/tree_list.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QListView>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

using testfx::Fixture;
using testfx::ReaderRun;
using testfx::W;

// The model tester's findings while it lives: it reports through qWarning, which fails nothing.
class TTesterRun {
public:
    // The static pointer and the handler are set before the tester is built, because the tester
    // checks the model as soon as it is constructed; later checks run as the model emits its
    // change signals.
    explicit TTesterRun(QAbstractItemModel *model) {
        s_found = &m_found;
        m_previous = qInstallMessageHandler(&Collect);
        m_tester =
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // Undone in reverse: the tester goes first so it reports nothing after the old handler is
    // back, and s_found is cleared last so Collect keeps nothing that arrives afterwards.
    ~TTesterRun() {
        m_tester.reset();
        qInstallMessageHandler(m_previous);
        s_found = nullptr;
    }
    const QStringList &Found() const { return m_found; }

private:
    // Keeps only warnings, criticals and fatals, and of these only the tester's: those logged
    // under the qt.modeltest category or whose text begins with FAIL!. Nothing is passed on to the
    // previous handler.
    static void Collect(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (s_found && type != QtDebugMsg && type != QtInfoMsg &&
            ((context.category && QByteArray(context.category) == "qt.modeltest") ||
             text.startsWith(QLatin1String("FAIL!"))))
            *s_found << text;
    }

    // Static because a message handler is a plain function with no object to reach. One run
    // collects at a time; a second would repoint it until either destructor sets it back to null.
    static inline QStringList *s_found = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_found;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Every entry's row, parent and caption as the model gives them, against core's list.
void ExpectRowsFromEntries(const ui::TContentsModel &model, const core::TContentsEntries &entries) {
    // children[p + 1] counts the children of entry p seen so far, and slot 0 counts the top level,
    // whose Parent is -1. For parents -1, 0, 0, -1 the rows expected are 0, 0, 1, 1, and the
    // counts end as {2, 2, 0, 0, 0}.
    std::vector<int> children(entries.size() + 1, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const core::TContentsEntry &e = entries[i];
        const QModelIndex index = model.IndexOf(static_cast<int>(i));
        ASSERT_TRUE(index.isValid()) << i;
        EXPECT_EQ(ui::TContentsModel::EntryOf(index), static_cast<int>(i));
        EXPECT_EQ(index.parent(), model.IndexOf(e.Parent)) << i;
        // Rows follow file order under each parent, so an entry's row is the number of its earlier
        // siblings. Each Parent must lie in -1 .. size - 1 for its slot to exist.
        EXPECT_EQ(index.row(), children[static_cast<size_t>(e.Parent + 1)]++) << "file order under the parent";
        // The round trip from row and parent back to an index must give the same index.
        EXPECT_EQ(model.index(index.row(), 0, index.parent()), index);
        EXPECT_EQ(model.data(index, Qt::DisplayRole).toString(), platform::FromCp1251(e.Caption)) << i;
    }
    // After the loop every slot holds its full child count. It is compared with rowCount at the
    // top level and under each entry, including leaves, which must report 0.
    EXPECT_EQ(model.rowCount(), children[0]);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(model.rowCount(model.IndexOf(static_cast<int>(i))), children[i + 1]) << i;
}

// A contents list of n entries nested up to four deep, every caption holding the same word.
std::string LargeList(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) {
        // Every seventh entry is top level, and the rest sit 1 to 3 tabs deep by i % 3: i = 7
        // gives 0, i = 8 gives 3, i = 1 gives 2. With n = 30000 this makes (30000 + 6) / 7 = 4286
        // top-level entries.
        const int depth = i % 7 == 0 ? 0 : 1 + i % 3;
        // Each line is tabs for the depth, a file name, a semicolon, then a caption ending in the
        // entry's number and CRLF. Every caption therefore differs, yet all hold the same words.
        list += std::string(static_cast<size_t>(depth), '\t') + "Works\\t" + std::to_string(i) + ".htm;" +
                W("Реферат о реформе, часть ") + std::to_string(i) + "\r\n";
    }
    return list;
}

// A layout of one tree section listing big.lst, with a button panel, a tree panel and a splitter,
// so the large list is the window's only contents.
const char *kOneTree =
    "*tree idnf=htmltree; width=240; selectcolor=1,2,3; selectcolortext=4,5,6; fnlist=big.lst; number=1;\r\n"
    "*panel idnf=treepanelbtn; wboundtogether=[0;0;800;30] aligntogether=top;\r\n"
    "*panel idnf=treepaneltree; wboundtogether=[0;0;800;400] aligntogether=client;\r\n"
    "*splitter idnf=htmlsplitter; color=200,200,200; minsize=50;\r\n";

} // namespace

TEST(ItemModels, contentsTrees_ofTheSampleCollection_passTheModelTester_andShowCoresEntries) {
    TestApp();
    ReaderRun r;
    ASSERT_EQ(r.StartFolder(QStringLiteral(QM_SAMPLE_PROGRAM_DIR)), ui::TStartup::TStatus::Running);
    ui::TFormMain *w = r.startup->MainWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ui::TTreeList *list = w->TreeWindows()->TreeList();
    ASSERT_GT(list->SectionCount(), 0);
    for (int section = 0; section < list->SectionCount(); ++section) {
        SCOPED_TRACE(section);
        ui::TContentsModel *model = list->Model(section);
        ASSERT_EQ(list->Tree(section)->model(), model);
        // Same address: the model reads the tree list's own entries, so a copy would fail here
        // even with equal rows.
        EXPECT_EQ(&model->Entries(), &list->Entries(section)) << "the rows are core's list, not a copy";
        ASSERT_FALSE(model->Entries().empty());
        // From here on, every signal the model emits while the view is driven is checked.
        TTesterRun tester(model);
        ExpectRowsFromEntries(*model, list->Entries(section));
        // The view driven while the tester watches: sections, expanding, stepping, a new list.
        list->SetSection(section);
        list->FullExpand();
        // Selects the last entry, deep in the list, before stepping back one chapter.
        list->SelectByIndex(static_cast<int>(model->Entries().size()) - 1);
        list->PrevChapter();
        list->FullCollapse();
        // The copy is made before SetEntries runs, so the model is handed a distinct list with the
        // same rows and resets over it while the tester watches.
        model->SetEntries(core::TContentsEntries(model->Entries()));
        // The findings, joined one per line, become the failure message.
        EXPECT_TRUE(tester.Found().isEmpty()) << tester.Found().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(ItemModels, aLargeContentsList_opensAsAModelWithoutItems_andPassesTheModelTester) {
    constexpr int kEntries = 30000;
    Fixture f;
    f.layout = kOneTree;
    f.Write({{"Works\\big.lst", LargeList(kEntries)}});
    ReaderRun r;
    ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running);
    ui::TFormMain *w = r.startup->MainWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ui::TTreeList *list = w->TreeWindows()->TreeList();
    ASSERT_EQ(list->SectionCount(), 1);
    QTreeView *tree = list->CurrentTree();
    // A null cast shows the tree is a plain view over a model, with no item object made per entry.
    EXPECT_EQ(qobject_cast<QTreeWidget *>(tree), nullptr) << "a view over a model, not a widget of items";
    auto *model = qobject_cast<ui::TContentsModel *>(tree->model());
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Entries().size(), static_cast<size_t>(kEntries));
    // Counted by the model from core's list: 4286 for 30000 entries, since LargeList puts every
    // seventh entry at the top level.
    EXPECT_EQ(model->rowCount(), (kEntries + 6) / 7) << "the top level, counted in core's list";
    ExpectRowsFromEntries(*model, list->Entries(0));

    // Far down the list by the reader's own navigation, then by keys.
    list->SelectByIndex(kEntries - 2);
    // Entry 29998 has 29998 % 7 = 3 and 29998 % 3 = 1, so depth 2. Selecting it must expand its
    // ancestors, which the check on its parent confirms.
    EXPECT_EQ(list->FocusedCaption(), W("Реферат о реформе, часть ") + std::to_string(kEntries - 2));
    EXPECT_TRUE(tree->isExpanded(list->IndexOf(kEntries - 2).parent()));
    // Entry 29999 has 29999 % 7 = 4 and 29999 % 3 = 2, so depth 3, one level below entry 29998;
    // Right therefore expands 29998.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Right); // the last entry is its child
    EXPECT_TRUE(tree->isExpanded(list->IndexOf(kEntries - 2)));
    QTest::keyClick(tree, Qt::Key_Down);
    // With entry 29998 expanded, Down moves to its first child, entry 29999, the last of the list.
    EXPECT_EQ(list->FocusedIndex(), kEntries - 1);

    // Started only now, so its construction checks run over the full 30000-entry model, and it
    // then watches the whole-tree expand and collapse.
    TTesterRun tester(model);
    list->FullExpand();
    list->FullCollapse();
    EXPECT_TRUE(tester.Found().isEmpty()) << tester.Found().join(QLatin1Char('\n')).toStdString();
}

namespace {

// The search window alone over a collection and a section's contents.
struct TSearchRun {
    // Collection and Settings are declared before Window, which is given both by reference.
    // Members are destroyed in reverse order, so the window goes first.
    std::unique_ptr<core::TCollection> Collection;
    core::TMemorySettingsStore Settings;
    core::TContentsEntries Contents;
    std::unique_ptr<ui::TFormSearch> Window;

    // With no list given, the first contents section of the collection's layout is read and the
    // loop stops after it. If the layout has none, Contents stays empty.
    explicit TSearchRun(core::TContentsEntries contents = {}) {
        TestApp();
        Collection = core::OpenCollection(QM_SAMPLE_PROGRAM_DIR);
        Contents = std::move(contents);
        if (Contents.empty())
            for (const core::RData *s : core::ContentsSections(Collection->LayoutRecords)) {
                Contents = core::ReadContentsList(*Collection, s->ListFile);
                break;
            }
        ui::TSearchHooks h;
        // The hook hands the window a pointer into this run, so each call reaches the run's
        // Contents as it is at that moment.
        h.CurrentContents = [this] { return &Contents; };
        Window = std::make_unique<ui::TFormSearch>(*Collection, Settings, h);
    }

    // Each box is clicked, as a user would, only when it differs from the wanted state, since a
    // click toggles it. Then the query is set and the search is run.
    void Search(const char *utf8, bool contents, bool allTexts) {
        ui::TFormSearch &w = *Window;
        if (w.ScopeContents->isChecked() != contents)
            w.ScopeContents->click();
        if (w.ScopeAllTexts->isChecked() != allTexts)
            w.ScopeAllTexts->click();
        w.QueryEdit->setText(QString::fromUtf8(utf8));
        w.RunSearch();
    }

    // One row per line of the window's result, each row's text being that line's text converted
    // from CP1251. The first mismatch stops the check.
    void ExpectRowsFromLines() const {
        QAbstractItemModel *m = Window->ResultList->model();
        const auto &lines = Window->Lines();
        ASSERT_EQ(m->rowCount(), static_cast<int>(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(m->data(m->index(static_cast<int>(i), 0)).toString(), platform::FromCp1251(lines[i].Text)) << i;
    }
};

} // namespace

TEST(ItemModels, resultList_passesTheModelTester_overSearchesOfTheSampleCollection) {
    TSearchRun run;
    run.Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.Window.get()));
    // One tester watches the same model across all four searches, so each search's replacement of
    // the rows must keep the model consistent.
    TTesterRun tester(run.Window->ResultList->model());
    struct Case {
        const char *name;
        const char *query;
        bool contents, allTexts;
    };
    const Case cases[] = {
        {"texts and contents", "реформы", true, true},
        {"many texts", "ение", false, true},
        {"nothing found", "жжжщщщ", true, true},
        {"contents only", "реформы", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run.Search(c.query, c.contents, c.allTexts);
        run.ExpectRowsFromLines();
    }
    EXPECT_TRUE(tester.Found().isEmpty()) << tester.Found().join(QLatin1Char('\n')).toStdString();
}

TEST(ItemModels, aLargeResultList_isReadFromCoresLines_andPassesTheModelTester) {
    constexpr int kEntries = 30000;
    core::TContentsEntries contents;
    for (int i = 0; i < kEntries; ++i)
        core::AddContentsLine(contents, "Works\\t" + std::to_string(i) + ".htm;" + W("Реферат о реформе, часть ") +
                                            std::to_string(i));
    TSearchRun run(std::move(contents));
    run.Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.Window.get()));
    TTesterRun tester(run.Window->ResultList->model());
    run.Search("реформе", true, false);
    // When searching the contents only, every caption holds the word, so the result is 30001
    // lines: the heading plus each entry.
    ASSERT_EQ(run.Window->Lines().size(), static_cast<size_t>(kEntries) + 1) << "the heading and every entry";
    EXPECT_EQ(qobject_cast<QListWidget *>(run.Window->ResultList), nullptr);
    run.ExpectRowsFromLines();
    // The last line is reached and drawn like the first.
    run.Window->ResultList->scrollToBottom();
    // Row kEntries is the last of the 30001 rows.
    const QModelIndex last = run.Window->ResultList->model()->index(kEntries, 0);
    // After scrolling to the bottom, the last row's rectangle must overlap the viewport, so the
    // view has laid it out and can show it.
    EXPECT_TRUE(run.Window->ResultList->viewport()->rect().intersects(run.Window->ResultList->visualRect(last)));
    EXPECT_TRUE(tester.Found().isEmpty()) << tester.Found().join(QLatin1Char('\n')).toStdString();
}
