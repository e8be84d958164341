// The demonstration of Ctrl+Alt+D on the sample collection: its steps, the search it drives, the
// results it opens and its end.
#include "collection_fixture.h"

#include "platform/html_viewer.h"

#include "ui/main/demo.h"
#include "ui/search/form_search.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"
#include "ui/tree/form_tree_control.h"
#include "ui/tree/tree_control.h"
#include "ui/tree/tree_list.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testfx::ReaderRun;

struct TDemoRun {
    ReaderRun r;
    ui::TFormMain *w = nullptr;

    void Start() {
        TestApp();
        ASSERT_EQ(r.StartFolder(QStringLiteral(QM_SAMPLE_PROGRAM_DIR)), ui::TStartup::TStatus::Running);
        w = r.startup->MainWindow();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    ui::TDemo *PressCtrlAltD() {
        QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        return w->Demo();
    }
};

TEST(Demo, ctrlAltD_walksTheSteps_searches_opensTwoResults_andEnds) {
    TDemoRun t;
    t.Start();
    ui::TDemo *demo = t.PressCtrlAltD();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->Timer().interval(), 1000);
    EXPECT_TRUE(demo->Timer().isActive());
    // The test ticks in the timer's place, quickly, but lets a running search finish first, as the
    // second between two real ticks does on any usual machine.
    demo->Timer().stop();
    bool ended = false;
    QStringList opened;
    int searchLines = 0;
    bool allTextsAtTheEnd = true;
    demo->OnTerminate = [&] {
        ended = true;
        ui::TFormSearch *s = t.w->Search();
        allTextsAtTheEnd = s->ScopeAllTexts->isChecked();
        s->close();
    };
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (ended)
            return;
        ui::TFormSearch *s = t.w->Search();
        const bool searching = s->isVisible() && s->StopButton->isEnabled();
        if (demo->Step() == 7 && (searching || s->Lines().empty()))
            return;
        if (demo->Step() > 7 && searching)
            return;
        demo->Tick();
        // Which texts the result openings showed, and what the search listed.
        searchLines = std::max(searchLines, static_cast<int>(s->Lines().size()));
        if (ui::TTextControl *text = t.w->TextWindows()->ActiveWindow()) {
            const QString file = QString::fromStdString(text->HtmlText()->Viewer()->CurrentFile());
            if (!file.isEmpty() && (opened.isEmpty() || opened.back() != file))
                opened << file;
        }
    });
    driver.start(30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 120000));
    driver.stop();
    EXPECT_EQ(demo->Step(), ui::TDemo::kLastStep + 1);
    EXPECT_TRUE(t.w->TreeWindows()->TreeControl()->Shown()) << "step 0 showed the tree and text windows";
    EXPECT_GT(searchLines, 0) << "the search of step 6 listed its lines";
    EXPECT_FALSE(allTextsAtTheEnd) << "step 8 searched again without the texts";
    EXPECT_GE(opened.size(), 2) << "the first text and the result of step 7";

    // The tick after step 10 stops the timer.
    demo->Timer().start();
    demo->Tick();
    EXPECT_FALSE(demo->Timer().isActive());
}

TEST(Demo, aSectionWithFewerEntries_staysAsItIs_andTwoDemonstrationsCountApart) {
    TDemoRun t;
    t.Start();
    ui::TDemo *first = t.PressCtrlAltD();
    first->Timer().stop();
    first->Tick(); // step 0: the tree and text windows
    ui::TTreeList *list = t.w->TreeWindows()->TreeList();
    ASSERT_NE(list, nullptr);
    ASSERT_LT(list->Entries(list->SectionIndex()).size(), 101u) << "the sample sections are small";
    const int focused = list->FocusedIndex();
    first->Tick(); // step 1: entry 100
    EXPECT_EQ(list->FocusedIndex(), focused);

    ui::TDemo *second = t.PressCtrlAltD();
    second->Timer().stop();
    EXPECT_NE(first, second);
    EXPECT_EQ(t.w->Demo(), second) << "the newest is kept";
    second->Tick();
    EXPECT_EQ(first->Step(), 2);
    EXPECT_EQ(second->Step(), 1);
}

} // namespace
