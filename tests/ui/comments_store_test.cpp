// The comment files as the reader keeps them: reading a text writes nothing, a damaged anchor file
// stays, comments whose mark is lost are listed and placed again or deleted, a comment is added
// whole or not at all, and comments far longer than anyone types stay quick.
#include "comments_fixture.h"

#include "core/annotations/anchor_store.h"
#include "core/annotations/comment_mark.h"

#include "ui/annotations/form_comments.h"

#include <QClipboard>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using commentfx::CommentRun;
using commentfx::W;
namespace fs = std::filesystem;

namespace {

// The two texts the tests move between. Comment files for alpha are usually written while beta is
// open, so that the next opening of alpha reads them from disk.
const std::string kAlpha = "Works\\alpha.htm";
const std::string kBeta = "Works\\beta.htm";

// Applies W to each UTF-8 literal, in the given order, giving comment lines as the fixture's asker
// and the comment files hold them.
std::vector<std::string> WL(std::initializer_list<const char *> utf8) {
    std::vector<std::string> out;
    for (const char *s : utf8)
        out.push_back(W(s));
    return out;
}

// Builds comment-file bytes. Every line, the last one too, ends in "\r\n", so Lines({"1",
// "%%%%%"}) gives W("1") + "\r\n" + W("%%%%%") + "\r\n".
std::string Lines(std::initializer_list<const char *> utf8) {
    std::string out;
    for (const char *s : utf8)
        out += W(s) + "\r\n";
    return out;
}

// Creates the folder first and writes in binary, so "\r\n" and stray bytes reach the disk
// unchanged. The temporary stream is closed at the end of the statement, so the file is complete
// before the next step reads it.
void Put(const fs::path &file, const std::string &bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads the whole file as raw bytes. When the file cannot be opened the range is empty, so the
// result is an empty string.
std::string Get(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The source position of a word in the text as stored (without marks).
int32_t PlainAt(const char *word) {
    // Counts in bytes of Alpha()'s stored text, which is the unit the anchor records take as a
    // position.
    return static_cast<int32_t>(commentfx::Alpha().find(W(word)));
}

// The pair of files kept for one text: the anchors (where the marks sit) and the comment texts.
struct TFiles {
    fs::path Anchors;
    fs::path Comments;
};

TFiles AlphaFiles(CommentRun &t) {
    // Both paths come from the core naming functions, applied to the work folder and the text's
    // base, so the tests follow whatever naming rule the store uses.
    return {core::AnchorFilePath(t.Work(), t.Base(kAlpha)), core::CommentFilePath(t.Work(), t.Base(kAlpha))};
}

ui::TFormComments *ShowComments(CommentRun &t) {
    // The same command that Ctrl+K dispatches. Comments() can still be null, so callers assert on
    // it before use.
    t.w->ExecuteCommand("showcomments");
    return t.w->Comments();
}

} // namespace

TEST(CommentStore, damagedAnchorFile_staysAsRead_itsCommentIsListedWithoutPlace_andIsPlacedAgainWithAClick) {
    CommentRun t;
    t.Start();
    t.Open(kBeta);
    const TFiles alpha = AlphaFiles(t);
    // Bytes that cannot be read as an anchor file; their exact value matters only because they
    // must come back unchanged.
    Put(alpha.Anchors, "\x01\x02");
    // One block numbered 1 holding a single line of text, but no readable anchor, so the comment
    // has no place.
    Put(alpha.Comments, Lines({"1", "%%%%%", "0", "%%%%%", "1", "Потерянная мысль"}));
    // Cleared so the count below covers only the opening of alpha.
    ShownMessages().clear();
    t.Open(kAlpha);
    EXPECT_EQ(ShownMessages().size(), 1) << "the damage is told";
    EXPECT_TRUE(t.MarkPositions().empty());
    // Leaving alpha is the moment a changed anchor file would be saved, so comparing the bytes
    // afterwards proves that neither reading nor leaving wrote it.
    t.Open(kBeta);
    EXPECT_EQ(Get(alpha.Anchors), "\x01\x02") << "reading the text wrote nothing";

    ui::TFormComments *c = ShowComments(t);
    ASSERT_TRUE(c);
    QTreeWidget *list = c->List();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Потерянная мысль"));
    // Column 2 holds the sentence around the mark; "без места" stands there while the comment has
    // no place.
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("без места"));
    EXPECT_TRUE(c->PlaceButton()->isEnabled());
    EXPECT_TRUE(c->DeleteButton()->isEnabled());
    EXPECT_FALSE(c->PlaceButton()->accessibleName().isEmpty());

    // Placing opens the comment's text and switches on comment mode with number 1 waiting, so the
    // next click sets its mark.
    c->PlaceButton()->click();
    ui::TEditHTML *e = t.Editor();
    EXPECT_TRUE(core::SameTextNoCase(e->CurrentFile(), kAlpha));
    EXPECT_EQ(e->CommentToPlace(), 1);
    EXPECT_TRUE(e->CommentMode());
    const int pos = t.PositionOf("труд");
    t.Click(t.LeftOf(pos));
    // The comment already has its text in the comment file, so the click only sets the mark and
    // nothing is asked.
    EXPECT_TRUE(t.asked.empty()) << "its text is not asked for again";
    EXPECT_EQ(t.MarkPositions(), std::vector<int>{pos});
    const auto onDisk = t.AnchorsOnDisk(kAlpha);
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk[0].Number, 1);
    EXPECT_EQ(core::CommentMarkAt(e->Source(), onDisk[0].Position), 1);
    // Before the first new anchor file is written, the unreadable one is copied aside, byte for
    // byte.
    EXPECT_EQ(Get(core::DamagedCopyPath(alpha.Anchors)), "\x01\x02") << "kept before it was written over";
    EXPECT_EQ(e->CommentToPlace(), -1);
    // The damage was reported when alpha was opened; writing over it adds no second message.
    EXPECT_EQ(ShownMessages().size(), 1) << "the same damage is not told twice";

    // Refresh reads the files again. Once the comment is placed, its row shows the sentence, and
    // Place and Delete turn off.
    c->Refresh();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Первый абзац текста: мир и труд."));
    EXPECT_FALSE(c->PlaceButton()->isEnabled());
    EXPECT_FALSE(c->DeleteButton()->isEnabled());
    c->close();
}

TEST(CommentStore, commentsWithoutPlace_openShowingTheirText_andAreDeletedFromTheList) {
    CommentRun t;
    t.Start();
    t.Open(kBeta);
    ui::TEditHTML *e = t.Editor();
    const TFiles alpha = AlphaFiles(t);
    // Comment 1's anchor lies beyond the text; comment 2 has none; comment 3 is in place.
    const int32_t L = static_cast<int32_t>(core::CommentMark(1, "comment.gif").size());
    // Comment 3 sits on "труд". Comment 1's position, 99999, lies past the end of the text, so it
    // cannot be placed. Comment 2 has no anchor at all.
    core::WriteAnchorFile(alpha.Anchors, {{PlainAt("труд"), 3, L}, {99999, 1, L}});
    Put(alpha.Comments,
        Lines({"3", "%%%%%", "0", "%%%%%", "1", "вне текста", "%%%%%", "2", "без метки", "%%%%%", "3", "на месте"}));

    ui::TFormComments *c = ShowComments(t);
    QTreeWidget *list = c->List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QStringList places;
    for (int i = 0; i < 3; ++i)
        places << list->topLevelItem(i)->text(1) + QLatin1Char('|') + list->topLevelItem(i)->text(2);
    // The comment in place comes first; the two without place follow in number order (1, then 2).
    EXPECT_EQ(places, (QStringList{QStringLiteral("на месте|Первый абзац текста: мир и труд."),
                                   QStringLiteral("вне текста|без места"), QStringLiteral("без метки|без места")}));

    // Enter on a comment without place opens its text and shows the comment.
    list->setCurrentItem(list->topLevelItem(1));
    // A null answer declines the edit, so nothing changes; the test only checks what was shown to
    // the reader.
    t.answers.push_back(std::nullopt);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(core::SameTextNoCase(e->CurrentFile(), kAlpha));
    ASSERT_EQ(t.asked.size(), 1u);
    // Each entry of asked is the comment number paired with the lines offered for editing.
    EXPECT_EQ(t.asked[0], std::make_pair(1, WL({"вне текста"})));

    // Delete asks first; no keeps it.
    QStringList questions;
    bool yes = false;
    // Replaces the yes/no dialog. Each question is recorded, and the current value of yes is
    // returned.
    c->AskDelete = [&](const QString &q) {
        questions << q;
        return yes;
    };
    list->setCurrentItem(list->topLevelItem(2));
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Альфа")));
    // Declining the question leaves the list and the file untouched.
    EXPECT_EQ(list->topLevelItemCount(), 3);
    yes = true;
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Only block 2 leaves the file; the block numbered 0 and comments 1 and 3 stay.
    EXPECT_EQ(core::ReadCommentFile(alpha.Comments).File.Numbers(), (std::vector<int32_t>{0, 1, 3}));

    // The comment whose anchor lies beyond the text loses its anchor too; the other stays in place.
    list->setCurrentItem(list->topLevelItem(1));
    // Comment 1 still had an anchor record, even though it points past the text. Deleting the
    // comment removes that record too, leaving only comment 3's.
    c->DeleteButton()->click();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(core::ReadCommentFile(alpha.Comments).File.Numbers(), (std::vector<int32_t>{0, 3}));
    const auto anchors = core::ReadAnchorFile(alpha.Anchors).Anchors;
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0].Number, 3);
    list->setCurrentItem(list->topLevelItem(0));
    // Only a comment without place can be deleted from the list; a placed one is removed through
    // its mark in the text.
    EXPECT_FALSE(c->DeleteButton()->isEnabled()) << "a comment in place is deleted in its text";
    c->close();
}

#ifndef _WIN32
TEST(CommentStore, openingAndLeavingATextWithComments_writesNoFile) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    // Two comments, so that both files of alpha exist before they are stamped.
    t.InsertAt(t.PositionOf("труд"), WL({"один"}));
    t.InsertAt(t.PositionOf("дважды"), WL({"два"}));
    const TFiles alpha = AlphaFiles(t);
    // Inode, modification time to the nanosecond, and size. A rewrite changes the time or size; a
    // replacement by a new file changes the inode; so an equal tuple means the file was not
    // touched. st_mtim is a POSIX field, which is why the test runs only off Windows.
    const auto stamp = [](const fs::path &file) {
        struct stat st {};
        EXPECT_EQ(stat(file.c_str(), &st), 0);
        return std::make_tuple(st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size);
    };
    const auto anchors = stamp(alpha.Anchors);
    const auto comments = stamp(alpha.Comments);
    ShownMessages().clear();
    // Alpha is opened and left twice; its two marks must come back from the files each time.
    for (const std::string &text : {kBeta, kAlpha, kBeta, kAlpha})
        t.Open(text);
    EXPECT_EQ(t.MarkPositions().size(), 2u);
    t.Open(kBeta);
    EXPECT_EQ(stamp(alpha.Anchors), anchors);
    EXPECT_EQ(stamp(alpha.Comments), comments);
    EXPECT_TRUE(ShownMessages().isEmpty());
}
#endif

TEST(CommentStore, anchorFileThatCannotBeWritten_addsNoCommentAtAll_withOneMessage) {
    CommentRun t;
    t.Start();
    t.Open(kAlpha);
    ui::TEditHTML *e = t.Editor();
    const std::string plain = e->Source();
    const TFiles alpha = AlphaFiles(t);
    // After the text was opened its anchor file's name was taken by a folder with a file in it.
    fs::create_directories(alpha.Anchors / "inside");
    ShownMessages().clear();
    t.InsertAt(t.PositionOf("труд"), WL({"не останется"}));
    // The fixture's asker was consulted once, so the comment text did reach the editor; the
    // failure comes only when the anchor is saved.
    ASSERT_EQ(t.asked.size(), 1u) << "the text was typed";
    EXPECT_EQ(ShownMessages().size(), 1);
    // Only the header and block 0 remain: the comment text is not kept without its anchor.
    EXPECT_EQ(t.CommentLines(kAlpha), (std::vector<std::string>{"1", "%%%%%", "0"}))
        << "no comment text without its mark";
    EXPECT_EQ(e->Source(), plain);
    EXPECT_TRUE(t.MarkPositions().empty());
    // Nothing is left marked as changed, so leaving the text makes no second attempt to write and
    // shows no second message.
    EXPECT_FALSE(e->AnchorsChanged());
    t.Open(kBeta);
    EXPECT_EQ(ShownMessages().size(), 1) << "leaving the text tells nothing more";
    EXPECT_TRUE(fs::exists(alpha.Anchors / "inside"));
}

TEST(CommentStore, pasteBeyondWhatAPersonWrites_isCutWithAMessage_andTypingThereIsRefused) {
    CommentRun t;
    t.Start();
    ui::TCommentForm *form = t.w->CommentForm();
    ui::TCommentMemo *memo = form->Memo();
    // The largest number of characters the comment memo holds.
    const int cap = static_cast<int>(core::kMaxCommentChars);
    form->SetLines({"abc"});
    // A clipboard text far above the cap, so that pasting must cut it.
    QApplication::clipboard()->setText(QString(100000, QLatin1Char('x')));
    ShownMessages().clear();
    memo->paste();
    // The three characters already typed are kept, and only cap − 3 of the pasted x's come in,
    // filling the memo to exactly cap.
    EXPECT_EQ(memo->toPlainText().size(), cap);
    EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("abcxx")));
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_TRUE(ShownMessages()[0].contains(QString::number(cap)));
    // At the cap, both a letter and a line break are refused; Room() reports the space left, here
    // 0.
    QTest::keyClick(memo, Qt::Key_A);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText().size(), cap);
    EXPECT_EQ(memo->Room(), 0);

    // A selection makes room for what replaces it.
    memo->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("short"));
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("short"));
    QTest::keyClick(memo, Qt::Key_A);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("shorta"));
    // Nothing was cut on this paste, so no further message.
    EXPECT_EQ(ShownMessages().size(), 1);
}

TEST(CommentStore, commentFarLongerThanTheCap_writtenElsewhere_showsItsBeginning_andStaysWholeUnlessChanged) {
    CommentRun t;
    t.Start();
    t.Open(kBeta);
    ui::TEditHTML *e = t.Editor();
    const TFiles alpha = AlphaFiles(t);
    // 3u << 20 is 3 × 1,048,576 = 3,145,728 x's, followed by a tail that only a search through the
    // whole text can find.
    const std::string huge = std::string(3u << 20, 'x') + W(" хвост");
    const int32_t L = static_cast<int32_t>(core::CommentMark(1, "comment.gif").size());
    core::WriteAnchorFile(alpha.Anchors, {{PlainAt("труд"), 1, L}});
    // Block 1 has two lines: the huge one and "вторая".
    Put(alpha.Comments, Lines({"1", "%%%%%", "0", "%%%%%", "1"}) + huge + "\r\n" + W("вторая") + "\r\n");
    // The exact bytes, kept so that an unchanged accept can be shown to leave the file
    // byte-identical.
    const std::string stored = Get(alpha.Comments);

    // The comments window: the row shows the beginning, the filter still finds the end.
    ui::TFormComments *c = ShowComments(t);
    ASSERT_EQ(c->List()->topLevelItemCount(), 1);
    QTreeWidgetItem *row = c->List()->topLevelItem(0);
    // The row shows at most one character more than kListedLineChars, and the tooltip at most
    // 2001, however long the comment is.
    EXPECT_LE(row->text(1).size(), static_cast<qsizetype>(core::kListedLineChars + 1));
    EXPECT_TRUE(row->text(1).startsWith(QStringLiteral("xxx")));
    EXPECT_LE(row->toolTip(1).size(), 2001);
    // The filter matches the tail, which lies past three million characters, so it searches the
    // full comment and not the shortened row.
    commentfx::Type(c->Filter(), QStringLiteral("хвост"));
    EXPECT_FALSE(row->isHidden());
    c->close();

    t.Open(kAlpha);
    std::vector<std::string> shown;
    std::optional<std::vector<std::string>> answer;
    // Records what the editor offers. It gives the offered lines back unchanged unless the test
    // has set a different answer.
    e->SetCommentAsker([&](int, const std::vector<std::string> &lines) {
        shown = lines;
        return answer ? answer : std::optional<std::vector<std::string>>(lines);
    });
    ShownMessages().clear();
    // Clicking on a mark opens its comment for editing.
    t.Click(t.MiddleOf(t.MarkPositions().at(0)));
    // Only one line is offered: the first line, cut to kMaxCommentChars, while "вторая" is held
    // back.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].size(), core::kMaxCommentChars);
    EXPECT_EQ(ShownMessages().size(), 1) << "the reader is told that only the beginning is shown";
    // Because the shortened text came back unchanged, the stored comment is not rewritten.
    EXPECT_EQ(Get(alpha.Comments), stored) << "accepted unchanged, it stays whole";

    // An answer that differs from what was shown replaces the whole comment, so the long line, its
    // tail and "вторая" all go.
    answer = std::vector<std::string>{"x"};
    t.Click(t.MiddleOf(t.MarkPositions().at(0)));
    EXPECT_EQ(core::CommentTextFor(alpha.Comments, 1), std::vector<std::string>{"x"});
}
