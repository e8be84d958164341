// The store of a text's comments on the disk: what reading writes (nothing), damaged files kept,
// two readers of one work folder, leftovers of killed writes, comments whose mark is lost, and
// files far larger than any person writes.
#include "annotations_test_util.h"

#include "core/annotations/anchor_store.h"
#include "core/annotations/annotation_error.h"
#include "core/annotations/comment_anchors.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_listing.h"
#include "core/annotations/comment_mark.h"
#include "core/common/file_io.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using namespace annotest;
using core::TCommentAnchor;

namespace {

// The plain text that every reader opens. Marked and Opened both build their expected sources from
// it.
const std::string kPlain = W("<html><body><p>Первый абзац: мир и труд.</p><p>Второй абзац. Третий абзац.</p>"
                             "</body></html>");

// Byte offset of the first match of the word in the given source, which may already hold marks.
int32_t At(const std::string &source, const char *word) {
    return static_cast<int32_t>(source.find(W(word)));
}

// A text shown in one reader: its source with the marks, as the text window keeps it.
struct TReader {
    // The anchor store on base.num. Comments is base.cmnt in the same work folder.
    core::TAnchorStore Store;
    std::string Source = kPlain;
    core::TCommentMarks Marks;
    fs::path Comments;
    std::string Problem;

    // Loads base.num into Source on opening. Problem holds the load message, which is non-empty
    // for a damaged anchor file, as the first test checks.
    TReader(const fs::path &work, const std::string &base)
        : Store(work / (base + ".num")), Comments(work / (base + ".cmnt")) {
        core::TLoadedAnnotations l = core::LoadAnnotations(Source, Store, kPicture);
        Marks = std::move(l.Applied.Marks);
        Problem = l.Problem;
    }
    // A new comment before word, as the text window adds one.
    int32_t Add(const char *word, const char *text) {
        // The number comes from the comment file, and the text is stored before the mark is added.
        // The position is looked up in the current Source, so it already counts the marks before
        // it. kPlain is also passed as the text without marks.
        const int32_t n = core::NextCommentNumber(Comments);
        core::StoreComment(Comments, n, {W(text)});
        EXPECT_TRUE(core::AddCommentMark(Store, Source, Marks, kPlain, At(Source, word), n, kPicture).Done);
        return n;
    }
    void Delete(int32_t number) {
        core::DeleteComment(Comments, number);
        // Finds the mark by its alt text: the prefix, the number and "$". It then passes the "<"
        // that opens the tag holding that alt text as the mark's position.
        const size_t alt = Source.find(std::string(core::kCommentAltPrefix) + std::to_string(number) + "$");
        ASSERT_NE(alt, std::string::npos);
        EXPECT_TRUE(core::RemoveCommentMark(Store, Source, Marks, kPlain, static_cast<int32_t>(Source.rfind('<', alt)),
                                            kPicture)
                        .Done);
    }
};

// The plain text with the marks of numbers before the words, in text order.
std::string Marked(std::vector<std::pair<const char *, int32_t>> marks) {
    // Sorts by word place, last word first. Inserting from the back leaves the offsets of earlier
    // words valid. The sort is stable, so marks on one word keep their given order.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const auto &a, const auto &b) { return kPlain.find(W(a.first)) > kPlain.find(W(b.first)); });
    std::string s = kPlain;
    for (const auto &[word, n] : marks)
        s.insert(s.find(W(word)), Mark(n));
    return s;
}

// The source a reader opening the anchor file afresh would show.
std::string Opened(const fs::path &anchorFile) {
    std::string source = kPlain;
    core::ApplyAnchors(source, core::ReadAnchorFile(anchorFile).Anchors, kPicture);
    return source;
}

} // namespace

TEST(AnchorStore, damagedFile_isNotWrittenWhenRead_andIsKeptBesideBeforeTheFirstWrite) {
    TTempDir dir;
    const fs::path num = dir.Path() / "t.num";
    const fs::path kept = dir.Path() / "t.num.damaged";
    // Two bytes that the reader fails to load as anchors. The comment file already holds comment
    // 1, so the next number handed out is 2.
    WriteBytes(num, "\x01\x02");
    WriteBytes(dir.Path() / "t.cmnt", CrLf({"1", "%%%%%", "0", "%%%%%", "1", "потерянный"}));
    {
        TReader r(dir.Path(), "t");
        EXPECT_FALSE(r.Problem.empty());
        EXPECT_TRUE(r.Marks.Anchors.empty());
        // Saving marks that were never changed reports no merge and leaves the damaged bytes
        // untouched.
        EXPECT_FALSE(r.Store.Save(r.Marks.ForSaving()).Merged);
        EXPECT_EQ(ReadBytes(num), "\x01\x02") << "nothing was changed, nothing is written";
        EXPECT_FALSE(fs::exists(kept));
        // The first real write copies the damaged bytes to t.num.damaged before replacing t.num.
        r.Add("труд", "новый");
        EXPECT_EQ(ReadBytes(kept), "\x01\x02") << "the damaged file is kept before it is written over";
        EXPECT_EQ(Opened(num), Marked({{"труд", 2}}));
    }
    // Damaged again: the first damage kept stays.
    WriteBytes(num, ReadBytes(num) + "\x07");
    // t.num is damaged again by an added byte. After this reader's write, the mark of 2 saved
    // earlier still shows beside the new 3.
    TReader again(dir.Path(), "t");
    again.Add("Второй", "ещё");
    // The kept copy still holds the first damage. A later damage does not overwrite it.
    EXPECT_EQ(ReadBytes(kept), "\x01\x02");
    EXPECT_EQ(Opened(num), Marked({{"труд", 2}, {"Второй", 3}}));
    // After the write the anchor file reads whole again.
    EXPECT_EQ(core::ReadAnchorFile(num).State, core::TAnnotationFileState::Whole);
}

TEST(AnchorStore, twoReadersOfOneFolder_neitherLosesTheOthersComment) {
    struct Step {
        char reader; // 'a' or 'b'
        const char *word;
        // Zero means add before word. Any other value is the comment number to delete, and word is
        // then unused.
        int32_t deletes; // a number to delete instead of adding before word
    };
    struct Case {
        const char *name;
        std::vector<Step> before; // in one reader, before both open the text
        std::vector<Step> steps;
        std::vector<std::pair<const char *, int32_t>> marks;
    };
    // In "both add at one place", the second comment at "труд" gets no mark. Only its text remains
    // in the comment file, which the check at the end confirms.
    const Case cases[] = {
        {"both add", {}, {{'a', "Первый", 0}, {'b', "Третий", 0}}, {{"Первый", 1}, {"Третий", 2}}},
        {"both add, the later one in front",
         {},
         {{'a', "Третий", 0}, {'b', "Первый", 0}},
         {{"Третий", 1}, {"Первый", 2}}},
        // Two marks cannot share a place: the later comment keeps its text, without a mark.
        {"both add at one place", {}, {{'a', "труд", 0}, {'b', "труд", 0}}, {{"труд", 1}}},
        {"one deletes, the other adds",
         {{'a', "Второй", 0}, {'a', "мир", 0}},
         {{'a', nullptr, 1}, {'b', "Первый", 0}},
         {{"мир", 2}, {"Первый", 3}}},
        {"one adds, the other deletes behind it",
         {{'a', "Первый", 0}, {'a', "Третий", 0}},
         {{'a', "Второй", 0}, {'b', nullptr, 2}},
         {{"Первый", 1}, {"Второй", 3}}},
        {"several turns",
         {},
         {{'a', "мир", 0}, {'b', "Второй", 0}, {'a', "Третий", 0}, {'b', nullptr, 1}},
         {{"Второй", 2}, {"Третий", 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        {
            // These steps run in a reader that is destroyed before a and b open, so both start
            // from the same files.
            TReader first(dir.Path(), "t");
            for (const Step &s : c.before)
                s.deletes ? first.Delete(s.deletes) : (void)first.Add(s.word, "до");
        }
        TReader a(dir.Path(), "t");
        TReader b(dir.Path(), "t");
        for (const Step &s : c.steps) {
            TReader &r = s.reader == 'a' ? a : b;
            // Steps alternate between the two readers, and each saves against the file the other
            // may already have changed.
            s.deletes ? r.Delete(s.deletes) : (void)r.Add(s.word, "текст");
        }
        const std::string expected = Marked(c.marks);
        EXPECT_EQ(Opened(dir.Path() / "t.num"), expected);
        // The reader that acted last must show every surviving mark, including those the other
        // reader added.
        const TReader &last = c.steps.back().reader == 'a' ? a : b;
        EXPECT_EQ(last.Source, expected) << "the reader that saved last shows both";
        // Every comment added and not deleted keeps its text, placed or not.
        const auto numbers = core::ReadCommentFile(dir.Path() / "t.cmnt").File.Numbers();
        int32_t added = 0;
        std::vector<int32_t> deleted;
        for (const auto *steps : {&c.before, &c.steps})
            for (const Step &s : *steps)
                s.deletes ? deleted.push_back(s.deletes) : (void)++added;
        // Numbers are handed out 1, 2, 3 and so on across both readers. Each number up to the
        // count of adds must appear once in the comment file, or not at all if it was deleted.
        for (int32_t n = 1; n <= added; ++n)
            EXPECT_EQ(std::count(numbers.begin(), numbers.end(), n),
                      std::count(deleted.begin(), deleted.end(), n) ? 0 : 1)
                << n;
    }
}

TEST(AnchorStore, replayOfChanges_onAnchorsInFileOrder) {
    // Every stored mark is 40 long. Anchor positions count the marks before them, while a change's
    // position does not.
    const int32_t L = 40;
    struct Case {
        const char *name;
        std::vector<TCommentAnchor> anchors;
        std::vector<core::TAnchorChange> changes;
        std::vector<TCommentAnchor> expected;
        std::vector<int32_t> leftOut = {};
    };
    using K = core::TAnchorChange::TKind;
    // Worked shifts. Adding 3 at 15 behind anchor 1 gives 15 + 40 = 55, and anchor 2 moves from 60
    // to 100. Adding at 10, where anchor 1 already stands, is refused and reported. Adding at 11
    // gives 51. Removing 2 moves 200 back to 160. Adding a number already present changes nothing
    // and is not reported.
    const Case cases[] = {
        {"into an empty file", {}, {{K::Added, 4, 10, L}}, {{10, 4, L}}},
        {"in front moves the others on",
         {{10, 1, L}, {60, 2, L}},
         {{K::Added, 3, 5, L}},
         {{5, 3, L}, {50, 1, L}, {100, 2, L}}},
        {"between", {{10, 1, L}, {60, 2, L}}, {{K::Added, 3, 15, L}}, {{10, 1, L}, {55, 3, L}, {100, 2, L}}},
        {"at the same place is left out", {{10, 1, L}}, {{K::Added, 3, 10, L}}, {{10, 1, L}}, {3}},
        {"right behind a mark", {{10, 1, L}}, {{K::Added, 3, 11, L}}, {{10, 1, L}, {51, 3, L}}},
        {"a number already there is left", {{10, 3, L}}, {{K::Added, 3, 90, L}}, {{10, 3, L}}},
        {"removal moves those behind back",
         {{10, 1, L}, {60, 2, L}, {200, 3, L}},
         {{K::Removed, 2, 0, 0}},
         {{10, 1, L}, {160, 3, L}}},
        {"removal of a number not there", {{10, 1, L}}, {{K::Removed, 7, 0, 0}}, {{10, 1, L}}},
        {"placed again",
         {{10, 1, L}, {3, 2, 0}},
         {{K::Removed, 2, 0, 0}, {K::Added, 2, 1, L}},
         {{1, 2, L}, {50, 1, L}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TCommentAnchor> anchors = c.anchors;
        // The return value lists the numbers of added changes that could not be placed.
        EXPECT_EQ(core::ReplayAnchorChanges(anchors, c.changes), c.leftOut);
        EXPECT_EQ(anchors, c.expected);
    }
}

TEST(AnchorStore, fileThatCannotBeWritten_leavesSourceMarksAndStoreAsBefore) {
    TTempDir dir;
    TReader r(dir.Path(), "t");
    r.Add("мир", "первый");
    const std::string source = r.Source;
    const core::TCommentMarks marks = r.Marks;
    // The anchor file became something that cannot be read, nor written over.
    fs::remove(dir.Path() / "t.num");
    fs::create_directories(dir.Path() / "t.num" / "inside");
    // Adding a mark throws EAnnotationFile.
    EXPECT_THROW(core::AddCommentMark(r.Store, r.Source, r.Marks, kPlain, At(r.Source, "Второй"), 2, kPicture),
                 core::EAnnotationFile);
    // After the throw, the source, the marks and the store's pending changes are all as they were
    // before the call, and the folder is left in place.
    EXPECT_EQ(r.Source, source);
    EXPECT_EQ(r.Marks.Anchors, marks.Anchors);
    EXPECT_EQ(r.Store.ChangeCount(), 0u);
    EXPECT_TRUE(fs::exists(dir.Path() / "t.num" / "inside"));
}

// Saves write to the file's name plus ".new". Each case puts a different obstacle at that name
// before saving.
TEST(AtomicWrite, leftoverOfAKilledWriteOrAnythingAtTheNewName_neverStopsTheSave) {
    struct Case {
        const char *name;
        std::function<void(const fs::path &newName, const fs::path &outside)> make;
    };
    const Case cases[] = {
        {"a file", [](const fs::path &n, const fs::path &) { WriteBytes(n, "half a write"); }},
        {"an empty folder", [](const fs::path &n, const fs::path &) { fs::create_directory(n); }},
        {"a folder with a file in it", [](const fs::path &n, const fs::path &) { WriteBytes(n / "x", "y"); }},
        {"a link to a file elsewhere", [](const fs::path &n, const fs::path &o) { fs::create_symlink(o, n); }},
        {"a dangling link", [](const fs::path &n, const fs::path &o) { fs::create_symlink(o.string() + "-none", n); }},
        {"a link to a folder",
         [](const fs::path &n, const fs::path &o) { fs::create_directory_symlink(o.parent_path(), n); }},
#ifndef _WIN32
        {"a pipe", [](const fs::path &n, const fs::path &) { ASSERT_EQ(mkfifo(n.c_str(), 0600), 0); }},
#endif
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        const fs::path outside = dir.Path() / "elsewhere" / "keep.txt";
        WriteBytes(outside, "not ours");
        const fs::path file = dir.Path() / "work" / "t.num";
        // path's += appends ".new" to the file name itself; it does not add a path part.
        fs::path newName = file;
        newName += ".new";
        fs::create_directories(file.parent_path());
        c.make(newName, outside);
        core::WriteAnchorFile(file, {{5, 1, 38}});
        EXPECT_EQ(core::ReadAnchorFile(file).Anchors, (std::vector<TCommentAnchor>{{5, 1, 38}}));
        EXPECT_EQ(ReadBytes(outside), "not ours") << "a link is never written through";
        // The comment is stored once before the obstacle is made, so the second store replaces an
        // existing file.
        core::StoreComment(dir.Path() / "work" / "t.cmnt", 1, {"x"});
        fs::path commentNew = dir.Path() / "work" / "t.cmnt.new";
        c.make(commentNew, outside);
        core::StoreComment(dir.Path() / "work" / "t.cmnt", 1, {"y"});
        EXPECT_EQ(core::CommentTextFor(dir.Path() / "work" / "t.cmnt", 1), std::vector<std::string>{"y"});
        EXPECT_EQ(ReadBytes(outside), "not ours");
    }
}

// The anchor file is itself a link to another anchor file.
TEST(AtomicWrite, anchorFileThatIsALink_isReplacedNotWrittenThrough) {
    TTempDir dir;
    const fs::path outside = dir.Path() / "other.num";
    WriteBytes(outside, core::EncodeAnchors({{1, 9, 38}}));
    const fs::path file = dir.Path() / "t.num";
    fs::create_symlink(outside, file);
    core::WriteAnchorFile(file, {{5, 1, 38}});
    // After the write, t.num is a plain file and the link's target still holds its own anchor.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(core::ReadAnchorFile(file).Anchors, (std::vector<TCommentAnchor>{{5, 1, 38}}));
    EXPECT_EQ(core::ReadAnchorFile(outside).Anchors, (std::vector<TCommentAnchor>{{1, 9, 38}}));
}

#ifndef _WIN32
// A FIFO with no writer and a device that never ends must both come back as unreadable with a
// message, and must not block.
TEST(ReadFileBounded, aPipeOrADeviceIsNoFile_andReadingNeverWaits) {
    TTempDir dir;
    const fs::path pipe = dir.Path() / "t.num";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const core::TAnchorFile read = core::ReadAnchorFile(pipe);
    EXPECT_EQ(read.State, core::TAnnotationFileState::Unreadable);
    EXPECT_FALSE(read.Problem.empty());
    EXPECT_EQ(core::ReadFileBounded("/dev/zero", 100).State, core::TFileReadState::Unreadable);
}
#endif

// Each base's rows come in order. Anchored comments come first, in anchor file order, then the
// rest in comment file order. Bases follow in name order.
TEST(ListComments, commentsWhoseAnchorIsLost_followTheAnchoredOnes_withoutAPosition) {
    struct TRow {
        std::string base;
        int32_t number;
        bool hasAnchor;
        std::vector<std::string> lines;
        bool operator==(const TRow &) const = default;
    };
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<TRow> rows;
        size_t warnings;
    };
    const std::string comments =
        CrLf({"3", "%%%%%", "0", "%%%%%", "1", "первый", "%%%%%", "2", "второй", "%%%%%", "3", "третий"});
    // A damaged .num gives one warning and lists every comment as unanchored. An anchor with no
    // comment file gives a row with no lines. An empty block 0 is not listed, but block 0 with
    // text is. A repeated number is listed once, with its first block.
    const Case cases[] = {
        {"an anchor file of two bytes",
         {{"t.num", "\x01\x02"}, {"t.cmnt", comments}},
         {{"t", 1, false, WLines({"первый"})},
          {"t", 2, false, WLines({"второй"})},
          {"t", 3, false, WLines({"третий"})}},
         1},
        {"one anchor of three",
         {{"t.num", core::EncodeAnchors({{9, 2, 38}})}, {"t.cmnt", comments}},
         {{"t", 2, true, WLines({"второй"})}, {"t", 1, false, WLines({"первый"})}, {"t", 3, false, WLines({"третий"})}},
         0},
        {"no anchor file, in the order of anchor file names",
         {{"b.cmnt", comments},
          {"a.num", core::EncodeAnchors({{0, 1, 38}})},
          {"c.num", core::EncodeAnchors({{0, 1, 38}})}},
         {{"a", 1, true, {}},
          {"b", 1, false, WLines({"первый"})},
          {"b", 2, false, WLines({"второй"})},
          {"b", 3, false, WLines({"третий"})},
          {"c", 1, true, {}}},
         0},
        {"the empty block 0 of a new file is no comment",
         {{"t.cmnt", CrLf({"1", "%%%%%", "0"})}, {"u.cmnt", CrLf({"1", "%%%%%", "0", "в нуле"})}},
         {{"u", 0, false, WLines({"в нуле"})}},
         0},
        {"a number twice counts once",
         {{"t.cmnt", CrLf({"1", "%%%%%", "1", "a", "%%%%%", "1", "b"})}},
         {{"t", 1, false, {"a"}}},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        for (const auto &[name, bytes] : c.files)
            WriteBytes(dir.Path() / name, bytes);
        const core::TCommentListing listing = core::ListComments(dir.Path());
        std::vector<TRow> rows;
        for (const auto &l : listing.Comments) {
            rows.push_back({l.Base, l.Number, l.HasAnchor, l.Lines});
            // No listed row may lack both an anchor and a text block.
            EXPECT_TRUE(l.HasAnchor || l.HasBlock);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(listing.Warnings.size(), c.warnings);
    }
}

TEST(DeleteUnplacedComment, takesItsTextAndItsAnchor_theOthersStayInPlace) {
    TTempDir dir;
    const fs::path num = dir.Path() / "t.num";
    const fs::path cmnt = dir.Path() / "t.cmnt";
    // All three anchors use the length of mark 1. Anchor 2 at 99999 lies past the text and cannot
    // be placed.
    const int32_t L = MarkLength(1);
    // The second anchor lies beyond the text: it cannot be placed.
    const std::vector<TCommentAnchor> stored = {
        {At(kPlain, "мир"), 1, L}, {99999, 2, L}, {At(kPlain, "Третий") + L + L, 3, L}};
    core::WriteAnchorFile(num, stored);
    WriteBytes(cmnt, CrLf({"4", "%%%%%", "1", "a", "%%%%%", "2", "b", "%%%%%", "3", "c", "%%%%%", "4", "d"}));
    const std::string before = Opened(num);
    // True when something was removed. Both the text and the anchor of 2 go.
    EXPECT_TRUE(core::DeleteUnplacedComment(num, cmnt, 2));
    EXPECT_EQ(core::ReadCommentFile(cmnt).File.Numbers(), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(core::ReadAnchorFile(num).Anchors.size(), 2u);
    // The opened text looks the same after the delete, so the placed marks keep their places.
    EXPECT_EQ(Opened(num), before);
    // Comment 4 has text but no anchor, and its text is still removed. Number 9 exists in neither
    // file, so false comes back.
    EXPECT_TRUE(core::DeleteUnplacedComment(num, cmnt, 4)) << "a comment without any anchor";
    EXPECT_EQ(core::ReadCommentFile(cmnt).File.Numbers(), (std::vector<int32_t>{1, 3}));
    EXPECT_FALSE(core::DeleteUnplacedComment(num, cmnt, 9));
}

TEST(CommentSize, longCommentsAreCutForShowing_aLineBreakCountingOne) {
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        size_t max;
        std::vector<std::string> expected;
        bool cut;
    };
    // A line break counts as one character. For {"ab","cdef"} with max 5: 2 for "ab" and 1 for the
    // break leave 2, giving "cd". Max 3 ends just after the break, giving an empty second line.
    // Max 2 ends at the end of "ab", and cut is set because more follows.
    const Case cases[] = {
        {"short", {"ab", "cd"}, 5, {"ab", "cd"}, false},
        {"in the second line", {"ab", "cdef"}, 5, {"ab", "cd"}, true},
        {"right after a line break", {"ab", "cd"}, 3, {"ab", ""}, true},
        {"at a line's end", {"ab", "cd"}, 2, {"ab"}, true},
        {"one long line", {std::string(10, 'x')}, 4, {"xxxx"}, true},
        {"none", {}, 0, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool cut = false;
        EXPECT_EQ(core::CutCommentLines(c.lines, c.max, &cut), c.expected);
        EXPECT_EQ(cut, c.cut);
    }
    // A shortened line gets the byte "\x85" appended. A line that already fits comes back
    // unchanged.
    EXPECT_EQ(core::ShortenedLine("abcdef", 4), "abcd\x85");
    EXPECT_EQ(core::ShortenedLine("abcd", 4), "abcd");
}

TEST(CommentSize, aTenMegabyteLineWrittenElsewhere_isListedWhole) {
    TTempDir dir;
    // 10 << 20 bytes on one comment line. The listing keeps it whole; it is not cut like text for
    // showing.
    const std::string huge(10u << 20, 'x');
    WriteBytes(dir.Path() / "t.cmnt", CrLf({"1", "%%%%%", "0", "%%%%%", "1"}) + huge + "\r\n");
    core::WriteAnchorFile(dir.Path() / "t.num", {{0, 1, 38}});
    const core::TCommentListing listing = core::ListComments(dir.Path());
    ASSERT_EQ(listing.Comments.size(), 1u);
    ASSERT_EQ(listing.Comments[0].Lines.size(), 1u);
    EXPECT_EQ(listing.Comments[0].Lines[0].size(), huge.size());
}

TEST(AnchorFileSize, beyondWhatAnyTextHolds_isRefusedWithAMessage_andBelowItIsListedWhole) {
    TTempDir dir;
    std::vector<TCommentAnchor> many;
    const auto n = static_cast<int32_t>(core::kMaxAnchorRecords);
    // The comment file is built by hand: a header with the last number, an empty block 0, then
    // block i holding the text i.
    std::string comments = std::to_string(n) + "\r\n%%%%%\r\n0\r\n";
    for (int32_t i = 1; i <= n; ++i) {
        // Positions i * 3 rise with i, and every number up to kMaxAnchorRecords has an anchor.
        many.push_back({i * 3, i, 38});
        comments += "%%%%%\r\n" + std::to_string(i) + "\r\n" + std::to_string(i) + "\r\n";
    }
    core::WriteAnchorFile(dir.Path() / "a.num", many);
    WriteBytes(dir.Path() / "a.cmnt", comments);
    // A hundred thousand marks on one text are damage or not ours: such a file held the comments
    // window for seconds.
    many.resize(100000, {0, 0, 38});
    core::WriteAnchorFile(dir.Path() / "b.num", many);

    const core::TCommentListing listing = core::ListComments(dir.Path());
    // Only b.num is refused, with a warning that names it. The file at the limit, a.num, is listed
    // whole.
    ASSERT_EQ(listing.Warnings.size(), 1u);
    EXPECT_NE(listing.Warnings[0].find("b.num"), std::string::npos);
    EXPECT_NE(listing.Warnings[0].find(W("слишком велик")), std::string::npos);
    ASSERT_EQ(listing.Comments.size(), static_cast<size_t>(n));
    // Checks every 997th row, which keeps the loop short over the full count.
    for (int32_t i = 0; i < n; i += 997) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listing.Comments[static_cast<size_t>(i)].Number, i + 1);
        EXPECT_EQ(listing.Comments[static_cast<size_t>(i)].Lines, std::vector<std::string>{std::to_string(i + 1)});
    }
    EXPECT_EQ(core::ReadAnchorFile(dir.Path() / "b.num").State, core::TAnnotationFileState::Unreadable);
}

TEST(ApplyAnchors, manyAnchors_giveWhatPuttingEachMarkInOneByOneGives) {
    // The marks put in one after another, as the reader first did it.
    const auto oneByOne = [](std::string source, const std::vector<TCommentAnchor> &anchors) {
        for (const TCommentAnchor &a : anchors)
            source.insert(static_cast<size_t>(a.Position), Mark(a.Number));
        return source;
    };
    // A fixed seed makes each run build the same text and anchors.
    std::mt19937 rng(7);
    std::string plain;
    for (int i = 0; i < 3000; ++i)
        plain += rng() % 7 == 0 ? std::string("<b>w</b> ") : "word" + std::to_string(i) + " ";
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Ascending places outside markup, counted with the marks before them, some of them together.
        std::vector<TCommentAnchor> anchors;
        int64_t inserted = 0;
        for (size_t at = plain.find('w'); at != std::string::npos && anchors.size() < 2000;
             at = plain.find('w', at + 1 + rng() % 40)) {
            // Passes over a "w" right after a ">", which is the one inside "<b>w</b>".
            if (at > 0 && plain[at - 1] == '>')
                continue;
            const auto number = static_cast<int32_t>(anchors.size() + 1);
            // The stored position is the plain offset plus the lengths of every mark already
            // placed before it.
            anchors.push_back({static_cast<int32_t>(at + inserted), number, MarkLength(number)});
            inserted += MarkLength(number);
        }
        std::string source = plain;
        const core::TAppliedAnchors applied = core::ApplyAnchors(source, anchors, kPicture);
        // Nothing is skipped, nothing stops, and the marks and source match those from inserting
        // each mark in order.
        EXPECT_TRUE(applied.Skipped.empty());
        EXPECT_FALSE(applied.StoppedAt);
        EXPECT_EQ(applied.Marks.Anchors, anchors);
        EXPECT_EQ(source, oneByOne(plain, anchors));
    }
}

TEST(CommentFileOps, newNumber_passesOverTheNumbersOfTheTextsAnchors) {
    TTempDir dir;
    const fs::path file = dir.Path() / "t.cmnt";
    // The comment file is gone while its anchors stay: a new comment must not take their numbers.
    EXPECT_EQ(core::NextCommentNumber(file, {{5, 1, 38}, {9, 2, 38}, {14, 4, 38}}), 3);
    // Handing out a number records it in the comment file.
    EXPECT_EQ(core::ReadCommentFile(file).File.LastNumber(), 3);
    // The file's last is now 3, and 4 belongs to an anchor, so 5 comes next. With no anchors after
    // that, 6 follows.
    EXPECT_EQ(core::NextCommentNumber(file, {{5, 4, 38}}), 5);
    EXPECT_EQ(core::NextCommentNumber(file, {}), 6);
}
