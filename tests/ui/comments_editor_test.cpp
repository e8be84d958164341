// The annotation editor of a text window: comments placed, edited and deleted with the mouse and
// the popup, their files, search marks, and what happens when the files cannot be written.
#include "comments_fixture.h"

#include "core/annotations/anchor_store.h"
#include "core/annotations/comment_mark.h"
#include "core/common/message_sink.h"
#include "core/search/index_builder.h"

#include "ui/search/form_search.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListView>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

using commentfx::CommentRun;
using commentfx::W;

namespace {

// Counts overlapping hits, since the next search starts one byte after the last hit and not behind
// it: "aaa" holds "aa" twice.
size_t Count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Each UTF-8 literal goes through W in order, so the list compares directly with comment lines as
// they are stored.
std::vector<std::string> WL(std::initializer_list<const char *> utf8) {
    std::vector<std::string> out;
    for (const char *s : utf8)
        out.push_back(W(s));
    return out;
}

// Every anchor points at its own mark in the source.
void ExpectAnchorsAtTheirMarks(const ui::TEditHTML *e) {
    // A mark shifted by even one byte breaks both checks: CommentMarkAt at the anchor's Position
    // must give its Number, and Length must equal the byte size of the mark built with
    // comment.gif.
    for (const core::TCommentAnchor &a : e->Anchors()) {
        SCOPED_TRACE(a.Number);
        EXPECT_EQ(core::CommentMarkAt(e->Source(), a.Position), a.Number);
        EXPECT_EQ(a.Length, static_cast<int32_t>(core::CommentMark(a.Number, "comment.gif").size()));
    }
}

// The path of alpha as the text windows and the anchor helpers take it, with a backslash.
const std::string kAlpha = "Works\\alpha.htm";

// The opening tags of a search mark in the default colours.
const std::string kSearchMark = "<font color=\"#FFFFFF\"><span style=\"background-color:#000000\">";

// The keyword and file indexes of alpha and beta, as members of the fixture's archive.
std::vector<std::pair<std::string, std::string>> Indexes() {
    // Alpha is indexed from the same page the fixture writes, so the hits fall on its words; beta
    // is indexed from a short page of its own.
    core::TIndexBuilder builder;
    builder.AddText("alpha.htm", W("Альфа"), commentfx::Alpha());
    builder.AddText("beta.htm", W("Бета"), commentfx::Page(W("Бета"), W("<p>Бета ведёт к альфе.</p>")));
    // Named as members under Works with the fixture's QT code, ready to pass to Start as extra
    // files.
    return {{"Works\\QT_keywords.idx", builder.KeywordIndex()}, {"Works\\QT_files.idx", builder.FileIndex()}};
}

// The reader's search window, shown beside the text as the user leaves it open.
ui::TFormSearch *ShowSearch(CommentRun &t) {
    // The window must be exposed before clicks on its result list can land.
    ui::TFormSearch *s = t.w->Search();
    s->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(s));
    return s;
}

// Types the query and presses Enter.
void SearchFor(ui::TFormSearch *s, const char *utf8) {
    // The literal is UTF-8 source text, hence fromUtf8; Return starts the search.
    s->QueryEdit->setText(QString::fromUtf8(utf8));
    QTest::keyClick(s->QueryEdit, Qt::Key_Return);
}

// Clicks the result line of a text hit on ref; false when the list has none.
bool OpenHit(ui::TFormSearch *s, const std::string &ref) {
    // Only the first line that is a text hit on ref is clicked; other kinds of line and other refs
    // are passed over.
    for (size_t i = 0; i < s->Lines().size(); ++i) {
        if (s->Lines()[i].Kind != core::kLineTextHit || s->Lines()[i].Ref != ref)
            continue;
        // visualRect is in viewport coordinates, so the click goes to the list's viewport, at the
        // row's centre.
        const QRect r = s->ResultList->visualRect(s->ResultList->model()->index(static_cast<int>(i), 0));
        QTest::mouseClick(s->ResultList->viewport(), Qt::LeftButton, {}, r.center());
        return true;
    }
    return false;
}

} // namespace

TEST(CommentEditor, firstComment_throughTheButtonAndAClick_writesBothFilesAtOnce_andShowsTheMark) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    ui::TEditHTML *e = t.Editor();
    EXPECT_TRUE(e->CommentButton()->isEnabled());
    // A position in the displayed document, not a byte offset in the HTML source.
    const int pos = t.PositionOf("труд");
    t.InsertAt(pos, WL({"Мой первый", "комментарий"}));

    // The comment window was asked exactly once, for number 1.
    ASSERT_EQ(t.asked.size(), 1u);
    EXPECT_EQ(t.asked[0].first, 1);
    EXPECT_TRUE(t.asked[0].second.empty()) << "a new comment starts empty";
    // The comment file as read back right after the first comment, with the typed lines at its
    // end.
    EXPECT_EQ(t.CommentLines(kAlpha),
              (std::vector<std::string>{"1", "%%%%%", "0", "%%%%%", "1", W("Мой первый"), W("комментарий")}));
    // Written before the text is left: a crash now loses nothing.
    const auto onDisk = t.AnchorsOnDisk(kAlpha);
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk[0].Number, 1);
    EXPECT_EQ(onDisk, e->Anchors());
    const std::string mark = core::CommentMark(1, "comment.gif");
    // In the source the mark is followed directly by the word; the extra 4 bytes are its four
    // letters, one byte each in CP1251.
    EXPECT_EQ(e->Source().substr(static_cast<size_t>(onDisk[0].Position), mark.size() + 4), mark + W("труд"));
    ExpectAnchorsAtTheirMarks(e);
    const auto marks = t.MarkPositions();
    ASSERT_EQ(marks.size(), 1u);
    // The mark picture takes the clicked document position and pushes the word one place on.
    EXPECT_EQ(marks[0], pos) << "the mark stands where the click was";
    // Placing a comment ends comment mode, and nothing is left unsaved.
    EXPECT_FALSE(e->CommentMode());
    EXPECT_FALSE(e->AnchorsChanged());
}

TEST(CommentEditor, clickRightBehindAPicture_placesNoComment_andCommentModeStaysUntilEsc) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    ui::TEditHTML *e = t.Editor();
    // In alpha's third paragraph the picture is followed by a space, so the phrase's start minus 1
    // is that space and minus 2 is the picture.
    const int picture = t.PositionOf("абзац с рисунком") - 2;
    ASSERT_TRUE(t.V()->document()->characterAt(picture) == QChar::ObjectReplacementCharacter);
    const std::string before = e->Source();

    e->CommentButton()->click();
    EXPECT_TRUE(e->CommentMode());
    // LeftOf(picture + 1) is just behind the picture, before the space.
    t.Click(t.LeftOf(picture + 1));
    EXPECT_TRUE(t.asked.empty());
    EXPECT_TRUE(e->CommentMode()) << "the next click may still place it";
    EXPECT_EQ(e->Source(), before);
    EXPECT_FALSE(t.AnchorFileExists(kAlpha));
    // The comment file was never created.
    EXPECT_FALSE(std::filesystem::exists(e->CommentFile())) << "no number was issued";

    QTest::keyClick(t.V(), Qt::Key_Escape);
    EXPECT_FALSE(e->CommentMode());
    // Once Esc has ended comment mode, a click on a word asks for nothing.
    t.Click(t.LeftOf(t.PositionOf("труд")));
    EXPECT_TRUE(t.asked.empty()) << "out of comment mode a click places nothing";
}

TEST(CommentEditor, twoCommentsInReverseOrder_areStoredAscending_andComeBackInPlace) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    // The later word is commented first and so gets number 1; the earlier word then gets number 2.
    t.InsertAt(t.PositionOf("дважды"), WL({"поздний"}));
    t.InsertAt(t.PositionOf("труд"), WL({"ранний"}));
    ui::TEditHTML *e = t.Editor();
    const auto onDisk = t.AnchorsOnDisk(kAlpha);
    ASSERT_EQ(onDisk.size(), 2u);
    // Records are kept in position order, not number order, so number 2 comes first.
    EXPECT_LT(onDisk[0].Position, onDisk[1].Position);
    EXPECT_EQ(onDisk[0].Number, 2);
    EXPECT_EQ(onDisk[1].Number, 1);
    ExpectAnchorsAtTheirMarks(e);
    const std::string shown = e->Source();

    t.Open("Works\\beta.htm");
    // Beta shows no comment mark; MarkPositions recognises marks by this same alt-text prefix.
    EXPECT_EQ(t.Editor()->Source().find(W("Комментарий$")), std::string::npos);
    t.Open(kAlpha);
    EXPECT_EQ(t.Editor()->Source(), shown) << "the marks come back where they were";
    const auto marks = t.MarkPositions();
    ASSERT_EQ(marks.size(), 2u);
    // Each mark stands right before its word, so the word sits one position behind it.
    EXPECT_EQ(marks[0] + 1, t.PositionOf("труд"));
    EXPECT_EQ(marks[1] + 1, t.PositionOf("дважды"));
}

TEST(CommentEditor, deletingTheOnlyComment_throughThePopup_leavesAnEmptyAnchorFile_andAPlainText) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    const std::string plain = t.Editor()->Source();
    t.InsertAt(t.PositionOf("труд"), WL({"уйдёт"}));
    ASSERT_EQ(t.MarkPositions().size(), 1u);

    // Deleted through the right-click menu on the mark picture.
    t.DeleteThroughPopup(t.MarkPositions()[0]);
    ui::TEditHTML *e = t.Editor();
    EXPECT_EQ(e->Source(), plain);
    EXPECT_TRUE(e->Anchors().empty());
    EXPECT_TRUE(t.MarkPositions().empty());
    ASSERT_TRUE(t.AnchorFileExists(kAlpha));
    // The anchor file is kept, but with zero bytes.
    EXPECT_EQ(std::filesystem::file_size(core::AnchorFilePath(t.Work(), t.Base(kAlpha))), 0u);
    // The comment file keeps its leading lines but no comment.
    EXPECT_EQ(t.CommentLines(kAlpha), (std::vector<std::string>{"1", "%%%%%", "0"}));
    // The popup item carries the layout's delcomment action and is hidden again after use.
    EXPECT_EQ(e->DeleteCommentItem()->Data, "delcomment");
    EXPECT_FALSE(e->DeleteCommentItem()->isVisible());

    t.Open("Works\\beta.htm");
    t.Open(kAlpha);
    // After leaving and reopening, the text shows no mark.
    EXPECT_EQ(t.Editor()->Source(), plain);
}

TEST(CommentEditor, deletingAMiddleComment_movesTheMarksBehindItBack) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    t.InsertAt(t.PositionOf("труд"), WL({"один"}));
    t.InsertAt(t.PositionOf("дважды"), WL({"два"}));
    t.InsertAt(t.PositionOf("рисунком"), WL({"три"}));
    const auto before = t.AnchorsOnDisk(kAlpha);
    ASSERT_EQ(before.size(), 3u);

    // The second of three marks in document order, the one before the second paragraph's word.
    t.DeleteThroughPopup(t.MarkPositions()[1]);
    const auto after = t.AnchorsOnDisk(kAlpha);
    ASSERT_EQ(after.size(), 2u);
    // The anchor before the deleted one keeps both its number and its position.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1].Number, before[2].Number);
    // The anchor behind it keeps its number and moves back by the removed mark's length: a
    // position P becomes P minus that length.
    EXPECT_EQ(after[1].Position, before[2].Position - before[1].Length);
    ExpectAnchorsAtTheirMarks(t.Editor());
    const auto lines = t.CommentLines(kAlpha);
    // The deleted comment's text is gone from the comment file, while the third comment's text
    // stays.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), W("два")), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), W("три")), lines.end());
    const std::string shown = t.Editor()->Source();
    t.Open("Works\\beta.htm");
    t.Open(kAlpha);
    EXPECT_EQ(t.Editor()->Source(), shown);
}

TEST(CommentEditor, clickOnAMark_editsItsComment_cancelChangesNothing) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    t.InsertAt(t.PositionOf("труд"), WL({"старый текст"}));
    const int mark = t.MarkPositions().at(0);

    // The edited answer has three lines: new text, an empty line, and a line equal to the
    // separator.
    t.answers.push_back(WL({"новый текст", "", "%%%%%"}));
    // Outside comment mode, a click on the mark picture itself opens that comment for editing.
    t.Click(t.MiddleOf(mark));
    ASSERT_EQ(t.asked.size(), 2u);
    // asked[0] was the insert; the edit shows number 1 with the stored text.
    EXPECT_EQ(t.asked[1], std::make_pair(1, WL({"старый текст"})));
    // The typed separator line of five percent signs is stored with a sixth.
    EXPECT_EQ(t.CommentLines(kAlpha),
              (std::vector<std::string>{"1", "%%%%%", "0", "%%%%%", "1", W("новый текст"), "", "%%%%%%"}))
        << "a typed separator line is stored escaped";
    const auto file = t.CommentLines(kAlpha);

    // The next answer is Cancel.
    t.answers.push_back(std::nullopt);
    t.Click(t.MiddleOf(t.MarkPositions().at(0)));
    ASSERT_EQ(t.asked.size(), 3u);
    // The stored six signs come back to the window as five.
    EXPECT_EQ(t.asked[2].second, WL({"новый текст", "", "%%%%%"})) << "the separator reads back as typed";
    // After Cancel the comment file is as it was.
    EXPECT_EQ(t.CommentLines(kAlpha), file);
    EXPECT_EQ(t.MarkPositions().size(), 1u);
}

TEST(CommentEditor, contentsPage_showsNoComments_andKeepsTheButtonsDisabled) {
    CommentRun t;
    t.Start();
    // Files that a contents page would use if it took comments.
    core::WriteAnchorFile(core::AnchorFilePath(t.Work(), "ogl_one"), {{10, 1, 40}});
    t.Open("Works\\ogl_one.htm");
    ui::TEditHTML *e = t.Editor();
    EXPECT_EQ(e->Source().find(W("Комментарий$")), std::string::npos);
    for (QWidget *b : std::initializer_list<QWidget *>{e->CommentButton(), e->TextColorButton(),
                                                       e->BackgroundColorButton(), e->SizeSpin(), e->SizeEdit()})
        EXPECT_FALSE(b->isEnabled());
    // Called directly to enter comment mode, because the disabled button cannot be clicked.
    e->BtnCommClick(); // comment mode, though its button is off here
    t.Click(t.LeftOf(t.PositionOf("Works")));
    EXPECT_TRUE(t.asked.empty());
    // The contents page's anchor file keeps its single record.
    EXPECT_EQ(core::ReadAnchorFile(core::AnchorFilePath(t.Work(), "ogl_one")).Anchors.size(), 1u);

    t.Open(kAlpha);
    // Back on a plain text, the comment button is enabled again.
    EXPECT_TRUE(t.Editor()->CommentButton()->isEnabled());
}

TEST(CommentEditor, linkToAnotherText_bringsItsOwnComments_andNeitherTextsFilesGetTheOthers) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    t.InsertAt(t.PositionOf("труд"), WL({"альфа"}));
    const auto alphaAnchors = t.AnchorsOnDisk(kAlpha);
    t.Open("Works\\beta.htm");
    t.InsertAt(t.PositionOf("слова"), WL({"бета"}));
    const auto betaAnchors = t.AnchorsOnDisk("Works\\beta.htm");

    // A relative link followed from beta, as a click on it would follow it.
    t.V()->FollowLink(QUrl(QStringLiteral("alpha.htm")));
    ui::TEditHTML *e = t.Editor();
    EXPECT_TRUE(core::SameTextNoCase(e->CurrentFile(), kAlpha));
    EXPECT_EQ(e->Anchors(), alphaAnchors) << "the text reached through the link shows its own comments";
    EXPECT_EQ(t.MarkPositions().size(), 1u);
    t.InsertAt(t.PositionOf("дважды"), WL({"альфа два"}));
    EXPECT_EQ(t.AnchorsOnDisk(kAlpha).size(), 2u);
    // The new comment in alpha leaves beta's anchor file unchanged.
    EXPECT_EQ(t.AnchorsOnDisk("Works\\beta.htm"), betaAnchors);
}

TEST(CommentEditor, searchForMirMir_marksEveryMirOnce_andClearingBringsTheTextBack) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    t.InsertAt(t.PositionOf("труд"), WL({"с меткой"}));
    ui::TEditHTML *e = t.Editor();
    const std::string plain = e->Source();
    int cleared = 0;
    e->SetOnHighlightsCleared([&] { ++cleared; });

    // Two spellings of the same word; each occurrence is expected to be marked once, not once per
    // spelling.
    e->HighlightHits({W("мир"), W("МИР")}, false, true);
    EXPECT_TRUE(e->HitsShown());
    // Backup holds the source as it was before the search marks.
    EXPECT_EQ(e->Backup(), plain);
    const std::string open = "<font color=\"#FFFFFF\"><span style=\"background-color:#000000\">";
    // Alpha holds the word three times: once in the first paragraph and twice in the second.
    EXPECT_EQ(Count(e->Source(), open), 3u);
    EXPECT_EQ(Count(e->Source(), open + W("мир") + "</span></font>"), 3u);
    EXPECT_EQ(t.V()->Source(), e->Source());
    EXPECT_EQ(t.MarkPositions().size(), 1u) << "the comment mark stays";
    // The anchor positions refer to the source without search marks.
    EXPECT_EQ(e->Anchors(), t.AnchorsOnDisk(kAlpha)) << "the anchors do not count the search marks";

    // A click into the text takes the marks out again.
    t.Click(t.LeftOf(t.PositionOf("Второй")));
    EXPECT_FALSE(e->HitsShown());
    EXPECT_EQ(e->Source(), plain);
    EXPECT_EQ(t.V()->Source(), plain);
    // The highlights-cleared callback fires exactly once.
    EXPECT_EQ(cleared, 1);
}

TEST(CommentEditor, escDuringTheMarking_stopsIt_andAnOldEscDoesNotStopTheNext) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    ui::TEditHTML *e = t.Editor();
    const std::string plain = e->Source();

    // Records each SetVisible call; on show it posts Esc to the viewer, which is delivered only
    // when the marking lets events run.
    struct Sink : core::TProgressSink {
        QWidget *viewer = nullptr;
        QList<bool> visible;
        void SetMaximum(int) override {}
        void SetPosition(int) override {}
        void SetVisible(bool v) override {
            visible << v;
            if (v) // the reader presses Esc as soon as the window shows
                QCoreApplication::postEvent(viewer, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
    } sink;
    sink.viewer = t.V();
    e->SetProgress(&sink);
    // With interval 0 the posted Esc is taken while the marking runs.
    e->SetPumpInterval(0);
    e->HighlightHits({W("мир")}, false, true);
    // The progress window was shown, then hidden.
    EXPECT_EQ(sink.visible, (QList<bool>{true, false}));
    // A stopped marking leaves no marks in either the editor or the viewer.
    EXPECT_FALSE(e->HitsShown());
    EXPECT_EQ(e->Source(), plain);
    EXPECT_EQ(t.V()->Source(), plain);

    // Esc was pressed before this search; it must not end it.
    e->SetProgress(nullptr);
    e->SetPumpInterval(30);
    // The stop from the first run is still recorded here; the next HighlightHits must not read it
    // as a new stop.
    ASSERT_TRUE(e->MarkingStopped());
    // With no sink set, nothing posts an Esc this time.
    e->HighlightHits({W("мир")}, false, true);
    EXPECT_TRUE(e->HitsShown());
    EXPECT_NE(e->Source(), plain);
}

TEST(CommentEditor, workFolderThatCannotBeWritten_isReportedInAMessage_andNoMarkIsPlaced) {
    CommentRun t;
    // A regular file named blocker means blocker/work can never be created as a folder.
    const auto blocker = platform::FsPath(t.f.dir.path()) / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    t.Start({}, blocker / "work");
    t.Open(kAlpha);
    const std::string plain = t.Editor()->Source();
    // Cleared so that only the failure of the insert is counted.
    ShownMessages().clear();
    t.InsertAt(t.PositionOf("труд"), WL({"не сохранится"}));
    ASSERT_EQ(ShownMessages().size(), 1);
    // The message names the path that could not be used.
    EXPECT_TRUE(ShownMessages()[0].contains(QStringLiteral("blocker"))) << ShownMessages()[0].toStdString();
    EXPECT_TRUE(t.asked.empty()) << "no number, no window";
    // The source is unchanged and comment mode has ended.
    EXPECT_EQ(t.Editor()->Source(), plain);
    EXPECT_FALSE(t.Editor()->CommentMode());
}

#ifndef _WIN32
TEST(CommentEditor, failedSaveOfAComment_keepsTheOldFile_andGivesTheTypedTextBack) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    t.InsertAt(t.PositionOf("труд"), WL({"прежний"}));
    const auto file = t.CommentLines(kAlpha);
    ShownMessages().clear();

    // Two answers: the edit, then Cancel when the window comes back.
    t.answers.push_back(WL({"новый"}));
    t.answers.push_back(std::nullopt);
    {
        // The new file of a rewrite cannot be written, as on a full disk (root ignores permissions,
        // and a folder left at the new file's name no longer stops a write).
        commentfx::TFileSizeLimit full(16);
        t.Click(t.MiddleOf(t.MarkPositions().at(0)));
    }
    EXPECT_EQ(ShownMessages().size(), 1);
    // The window was asked three times: insert, edit, and a retry with the typed text.
    ASSERT_EQ(t.asked.size(), 3u);
    EXPECT_EQ(t.asked[2].second, WL({"новый"})) << "the typed text comes back to try again";
    // The comment file on disk keeps its old contents.
    EXPECT_EQ(t.CommentLines(kAlpha), file);
}
#endif

TEST(CommentEditor, damagedAnchorFile_warnsOnce_showsItsWholeRecords_andStaysAsItIsUntilACommentChanges) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    // A byte offset in the source, which is what anchor records hold.
    const int32_t at = static_cast<int32_t>(t.Editor()->Source().find(W("труд")));
    t.Open("Works\\beta.htm");
    const auto num = core::AnchorFilePath(t.Work(), t.Base(kAlpha));
    // One whole record followed by five stray bytes; the 17 bytes checked below mean a record
    // takes 12.
    std::ofstream(num, std::ios::binary) << core::EncodeAnchors({{at, 1, 40}}) << "12345";
    ShownMessages().clear();

    t.Open(kAlpha);
    // One warning, and the one whole record still shows as a mark.
    EXPECT_EQ(ShownMessages().size(), 1);
    EXPECT_EQ(t.MarkPositions().size(), 1u);
    t.Open("Works\\beta.htm");
    // Reading writes nothing (it was written back whole once, which lost what the damaged bytes held).
    EXPECT_EQ(std::filesystem::file_size(num), 17u);
    ShownMessages().clear();
    t.Open(kAlpha);
    EXPECT_TRUE(ShownMessages().isEmpty()) << "it warns once";
    // A new comment writes the file whole; the damaged one is kept beside it.
    t.InsertAt(t.PositionOf("дважды"), WL({"второй"}));
    // 24 bytes is two whole 12-byte records, with the stray bytes gone; the damaged copy keeps the
    // original 17.
    EXPECT_EQ(std::filesystem::file_size(num), 24u);
    EXPECT_EQ(std::filesystem::file_size(core::DamagedCopyPath(num)), 17u);
}

TEST(CommentEditor, unreadableAnchorFile_isNeverWrittenOver_andTakesNoNewComment) {
    CommentRun t;
    t.Start();
    t.Open("Works\\beta.htm");
    const auto num = core::AnchorFilePath(t.Work(), t.Base(kAlpha));
    // A folder at the anchor file's path cannot be read as a file.
    std::filesystem::create_directories(num);
    ShownMessages().clear();
    t.Open(kAlpha);
    // Opening the text warns once.
    EXPECT_EQ(ShownMessages().size(), 1);
    t.InsertAt(t.PositionOf("труд"), WL({"некуда"}));
    // The insert is refused with a second message, and the window is never asked.
    EXPECT_TRUE(t.asked.empty());
    EXPECT_EQ(ShownMessages().size(), 2);
    t.Open("Works\\beta.htm");
    // The folder is left where it was.
    EXPECT_TRUE(std::filesystem::is_directory(num));
}

TEST(CommentEditor, commentCursor_inCommentModeAndOverAMark_theViewersOwnElsewhere) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    t.InsertAt(t.PositionOf("труд"), WL({"курсор"}));
    ui::TEditHTML *e = t.Editor();
    QWidget *vp = t.V()->viewport();
    const QCursor plain = vp->cursor();
    // The fixture has no cursor files: a standard shape stands in for the comment cursor.
    EXPECT_FALSE(t.w->Cursors().Has(ui::kCommentCursor));

    e->CommentButton()->click();
    EXPECT_EQ(vp->cursor().shape(), Qt::CrossCursor);
    QTest::keyClick(t.V(), Qt::Key_Escape);
    // Esc gives the viewport back the viewer's own cursor.
    EXPECT_EQ(vp->cursor().shape(), plain.shape());

    // A mouse move with no button held, as a hover.
    auto move = [&](const QPoint &p) {
        QMouseEvent ev(QEvent::MouseMove, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(vp, &ev);
    };
    move(t.MiddleOf(t.MarkPositions().at(0)));
    EXPECT_EQ(vp->cursor().shape(), Qt::CrossCursor);
    // Over plain text the viewer's own cursor returns.
    move(t.MiddleOf(t.PositionOf("Второй")));
    EXPECT_EQ(vp->cursor().shape(), plain.shape());
}

TEST(CommentEditor, secondSearchHitInTheSameText_takesTheOldMarksOut_andACommentThenComesBackWhereItWasPut) {
    CommentRun t;
    t.Start(Indexes());
    ui::TFormSearch *s = ShowSearch(t);

    SearchFor(s, "мир");
    // Opening the hit loads alpha with the query's words marked.
    ASSERT_TRUE(OpenHit(s, "alpha.htm"));
    ui::TEditHTML *e = t.Editor();
    ASSERT_TRUE(core::SameTextNoCase(e->CurrentFile(), kAlpha));
    ASSERT_TRUE(e->HitsShown());
    // The unmarked source, kept to compare against after the second search.
    const std::string plain = e->Backup();
    EXPECT_EQ(Count(e->Source(), kSearchMark), 3u);

    // Another query, then a hit in the text that is shown already.
    SearchFor(s, "абзац");
    ASSERT_TRUE(OpenHit(s, "alpha.htm"));
    EXPECT_TRUE(e->HitsShown());
    // The backup is not refreshed from the marked source.
    EXPECT_EQ(e->Backup(), plain) << "the backup holds no mark of the first search";
    // The word of the second query occurs three times in alpha.
    EXPECT_EQ(Count(e->Source(), kSearchMark), 3u) << "only the three «абзац» are marked";
    EXPECT_EQ(Count(e->Source(), kSearchMark + W("мир")), 0u);
    s->hide();

    // Search marks are font and span tags and add no characters, so this position still holds once
    // they are gone.
    const int pos = t.PositionOf("труд");
    t.InsertAt(pos, WL({"после поиска"}));
    // Placing the comment takes the search marks out first.
    EXPECT_FALSE(e->HitsShown());
    EXPECT_EQ(e->Source().find(kSearchMark), std::string::npos) << "no search mark is left";
    ASSERT_EQ(t.MarkPositions(), (std::vector<int>{pos}));
    ExpectAnchorsAtTheirMarks(e);
    const std::string shown = e->Source();

    t.Open("Works\\beta.htm");
    t.Open(kAlpha);
    EXPECT_EQ(t.Editor()->Source(), shown);
    EXPECT_EQ(t.MarkPositions(), (std::vector<int>{pos})) << "the mark is where it was put";
    // After reopening, the word sits one place behind the mark.
    EXPECT_EQ(t.PositionOf("труд"), pos + 1);
}

TEST(CommentEditor, clickInsideAWord_putsTheMarkBehindTheWord_andTheWordIsStillFound) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    ui::TEditHTML *e = t.Editor();
    const int word = t.PositionOf("труд");
    // Between "тр" and "уд".
    t.InsertAt(word + 2, WL({"в слове"}));
    ASSERT_EQ(t.asked.size(), 1u);
    // The mark moves to word + 4, right behind the four-letter word.
    EXPECT_EQ(t.MarkPositions(), (std::vector<int>{word + 4}));
    // In the source, the word is followed by the mark and then by the period that ends the
    // sentence in alpha.
    EXPECT_NE(e->Source().find(W("труд") + core::CommentMark(1, "comment.gif") + "."), std::string::npos);
    ExpectAnchorsAtTheirMarks(e);
    t.V()->SetSelStart(0);
    // Find from the start still selects the whole word at its position, because a mark behind a
    // word does not split it.
    ASSERT_TRUE(t.V()->Find(W("труд"), true, false));
    EXPECT_EQ(t.V()->SelStart(), word);
}

TEST(CommentEditor, markInsideAWordFromTheFiles_partsItNeitherForFindNorForPhrasesNorForSearchMarks) {
    CommentRun t;
    t.Start(Indexes());
    // An anchor file written elsewhere: the mark between "т" and "руд".
    const std::string plain = commentfx::Alpha();
    // The byte offset of the word's second letter in the source, so the mark falls inside the
    // word.
    const auto inside = static_cast<int32_t>(plain.find(W("труд")) + 1);
    const auto markLength = static_cast<int32_t>(core::CommentMark(1, "comment.gif").size());
    std::filesystem::create_directories(t.Work());
    // Written before the text is opened, so the mark comes from the file when alpha loads.
    core::WriteAnchorFile(core::AnchorFilePath(t.Work(), t.Base(kAlpha)), {{inside, 1, markLength}});
    t.Open(kAlpha);
    ui::TEditHTML *e = t.Editor();
    // "т", the mark, "руд".
    const int word = t.PositionOf("руд") - 2;
    ASSERT_EQ(t.MarkPositions(), (std::vector<int>{word + 1}));
    ui::TFormSearch *s = ShowSearch(t);

    struct Step {
        const char *name;
        const char *query;
        QCheckBox *scope;
        QRadioButton *mode;
    };
    // Three ways to reach the word: find in the active text, a phrase search in the active text,
    // and a hit over all texts opened.
    const Step steps[] = {
        {"find in the active text", "труд", s->ScopeActiveText, s->AnyWordRadio},
        {"phrase in the active text", "мир и труд", s->ScopeActiveText, s->PhraseRadio},
        {"a hit of all texts opened", "труд", s->ScopeAllTexts, s->AnyWordRadio},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // The step's scope box is checked and every other scope box unchecked, so exactly one
        // scope applies.
        if (!step.scope->isChecked())
            step.scope->click();
        for (QCheckBox *box : {s->ScopeContents, s->ScopeAllTexts, s->ScopeActiveText})
            if (box != step.scope && box->isChecked())
                box->click();
        ASSERT_TRUE(step.scope->isChecked());
        step.mode->click();
        SearchFor(s, step.query);
        // Only the all-texts scope lists result lines; the active-text searches leave the list
        // empty.
        if (step.scope == s->ScopeAllTexts)
            ASSERT_TRUE(OpenHit(s, "alpha.htm"));
        else
            EXPECT_TRUE(s->Lines().empty()) << "no end of the search reported";
        // word + 5 is the four letters plus the mark.
        EXPECT_EQ(t.V()->CaretPos(), word + 5) << "the caret stands behind the word and its mark";
        EXPECT_TRUE(e->HitsShown());
        // One hit; the mark stays between its two runs of text.
        EXPECT_EQ(Count(e->Source(), kSearchMark), 2u);
        EXPECT_EQ(t.MarkPositions().size(), 1u);
        e->ClearHighlights();
    }
    // None of the three searches changed the anchors on disk.
    EXPECT_EQ(e->Anchors(), t.AnchorsOnDisk(kAlpha));
}
