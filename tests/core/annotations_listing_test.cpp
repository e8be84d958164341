// Listing the comments of a work folder, and the texts the comments window shows.
#include "annotations_test_util.h"

#include "core/annotations/comment_file.h"
#include "core/annotations/comment_listing.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace annotest;
using core::TCommentAnchor;

namespace {

// One listed comment in the form the tests compare; the HasBlock and HasAnchor flags are checked
// apart.
struct TRow {
    std::string base;
    int32_t number;
    int32_t position;
    std::vector<std::string> lines;
    bool operator==(const TRow &) const = default;
};

// Prints a row in gtest failure messages, lines split by '|'.
std::ostream &operator<<(std::ostream &out, const TRow &r) {
    out << r.base << " " << r.number << " " << r.position << " [";
    for (const auto &l : r.lines)
        out << l << "|";
    return out << "]";
}

std::vector<TRow> Rows(const core::TCommentListing &listing) {
    std::vector<TRow> rows;
    for (const auto &c : listing.Comments)
        rows.push_back({c.Base, c.Number, c.Position, c.Lines});
    return rows;
}

} // namespace

TEST(ListComments, pairsOfTheFolder_inFileNameOrderAndFileOrder) {
    TTempDir dir;
    const fs::path work = dir.Path();
    // b: two comments, anchors deliberately not sorted by number.
    WriteBytes(work / "b.num", core::EncodeAnchors({{10, 2, 38}, {90, 1, 38}}));
    // Block 1's stored "%%%%%%" is listed unescaped as "%%%%%".
    WriteBytes(work / "b.cmnt", CrLf({"2", "%%%%%", "0", "%%%%%", "1", "один", "%%%%%%", "%%%%%", "2", "два"}));
    // a: an anchor whose block is missing, and no comment file at all for c.
    WriteBytes(work / "a.num", core::EncodeAnchors({{5, 7, 38}}));
    WriteBytes(work / "a.cmnt", CrLf({"7", "%%%%%", "0"}));
    // c has an anchor file and no comment file; its comment is listed with no lines.
    WriteBytes(work / "c.num", core::EncodeAnchors({{0, 1, 38}}));
    // Not anchor files; the comment of d has no anchor, and comes after those that have one.
    WriteBytes(work / "d.cmnt", CrLf({"1", "%%%%%", "0", "%%%%%", "1", "x"}));
    // A ".new" name, a folder named ".num" and an empty anchor file add no rows, and the folder
    // adds no warning either.
    WriteBytes(work / "e.num.new", core::EncodeAnchors({{1, 1, 38}}));
    fs::create_directory(work / "f.num");
    WriteBytes(work / u8"Реферат.num", core::EncodeAnchors({}));

    const core::TCommentListing listing = core::ListComments(work);
    EXPECT_TRUE(listing.Warnings.empty());
    // a, b and c in file name order, each in anchor-file order, then d's comment without an
    // anchor.
    const std::vector<TRow> expected = {
        {"a", 7, 5, {}},    {"b", 2, 10, WLines({"два"})}, {"b", 1, 90, WLines({"один", "%%%%%"})}, {"c", 1, 0, {}},
        {"d", 1, 0, {"x"}},
    };
    EXPECT_EQ(Rows(listing), expected);
    EXPECT_FALSE(listing.Comments[0].HasBlock);
    EXPECT_TRUE(listing.Comments[1].HasBlock);
    EXPECT_TRUE(listing.Comments[3].HasAnchor);
    EXPECT_FALSE(listing.Comments[4].HasAnchor);
}

TEST(ListComments, damagedFiles_listWhatIsValidAndWarn) {
    struct Case {
        const char *name;
        std::string anchors;
        std::string comments; // empty: no comment file
        std::vector<TRow> rows;
        size_t warnings;
    };
    const std::string two = core::EncodeAnchors({{3, 1, 38}, {50, 2, 38}});
    const std::string file = CrLf({"2", "%%%%%", "0", "%%%%%", "1", "a", "%%%%%", "2", "b"});
    // With 20 bytes only the first 12-byte record is whole, so comment 2 loses its place and gets
    // one warning; with 5 bytes no record is whole.
    const Case cases[] = {
        {"whole", two, file, {{"t", 1, 3, {"a"}}, {"t", 2, 50, {"b"}}}, 0},
        // The comments whose anchors were cut off are listed after the others, without a place.
        {"anchor file cut short", two.substr(0, 20), file, {{"t", 1, 3, {"a"}}, {"t", 2, 0, {"b"}}}, 1},
        {"anchor file of five bytes", two.substr(0, 5), file, {{"t", 1, 0, {"a"}}, {"t", 2, 0, {"b"}}}, 1},
        {"counter line not a number",
         two,
         CrLf({"zwei", "%%%%%", "1", "a"}),
         {{"t", 1, 3, {"a"}}, {"t", 2, 50, {}}},
         1},
        {"no comment file", two, "", {{"t", 1, 3, {}}, {"t", 2, 50, {}}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        WriteBytes(dir.Path() / "t.num", c.anchors);
        if (!c.comments.empty())
            WriteBytes(dir.Path() / "t.cmnt", c.comments);
        const core::TCommentListing listing = core::ListComments(dir.Path());
        EXPECT_EQ(Rows(listing), c.rows);
        EXPECT_EQ(listing.Warnings.size(), c.warnings);
    }
    TTempDir dir;
    WriteBytes(dir.Path() / "t.num", two);
    // A folder at the comment file's name: both anchored comments are still listed, with one
    // warning.
    fs::create_directory(dir.Path() / "t.cmnt");
    const auto unreadable = core::ListComments(dir.Path());
    EXPECT_EQ(unreadable.Comments.size(), 2u);
    EXPECT_EQ(unreadable.Warnings.size(), 1u);

    // A missing folder gives no comments and no warning, while a file given as the folder gives a
    // warning.
    EXPECT_TRUE(core::ListComments(dir.Path() / "missing").Comments.empty());
    EXPECT_TRUE(core::ListComments(dir.Path() / "missing").Warnings.empty());
    EXPECT_EQ(core::ListComments(dir.Path() / "t.num").Warnings.size(), 1u); // a file, not a folder
}

TEST(CommentLineForListing, linesJoinedWithBackslashN) {
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        std::string line;
    };
    // Lines are joined with a literal backslash and 'n', a backslash is doubled and a tab becomes
    // a backslash and 't'; two empty lines give one "\n" between them.
    const Case cases[] = {
        {"none", {}, ""},
        {"one", {"a b"}, "a b"},
        {"several, empty ones kept", {"a", "", "b"}, "a\\n\\nb"},
        {"backslash", {"C:\\dir\\n"}, "C:\\\\dir\\\\n"},
        {"tab", {"a\tb"}, "a\\tb"},
        {"empty lines only", {"", ""}, "\\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::CommentLineForListing(c.lines), c.line);
    }
}

TEST(FirstCommentLine, firstLineWithText) {
    // Skips lines that are empty or only blanks and trims blanks on both sides of the first line
    // with text.
    EXPECT_EQ(core::FirstCommentLine(WLines({"", "  ", " \tПервая строка  ", "вторая"})), W("Первая строка"));
    EXPECT_EQ(core::FirstCommentLine({"", " "}), "");
    EXPECT_EQ(core::FirstCommentLine({}), "");
}

TEST(SentenceAround, theDisplayedSentenceOfAMark) {
    const std::string page = W("<html><head><title>Заголовок.</title></head><body><h1>Глава первая</h1>"
                               "<p>Первое предложение. Второе &laquo;важное&raquo;\r\n  предложение! Третье.</p>"
                               "<p>Абзац без точки</p></body></html>");
    // The byte offset of a word in the UTF-8 page.
    const auto at = [&](const char *w) { return static_cast<int32_t>(page.find(W(w))); };
    struct Case {
        const char *name;
        int32_t position;
        std::string sentence;
    };
    // Entities are shown as their characters, and the CR LF with the blanks after it becomes one
    // space.
    const Case cases[] = {
        {"inside a sentence", at("важное"), W("Второе «важное» предложение!")},
        {"at a sentence start", at("Второе"), W("Второе «важное» предложение!")},
        {"right behind the full stop", at(" Второе"), W("Второе «важное» предложение!")},
        {"the first sentence of a paragraph", at("Первое"), W("Первое предложение.")},
        {"a heading ends at its block", at("первая"), W("Глава первая")},
        {"a paragraph without a full stop", at("без"), W("Абзац без точки")},
        {"a position in markup takes the next character", at("<p>Первое"), W("Первое предложение.")},
        {"beyond the end takes the last", 100000, W("Абзац без точки")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::SentenceAround(page, c.position), c.sentence);
    }
    // A comment mark in the sentence is left out.
    std::string marked = page;
    // The mark is inserted at the word's own offset, so the position passed below now falls on the
    // mark.
    marked.insert(static_cast<size_t>(at("важное")), Mark(3));
    EXPECT_EQ(core::SentenceAround(marked, at("важное")), W("Второе «важное» предложение!"));

    // A long sentence is cut at words on both sides.
    std::string words;
    for (int i = 0; i < 100; ++i)
        words += "word" + std::to_string(i) + " ";
    const std::string longPage = "<p>" + words + "</p>";
    // The whole sentence is 690 bytes (ten 6-byte words and ninety 7-byte words); a limit of 40
    // keeps a stretch around word50, with '\x85' at each cut end.
    const std::string around = core::SentenceAround(longPage, static_cast<int32_t>(longPage.find("word50 ")), 40);
    EXPECT_EQ(around.front(), '\x85');
    EXPECT_EQ(around.back(), '\x85');
    EXPECT_NE(around.find(" word50 "), std::string::npos);
    EXPECT_LT(around.size(), 100u);
    // An empty page gives an empty sentence.
    EXPECT_EQ(core::SentenceAround("", 0), "");
}
