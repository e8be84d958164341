// The search window driven as the user drives it, over the sample collection: its controls and
// their layout, the enable rules, searches that list hits, opening a hit, the walk through the
// active text, Stop, the keys, the hints, and the values kept between runs.
#include "test_app.h"

#include "core/annotations/search_marks.h"
#include "core/archive/archive_writer.h"
#include "core/collection/collection.h"
#include "core/contents/contents_list.h"
#include "core/layout/read_struct.h"
#include "core/text/codepage.h"
#include "core/text_window/text_path.h"

#include "platform/html_viewer.h"
#include "platform/qt_color.h"
#include "platform/qt_text.h"

#include "ui/search/form_search.h"
#include "ui/search/roll_panel.h"
#include "ui/search/text_hints.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using platform::FromCp1251;

// Turns a UTF-8 literal into a QString, so the Russian captions, queries and messages written in
// the source compare directly with widget text.
QString U(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// The reader around the window: a text viewer, the sample collection's first section, and a
// record of what the window asked for.
struct TReader {
    // Owned here; each TFormSearch takes it by reference, so the reader must outlive every window
    // built on it.
    std::unique_ptr<core::TCollection> Collection;
    // In-memory store passed to the window; tests read it back to see which values the window kept
    // on destruction.
    core::TMemorySettingsStore Settings;
    // Stays null until MakeViewer or the first OpenText. While it is null, ActiveViewer returns
    // nullptr, and the window then offers no active-text scope.
    std::unique_ptr<platform::THtmlViewer> Viewer;
    // Holds only the first contents section's list. It stays empty when the layout has no contents
    // section.
    core::TContentsEntries Contents;
    // Opened, Marked and Selected record each hook call in order, so a test can count calls and
    // check their arguments.
    std::vector<std::string> Opened;
    std::vector<std::vector<std::string>> Marked;
    std::vector<int> Selected;
    std::vector<QWidget *> Attached;
    int Help = 0, Demo = 0, TreesMade = 0, TreeEnsured = 0;
    bool TreeExists = false;
    // Back the StopMarking and HitsShown hooks. MarkHits sets Shown, and ClearMarks resets it.
    bool Stop = false, Shown = false;
    // Copied into the hooks when Hooks() runs, so it must be set before the window that should see
    // it is constructed.
    bool FormsByDefault = false;

    // TestApp runs first so a Qt application exists before any widget. Without an argument, the
    // sample program folder is opened.
    explicit TReader(std::unique_ptr<core::TCollection> collection = nullptr) {
        TestApp();
        Collection = collection ? std::move(collection) : core::OpenCollection(QM_SAMPLE_PROGRAM_DIR);
        // The loop breaks after one pass, so only the first contents section is read.
        for (const core::RData *s : core::ContentsSections(Collection->LayoutRecords)) {
            Contents = core::ReadContentsList(*Collection, s->ListFile);
            break;
        }
    }

    void MakeViewer() {
        Viewer = std::make_unique<platform::THtmlViewer>(Collection.get());
        Viewer->resize(600, 400);
        Viewer->show();
    }

    // Every lambda captures this. The hooks, and any window holding them, stay valid only while
    // this TReader lives.
    ui::TSearchHooks Hooks() {
        ui::TSearchHooks h;
        h.ActiveViewer = [this] { return Viewer.get(); };
        h.MarkHits = [this](const std::vector<std::string> &words, bool, bool) {
            Marked.push_back(words);
            Shown = true;
        };
        // Returns whether marks were shown before clearing, so a caller can tell whether the clear
        // changed anything.
        h.ClearMarks = [this] {
            const bool had = Shown;
            Shown = false;
            return had;
        };
        h.StopMarking = [this] { return Stop; };
        h.SetStopMarking = [this](bool s) { Stop = s; };
        h.HitsShown = [this] { return Shown; };
        h.SetHitsShown = [this](bool s) { Shown = s; };
        // Records the path before anything else, even if it cannot be split. It creates the viewer
        // on first use, so opening a hit also yields a text window. The file is loaded only when
        // SplitTextPath succeeds, and the second argument is ignored.
        h.OpenText = [this](const std::string &path, const std::string &) {
            Opened.push_back(path);
            if (!Viewer)
                MakeViewer();
            if (const auto p = core::SplitTextPath(path))
                Viewer->LoadFile(p->File);
        };
        h.TreeWindowExists = [this] { return TreeExists; };
        // Sets TreeExists, so later TreeWindowExists calls answer true and a second ShowSearch
        // would not create another tree window.
        h.CreateTreeWindow = [this] {
            ++TreesMade;
            TreeExists = true;
        };
        h.EnsureTreeWindow = [this] { ++TreeEnsured; };
        h.CurrentContents = [this] { return &Contents; };
        h.SelectByIndex = [this](int i) { Selected.push_back(i); };
        h.ShowHelp = [this] { ++Help; };
        h.StartDemo = [this] { ++Demo; };
        h.AttachWindow = [this](QWidget *w) { Attached.push_back(w); };
        // Copied by value here; changing FormsByDefault later has no effect on hooks already
        // built.
        h.WordFormsByDefault = FormsByDefault;
        return h;
    }
};

// Sets the whole text at once. The window still reacts to the change, as the enable-rule test
// shows: rejected text is emptied and multi-line text is cut.
void Type(ui::TFormSearch &w, const char *utf8) {
    w.QueryEdit->setText(U(utf8));
}

// Reads the display text of column 0 straight from the model, so it works whether or not the view
// creates widgets per row.
QStringList ListLines(ui::TFormSearch &w) {
    QStringList out;
    QAbstractItemModel *m = w.ResultList->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, 0)).toString();
    return out;
}

// Clicks the centre of the row's rectangle on the viewport, where the view takes mouse input. The
// row has to be in view for the click to land on it.
void ClickLine(ui::TFormSearch &w, int row) {
    const QRect r = w.ResultList->visualRect(w.ResultList->model()->index(row, 0));
    QTest::mouseClick(w.ResultList->viewport(), Qt::LeftButton, {}, r.center());
}

class SearchWindowUi : public ::testing::Test {
protected:
    // ShownMessages is shared across tests, so it is cleared here. Tests can then count only their
    // own messages, for example exactly one in the enable-rule test.
    void SetUp() override { ShownMessages().clear(); }
};

TEST_F(SearchWindowUi, controls_captionsAndLayout) {
    TReader reader;
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), U("Поиск"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("QueryLabel"))->text(), U("Введите текст для поиска"));
    EXPECT_EQ(w.SearchButton->text(), U("Искать"));
    EXPECT_EQ(w.StopButton->text(), U("Стоп"));
    EXPECT_EQ(w.ScopeGroup->title(), U("  Область поиска  "));
    EXPECT_EQ(w.ScopeContents->text(), U("По оглавлению документов"));
    EXPECT_EQ(w.ScopeAllTexts->text(), U("По всем текстам"));
    EXPECT_EQ(w.ScopeActiveText->text(), U("В активном документе"));
    EXPECT_EQ(w.MatchCaseBox->text(), U("С учетом регистра"));
    EXPECT_EQ(w.WholeWordBox->text(), U("Целое слово"));
    EXPECT_EQ(w.CyclicBox->text(), U("Циклический поиск"));
    EXPECT_EQ(w.AnyWordRadio->text(), U("Хотя бы одно слово (OR)"));
    EXPECT_EQ(w.AllWordsRadio->text(), U("Все слова (AND)"));
    EXPECT_EQ(w.PhraseRadio->text(), U("Поиск фразы целиком"));
    EXPECT_EQ(w.MorePanel->findChild<QLabel *>(QStringLiteral("RollCaption"))->text(), U("Дополнительно"));
    EXPECT_TRUE(w.OptionsGroup->title().isEmpty());
    EXPECT_TRUE(w.ModeGroup->title().isEmpty());
    EXPECT_EQ(reader.Attached, (std::vector<QWidget *>{&w}));

    const QRect edit = w.QueryEdit->geometry(), search = w.SearchButton->geometry(), stop = w.StopButton->geometry(),
                group = w.ScopeGroup->geometry(), list = w.ResultList->geometry(), bar = w.SearchProgress->geometry(),
                panel = w.MorePanel->geometry();
    // The sizes below tie the layout to fixed pixel values; changing a margin in the window breaks
    // these equalities.
    EXPECT_EQ(edit.width(), 300);
    EXPECT_EQ(edit.left(), 10) << "centred in the left column of 320";
    EXPECT_EQ(search.width(), 50);
    EXPECT_EQ(stop.width(), 50);
    // Search (50), a 50 gap and Stop (50) span 150 pixels, centred in the 320 column: (320 - 150)
    // / 2 = 85.
    EXPECT_EQ(search.left(), 85);
    // QRect::right() is the last pixel, so +1 gives the first free column: 85 + 49 + 1 + 50 = 185.
    EXPECT_EQ(stop.left(), search.right() + 1 + 50);
    EXPECT_EQ(search.top(), edit.bottom() + 1 + 10);
    EXPECT_EQ(group.top(), search.bottom() + 1 + 15);
    EXPECT_EQ(group.width(), edit.width() + 6);
    EXPECT_EQ(w.ScopeContents->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(w.ScopeAllTexts->geometry().top(), w.ScopeContents->geometry().bottom() + 1 + 7);
    EXPECT_EQ(group.height(), w.ScopeActiveText->geometry().bottom() + 1 + 15);
    EXPECT_EQ(list.left(), group.right() + 1 + 10);
    EXPECT_EQ(list.top(), 6);
    EXPECT_EQ(list.bottom() + 1, group.bottom() + 1 - 2);
    EXPECT_EQ(bar.top(), list.bottom() + 1 + 3);
    EXPECT_EQ(bar.left(), group.left());
    EXPECT_FALSE(w.SearchProgress->isVisibleTo(&w)) << "hidden until an engine drives it";
    EXPECT_EQ(panel.top(), bar.bottom() + 1 + 3);
    EXPECT_TRUE(w.MorePanel->RolledUp()) << "starts rolled up";
    // The window's starting width is fixed so that the list gets 200 pixels and a 5-pixel right
    // margin.
    EXPECT_EQ(w.InitialWidth(), list.left() + 200 + 5) << "the list starts 200 wide, 5 from the right edge";
    // The minimum width is 20 more than InitialWidth, and the window opens at that minimum.
    EXPECT_EQ(w.minimumWidth(), w.InitialWidth() + 20);
    EXPECT_EQ(w.width(), w.minimumWidth());
    EXPECT_EQ(list.right() + 1, w.width() - 5);
    EXPECT_EQ(w.minimumHeight(), w.maximumHeight()) << "the height is fixed";
    EXPECT_EQ(w.height(), panel.bottom() + 1);

    // Width only: the list, the bar and the panel follow the right edge.
    w.resize(w.width() + 100, w.height() + 50);
    EXPECT_EQ(w.height(), panel.bottom() + 1);
    EXPECT_EQ(w.ResultList->geometry().right() + 1, w.width() - 5);
    EXPECT_EQ(w.SearchProgress->geometry().right() + 1, w.width() - 5);
    EXPECT_EQ(w.MorePanel->width(), w.width() - 5);

    // Rolling the panel down makes the window taller by the panel's growth, and fixes it there.
    const int rolledUpHeight = w.height();
    // Clicking the roll button toggles the panel. Each toggle must re-fix the window height, or
    // the panel would be clipped or leave a gap.
    w.MorePanel->RollButton()->click();
    EXPECT_FALSE(w.MorePanel->RolledUp());
    EXPECT_EQ(w.MorePanel->height(), 120);
    EXPECT_EQ(w.height(), w.MorePanel->geometry().bottom() + 1);
    EXPECT_EQ(w.minimumHeight(), w.maximumHeight());
    EXPECT_GT(w.height(), rolledUpHeight);
    w.MorePanel->RollButton()->click();
    EXPECT_EQ(w.height(), rolledUpHeight);

    // The show timer's interval is 2000 ms.
    EXPECT_EQ(w.ShowTimer.interval(), 2000);
    EXPECT_TRUE(w.ResultList->uniformItemSizes());
}

TEST_F(SearchWindowUi, enableRules_followTheQueryAndTheScopes) {
    TReader reader;
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.ScopeActiveText->isEnabled()) << "no text window";
    EXPECT_TRUE(w.ScopeAllTexts->isChecked());
    EXPECT_FALSE(w.SearchButton->isEnabled());
    EXPECT_FALSE(w.StopButton->isEnabled());
    EXPECT_FALSE(w.CyclicBox->isEnabled());
    // A two-letter query leaves Search off, while the three-word query below turns it on.
    Type(w, "ab");
    EXPECT_FALSE(w.SearchButton->isEnabled());
    Type(w, "и на по");
    EXPECT_TRUE(w.SearchButton->isEnabled());
    // The scopes are check boxes. Clicking the checked one unchecks it, leaving no scope, so
    // Search is disabled.
    w.ScopeAllTexts->click();
    EXPECT_FALSE(w.SearchButton->isEnabled()) << "no scope";
    w.ScopeContents->click();
    EXPECT_TRUE(w.SearchButton->isEnabled());

    // The window rejects this text: the edit is emptied and exactly one message is shown.
    Type(w, "Мoсква");
    EXPECT_TRUE(w.QueryEdit->text().isEmpty());
    EXPECT_EQ(ShownMessages().size(), 1);
    // Only the first line of a multi-line text is kept.
    Type(w, "word\nsecond line");
    EXPECT_EQ(w.QueryEdit->text(), U("word"));

    // With a text window the active text can be chosen: it takes the others' places.
    reader.MakeViewer();
    // Hiding and showing again makes the window look for a text window anew.
    w.hide();
    w.show();
    EXPECT_TRUE(w.ScopeActiveText->isEnabled());
    // AllWords is chosen first, to show that picking the active text both disables it and falls
    // back to AnyWord.
    w.AllWordsRadio->click();
    w.ScopeActiveText->click();
    EXPECT_FALSE(w.ScopeContents->isChecked());
    EXPECT_FALSE(w.ScopeAllTexts->isChecked());
    EXPECT_FALSE(w.AllWordsRadio->isEnabled());
    EXPECT_TRUE(w.AnyWordRadio->isChecked());
    EXPECT_TRUE(w.CyclicBox->isEnabled());
}

TEST_F(SearchWindowUi, wordAndPhraseSearches_listHits_andAClickOpensTheTextWithItsHitsMarked) {
    TReader reader;
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // With two words and the default any-word mode, the list gets the all-texts heading plus at
    // least two hit lines.
    Type(w, "права крепостного");
    QTest::mouseClick(w.SearchButton, Qt::LeftButton);
    const QStringList any = ListLines(w);
    ASSERT_GE(any.size(), 3);
    EXPECT_EQ(any[0], U("***ПО ВСЕМ ТЕКСТАМ***"));

    // AND mode keeps only texts holding both words, so the list shrinks but still has hits.
    w.AllWordsRadio->click();
    QTest::keyClick(w.QueryEdit, Qt::Key_Return);
    const QStringList all = ListLines(w);
    EXPECT_GT(all.size(), 1);
    EXPECT_LT(all.size(), any.size());

    // Phrase mode turns the same two words into one phrase. Here the list shows just the heading
    // and the not-found line.
    w.PhraseRadio->click();
    QTest::keyClick(w.QueryEdit, Qt::Key_Return);
    EXPECT_EQ(ListLines(w), (QStringList{U("***ПО ВСЕМ ТЕКСТАМ***"), U("В текстах такой фразы нет")}))
        << "the words stand apart in every text";
    ClickLine(w, 1);
    EXPECT_TRUE(reader.Opened.empty()) << "a nothing-found line opens nothing";

    Type(w, "реформы Петра");
    QTest::keyClick(w.QueryEdit, Qt::Key_Return);
    const QStringList phrase = ListLines(w);
    EXPECT_TRUE(phrase.contains(U("Реформы Петра I: замысел и цена преобразований"))) << "the document's title";

    // A click opens the text and marks the query's words in it; the same line again goes on.
    w.AnyWordRadio->click();
    Type(w, "петра");
    QTest::keyClick(w.QueryEdit, Qt::Key_Return);
    const int row = static_cast<int>(ListLines(w).indexOf(U("Реформы Петра I: замысел и цена преобразований")));
    ASSERT_GT(row, 0);
    ClickLine(w, row);
    ASSERT_EQ(reader.Opened.size(), 1u);
    // The opened path is the hit's file name with the Works folder in front.
    EXPECT_EQ(reader.Opened[0], "Works\\" + w.Lines()[static_cast<size_t>(row)].Ref);
    ASSERT_EQ(reader.Marked.size(), 1u);
    EXPECT_EQ(reader.Marked[0], (std::vector<std::string>{core::Utf8ToCp1251("петра")}));
    const int first = reader.Viewer->CaretPos();
    EXPECT_GT(first, 0) << "the first hit is found";
    EXPECT_TRUE(w.ScopeActiveText->isEnabled());
    // Clicking the same row again does not reopen the text; it moves the caret to the next hit.
    ClickLine(w, row);
    EXPECT_GT(reader.Viewer->CaretPos(), first) << "the same line again: the next hit";
}

TEST_F(SearchWindowUi, textAndContentsHits_underTheirHeadings_aContentsHitOpensWithoutMarks) {
    TReader reader;
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.ScopeContents->click();
    Type(w, "реформы");
    // RunSearch is called directly rather than through the button or the Return key.
    w.RunSearch();
    const QStringList lines = ListLines(w);
    const int contents = static_cast<int>(lines.indexOf(U("***ПО ОГЛАВЛЕНИЮ***")));
    // Text hits come first, so the contents heading appears below index 1.
    ASSERT_GT(contents, 1);
    EXPECT_EQ(lines[0], U("***ПО ВСЕМ ТЕКСТАМ***"));
    ASSERT_GT(lines.size(), contents + 1);
    ClickLine(w, 0);
    ClickLine(w, contents);
    EXPECT_TRUE(reader.Opened.empty()) << "headings open nothing";
    // A contents hit ensures the tree window once and selects the entry whose Path is the opened
    // path. It marks no words.
    ClickLine(w, contents + 1);
    ASSERT_EQ(reader.Opened.size(), 1u);
    EXPECT_EQ(reader.TreeEnsured, 1);
    ASSERT_EQ(reader.Selected.size(), 1u);
    EXPECT_EQ(reader.Contents[static_cast<size_t>(reader.Selected[0])].Path, reader.Opened[0]);
    EXPECT_TRUE(reader.Marked.empty());
}

TEST_F(SearchWindowUi, activeText_enterWalksTheHits_thenReportsTheEnd) {
    TReader reader;
    reader.MakeViewer();
    ASSERT_TRUE(reader.Viewer->LoadFile("Works\\hist01.htm"));
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.ScopeActiveText->click();
    Type(w, "петра");
    std::vector<int> hits;
    // Each Return in the active-text scope moves the caret to the next hit while the list stays
    // empty. The end of the walk puts one line in the list, which ends the loop; the bound of 100
    // stops a walk that never ends.
    for (int i = 0; i < 100 && ListLines(w).isEmpty(); ++i) {
        QTest::keyClick(w.QueryEdit, Qt::Key_Return);
        if (ListLines(w).isEmpty())
            hits.push_back(reader.Viewer->CaretPos());
    }
    ASSERT_GE(hits.size(), 2u);
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end()));
    EXPECT_EQ(ListLines(w), QStringList{U("Поиск завершен")});
    EXPECT_EQ(ShownMessages(), QStringList{U("Поиск завершен")});
    // The marks are applied once for the whole walk, not once per step.
    EXPECT_EQ(reader.Marked.size(), 1u);
}

// The file names of the text hits listed.
std::vector<std::string> TextHits(const ui::TFormSearch &w) {
    std::vector<std::string> out;
    for (const core::TResultLine &line : w.Lines())
        if (line.Kind == core::kLineTextHit)
            out.push_back(line.Ref);
    return out;
}

bool Holds(const std::vector<std::string> &list, const std::string &item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(SearchWindowUi, wordForms_theBoxFindsEveryFormOfTheWord_offTheExactSearchStays) {
    TReader reader;
    {
        // This window lives in its own block, so it is destroyed before FormsByDefault changes. It
        // checks that the box is off by default.
        ui::TFormSearch plain(*reader.Collection, reader.Settings, reader.Hooks());
        EXPECT_FALSE(plain.WordFormsBox->isChecked()) << "off where the reader does not ask for it";
    }
    reader.FormsByDefault = true;
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.WordFormsBox->text(), U("Все формы слова"));
    EXPECT_EQ(w.WordFormsBox->accessibleName(), U("Все формы слова"));
    EXPECT_EQ(w.OrderPlainRadio->text(), U("по порядку"));
    EXPECT_EQ(w.OrderRankedRadio->text(), U("по совпадениям"));
    EXPECT_FALSE(w.OrderPlainRadio->accessibleName().isEmpty());
    EXPECT_FALSE(w.OrderRankedRadio->accessibleName().isEmpty());
    ASSERT_TRUE(w.WordFormsBox->isChecked()) << "on for a new user of the reader";
    EXPECT_TRUE(w.OrderPlainRadio->isChecked());
    // With word forms on, the case and whole-word boxes are disabled.
    EXPECT_FALSE(w.MatchCaseBox->isEnabled()) << "case does not count for forms";
    EXPECT_FALSE(w.WholeWordBox->isEnabled());

    // No text says «реформами»; two say «реформа», «реформы», «реформ».
    Type(w, "реформами");
    QTest::keyClick(w.QueryEdit, Qt::Key_Return);
    const std::vector<std::string> forms = TextHits(w);
    EXPECT_TRUE(Holds(forms, "hist01.htm")) << ListLines(w).join(u'|').toStdString();
    EXPECT_TRUE(Holds(forms, "hist02.htm"));

    // The box as a person presses it: by its key (Space on the focused box).
    w.WordFormsBox->setFocus();
    // Space on the focused check box toggles it, as a keyboard user would. This turns forms off
    // and re-enables WholeWordBox.
    QTest::keyClick(w.WordFormsBox, Qt::Key_Space);
    EXPECT_FALSE(w.WordFormsBox->isChecked());
    EXPECT_TRUE(w.WholeWordBox->isEnabled());
    QTest::keyClick(w.QueryEdit, Qt::Key_Return);
    EXPECT_TRUE(TextHits(w).empty()) << "the exact search finds only the letters typed";

    // "по совпадениям": the texts holding both words first, among them those whose title holds one.
    // lang01 holds both and «Заимствованные» in its title; hist01 and hist02 only «Петре».
    w.WordFormsBox->click();
    Type(w, "петре заимствованные");
    QTest::keyClick(w.QueryEdit, Qt::Key_Return);
    const std::vector<std::string> plain = TextHits(w);
    w.OrderRankedRadio->click();
    EXPECT_TRUE(w.OrderRankedRadio->isChecked());
    QTest::keyClick(w.QueryEdit, Qt::Key_Return);
    const std::vector<std::string> ranked = TextHits(w);
    // Ranking only reorders the list: both orders must list the same set of files.
    ASSERT_EQ(std::set<std::string>(plain.begin(), plain.end()), std::set<std::string>(ranked.begin(), ranked.end()));
    ASSERT_GE(ranked.size(), 3u);
    EXPECT_EQ(plain.back(), "lang01.htm") << "the collection's order puts it last";
    EXPECT_EQ(ranked.front(), "lang01.htm");
    // Gives a name's index in the list. A missing name gets the list's size, which places it after
    // every present name.
    const auto at = [](const std::vector<std::string> &list, const char *name) {
        return std::find(list.begin(), list.end(), name) - list.begin();
    };
    EXPECT_GT(at(ranked, "hist01.htm"), at(ranked, "ogl_hum.htm")) << "one word after both";
}

TEST_F(SearchWindowUi, wordForms_keptWithTheOtherValues) {
    TReader reader;
    reader.FormsByDefault = true;
    // With StartLastWin on, the window in the block below writes its values when it is destroyed,
    // and the next window reads them back.
    reader.Collection->Options.StartLastWin = true;
    {
        ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
        w.WordFormsBox->click();
        w.OrderRankedRadio->click();
    }
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    // The stored value (off) overrides FormsByDefault (on).
    EXPECT_FALSE(w.WordFormsBox->isChecked()) << "the kept value wins over the default";
    EXPECT_TRUE(w.OrderRankedRadio->isChecked());
    EXPECT_FALSE(w.OrderPlainRadio->isChecked());
}

TEST_F(SearchWindowUi, activeTextWithForms_enterWalksEveryForm_theCurrentHitInAColourOfItsOwn_windowMovesOff) {
    TReader reader;
    reader.FormsByDefault = true;
    reader.MakeViewer();
    ASSERT_TRUE(reader.Viewer->LoadFile("Works\\hist01.htm"));
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.ScopeActiveText->click();
    Type(w, "реформами");
    // The current hit's colour comes from CurrentHitMark on the collection's find colours and must
    // differ from the plain mark colour. That is how the current hit is told apart.
    const core::TMark mark{reader.Collection->Options.FindTextSelection, reader.Collection->Options.FindBackSelection};
    const QColor current = platform::FromWindowsColor(core::CurrentHitMark(mark).BackColor);
    ASSERT_NE(current, platform::FromWindowsColor(mark.BackColor));
    std::set<QString> seen;
    int steps = 0;
    for (; steps < 100; ++steps) {
        // The window first sits right on the text it walks.
        const QPoint viewerTop = reader.Viewer->mapToGlobal(QPoint(0, 0));
        // The window is moved onto the viewer's top-left before each step, so each step checks
        // afresh that it moves off the hit.
        w.move(viewerTop);
        QTest::keyClick(w.QueryEdit, Qt::Key_Return);
        if (!ListLines(w).isEmpty())
            break;
        const QList<QTextEdit::ExtraSelection> hits = reader.Viewer->extraSelections();
        // Each step shows exactly one extra selection, the current hit.
        ASSERT_EQ(hits.size(), 1) << "step " << steps;
        EXPECT_EQ(hits[0].format.background().color(), current);
        const QString word = hits[0].cursor.selectedText().toLower();
        seen.insert(word);
        const QRect hit = reader.Viewer->CurrentHitRect();
        ASSERT_FALSE(hit.isEmpty());
        // CurrentHitRect is in viewport coordinates. It is mapped to global coordinates to compare
        // with frameGeometry, which is in screen coordinates for a top-level window.
        const QRect global(reader.Viewer->viewport()->mapToGlobal(hit.topLeft()), hit.size());
        EXPECT_TRUE(reader.Viewer->viewport()->rect().intersects(hit)) << "the hit is scrolled into view";
        EXPECT_FALSE(w.frameGeometry().intersects(global)) << "step " << steps << ": the window covers the hit";
    }
    EXPECT_EQ(seen, (std::set<QString>{U("реформа"), U("реформы"), U("реформ")}))
        << "every form, and no other word («реформатор»)";
    EXPECT_EQ(steps, 8) << "2 + 5 + 2 in the page, less the title tag's «Реформы», which is not shown";
    EXPECT_TRUE(reader.Viewer->extraSelections().isEmpty()) << "past the end no hit is current";
}

TEST_F(SearchWindowUi, stopDuringALongSearch_endsItAtOnce_andListsNothing) {
    // A collection whose keyword index is large enough that the search gives the events many turns.
    QTemporaryDir dir;
    std::string keywords;
    // Keywords are appended until the index reaches 6 << 20 = 6,291,456 bytes. The number suffix
    // makes each keyword line differ.
    for (uint64_t i = 0; keywords.size() < (6u << 20); ++i)
        keywords += core::Utf8ToCp1251("слово") + std::to_string(i) + "\t:1:2:3\r\n";
    core::TArchiveWriter writer;
    writer.AddFile("rr.txt", "R\tWorks\tZZ\tT\t\r\n\r\nend\r\n");
    writer.AddFile("struct.txt", "*window idnf=mainwin; caption=x; pointwhtogether=[800;500]\r\n");
    writer.AddFile("Works\\ZZ_keywords.idx", keywords);
    writer.AddFile("Works\\ZZ_files.idx", "a.htm#:#A\r\nb.htm#:#B\r\nc.htm#:#C\r\n");
    // The archive is written inside the temporary directory, which is removed with it at the end
    // of the test.
    writer.Write(dir.path().toStdString() + "/ZZ_bin.dat");
    TReader reader(core::OpenCollection(dir.path().toStdString()));
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Type(w, "слово");
    // Stop is pressed as soon as the search lets the events in with Stop enabled.
    QTimer presser;
    bool pressed = false;
    // A zero-interval timer fires only when the event loop runs, that is, when the search lets
    // events in. The pressed flag limits it to one click.
    QObject::connect(&presser, &QTimer::timeout, &w, [&] {
        if (!pressed && w.StopButton->isEnabled()) {
            pressed = true;
            QTest::mouseClick(w.StopButton, Qt::LeftButton);
        }
    });
    presser.start(0);
    w.RunSearch();
    presser.stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(ListLines(w).isEmpty());
    EXPECT_FALSE(w.StopButton->isEnabled());

    // Without the stop the same search lists its three texts.
    w.RunSearch();
    // The heading plus three texts gives 4 lines.
    EXPECT_EQ(ListLines(w).size(), 4);
}

TEST_F(SearchWindowUi, keys_escClosesF1HelpCtrlAltDDemo) {
    TReader reader;
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(w.QueryEdit, Qt::Key_F1);
    EXPECT_EQ(reader.Help, 1);
    QTest::keyClick(w.ResultList, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(reader.Demo, 1);
    QTest::keyClick(w.QueryEdit, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // Closing also stops the show timer.
    EXPECT_FALSE(w.ShowTimer.isActive());
}

TEST_F(SearchWindowUi, showSearch_makesTheTreeWindowFirst_andRunsModally) {
    TReader reader;
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    bool wasModal = false;
    // ShowSearch blocks in a modal loop. This zero-delay shot fires inside that loop, records the
    // state and closes the window so ShowSearch returns.
    QTimer::singleShot(0, &w, [&] {
        wasModal = w.isVisible() && w.isModal() && w.ShowTimer.isActive();
        w.close();
    });
    w.ShowSearch();
    EXPECT_TRUE(wasModal);
    // TreeExists starts false, so the tree window is created once before the search window is
    // shown.
    EXPECT_EQ(reader.TreesMade, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(SearchWindowUi, manyHits_fillAModelNotOneWidgetPerLine_andHintsComeWithoutWaiting) {
    TReader reader;
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Type(w, "ение");
    w.RunSearch();
    const int rows = w.ResultList->model()->rowCount();
    ASSERT_GT(rows, 10);
    // Fewer than 10 child widgets for more than 10 rows shows that the rows are model items, not
    // widgets.
    EXPECT_LT(w.ResultList->findChildren<QWidget *>().size(), 10);

    QSignalSpy ready(&w, &ui::TFormSearch::HintReady);
    // The first request returns a placeholder at once and starts the count. HintReady signals when
    // the count is done, within the 5000 ms wait.
    const QString first = w.ToolTipOf(1);
    EXPECT_TRUE(first.contains(U("Идёт подсчёт совпадений"))) << first.toStdString();
    ASSERT_TRUE(ready.wait(5000));
    const QString done = w.ToolTipOf(1);
    EXPECT_TRUE(done.contains(U("Совпадений в тексте: "))) << done.toStdString();
    EXPECT_TRUE(done.contains(U("«"))) << "the first sentence with a hit";
    // The heading row's tooltip is its own text, with no count.
    EXPECT_EQ(w.ToolTipOf(0), U("***ПО ВСЕМ ТЕКСТАМ***"));
}

TEST_F(SearchWindowUi, keptValues_surviveARunWithStartLastWin_only) {
    TReader reader;
    reader.Collection->Options.StartLastWin = true;
    {
        ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
        w.MatchCaseBox->click();
        w.WholeWordBox->click();
        w.ScopeContents->click();
        w.AllWordsRadio->click();
        w.move(40, 50);
        w.resize(w.width() + 30, w.height());
    }
    // The values are written when the window in the block above is destroyed.
    EXPECT_EQ(reader.Settings.ReadBool("CaseSens"), true);
    EXPECT_EQ(reader.Settings.ReadBool("cWannaAnd"), true);
    EXPECT_TRUE(reader.Settings.ReadInteger("SearchWidth").has_value());
    {
        ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
        EXPECT_TRUE(w.MatchCaseBox->isChecked());
        EXPECT_TRUE(w.WholeWordBox->isChecked());
        EXPECT_TRUE(w.ScopeContents->isChecked());
        // The scopes are independent boxes, so checking Contents leaves AllTexts checked.
        EXPECT_TRUE(w.ScopeAllTexts->isChecked());
        EXPECT_TRUE(w.AllWordsRadio->isChecked());
        EXPECT_EQ(w.width(), *reader.Settings.ReadInteger("SearchWidth"));
    }
    core::TMemorySettingsStore fresh;
    // With StartLastWin off, nothing is written, even after a box changes.
    reader.Collection->Options.StartLastWin = false;
    {
        ui::TFormSearch w(*reader.Collection, fresh, reader.Hooks());
        w.MatchCaseBox->click();
    }
    EXPECT_TRUE(fresh.Values().empty());
}

TEST_F(SearchWindowUi, storedWidthLargerThanTheScreen_becomesTheScreens) {
    TReader reader;
    reader.Collection->Options.StartLastWin = true;
    // An INT_MAX width must be clamped to the screen's available width, but never below the
    // window's minimum.
    reader.Settings.WriteInteger("SearchWidth", 2147483647);
    ui::TFormSearch w(*reader.Collection, reader.Settings, reader.Hooks());
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    EXPECT_LE(w.width(), screen);
    EXPECT_GE(w.width(), w.minimumWidth());
}

} // namespace
