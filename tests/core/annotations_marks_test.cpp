// Comment marks in a source: the mark, PictureAt, CommentNumberOf, putting stored anchors in, and
// inserting and deleting comments with the anchors kept in step.
#include "annotations_test_util.h"
#include "viewer_tricky_html.h"

#include "core/annotations/comment_anchors.h"
#include "core/annotations/comment_mark.h"
#include "core/text/codepage.h"
#include "core/viewer/displayed_text.h"
#include "core/viewer/find_rule.h"
#include "core/viewer/html_source.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;
using namespace annotest;
using core::TAnchorSkip;
using core::TCommentAnchor;
using core::TCommentMarks;

namespace {

// Every anchor of marks.Anchors points at the '<' of its own mark, in ascending order, and the
// source without the marks is the original.
void ExpectConsistent(const std::string &source, const TCommentMarks &marks, const std::string &original) {
    // Marks are stripped from the last anchor backwards, so each erase leaves the positions of the
    // earlier anchors unchanged; stripping front first would shift every later Position by the
    // Length just removed.
    std::string stripped = source;
    for (auto it = marks.Anchors.rbegin(); it != marks.Anchors.rend(); ++it) {
        // Each anchor must lie inside the source, CommentMarkAt must read the anchor's own number
        // at that '<', and Length must equal the whole tag there, so that the erase below removes
        // exactly one mark and nothing of the page.
        ASSERT_GE(it->Position, 0);
        ASSERT_EQ(core::CommentMarkAt(source, it->Position), it->Number) << "at " << it->Position;
        ASSERT_EQ(it->Length, static_cast<int32_t>(core::TagAt(source, it->Position).size()));
        stripped.erase(static_cast<size_t>(it->Position), static_cast<size_t>(it->Length));
    }
    // Ascending order is checked apart from the stripping, because the reverse walk above only
    // removes later marks first when the anchors are sorted.
    EXPECT_TRUE(
        std::is_sorted(marks.Anchors.begin(), marks.Anchors.end(),
                       [](const TCommentAnchor &a, const TCommentAnchor &b) { return a.Position < b.Position; }));
    // Matching the original proves that marks were only ever inserted and never overwrote text of
    // the page.
    EXPECT_EQ(stripped, original);
}

} // namespace

// CommentMark builds an img tag whose alt text carries the number between two '$'.
// CommentPictureName keeps only the part after the last '/' or '\' and turns characters such as
// '"' and '>' into '_', so "a/b\c\"d>.gif" gives "c_d_.gif".
TEST(CommentMark, markAndItsNumber) {
    EXPECT_EQ(core::CommentMark(12, "comment.gif"), W("<img alt=\"Комментарий$12$\" src=\"comment.gif\"/ >"));
    EXPECT_EQ(core::CommentPictureName("Cursors\\comment.gif"), "comment.gif");
    EXPECT_EQ(core::CommentPictureName("a/b\\c\"d>.gif"), "c_d_.gif");
    EXPECT_EQ(core::CommentPictureName("plain.gif"), "plain.gif");

    struct Case {
        const char *name;
        std::string text;
        int32_t number;
    };
    // The cases show what CommentNumberOf accepts: the exact word, two '$' and only digits that
    // fit an int32_t; text around the mark is allowed and the first of two marks wins; anything
    // else gives -1.
    const Case cases[] = {
        {"a mark", Mark(12), 12},
        {"number 0", W("x Комментарий$0$ y"), 0},
        {"the first of two", W("Комментарий$3$ Комментарий$4$"), 3},
        {"no second $", W("Комментарий$7"), -1},
        {"empty number", W("Комментарий$$"), -1},
        {"negative", W("Комментарий$-3$"), -1},
        {"blank in the number", W("Комментарий$ 5$"), -1},
        {"too large", W("Комментарий$99999999999$"), -1},
        {"no alternative text", "<img src=\"comment.gif\">", -1},
        {"another word", W("Комментарии$5$"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::CommentNumberOf(c.text), c.number);
    }
}

TEST(CommentMarkPictures, onlyThePicturesOfCommentMarks_andTheFindPassesOverThem) {
    // A comment mark inside a word, another picture inside a word, a comment mark between words.
    const std::string html = W("<p>п") + core::CommentMark(3, "comment.gif") + W("ерелома и т<img src=\"x.gif\">ут ") +
                             core::CommentMark(7, "comment.gif") + W(" конец</p>");
    // DisplayedPage shows each img as U+FFFC, so the page yields three pictures: the two comment
    // marks and x.gif in "тут".
    const std::u16string shown = core::DisplayedPage(html).Text;
    std::vector<size_t> pictures;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] == u'\uFFFC')
            pictures.push_back(i);
    ASSERT_EQ(pictures.size(), 3u);
    // CommentMarkPictures maps the pictures back to their tags and keeps only those from comment
    // marks, here the first and third of the three.
    const std::vector<size_t> marks = core::CommentMarkPictures(html, shown);
    EXPECT_EQ(marks, (std::vector<size_t>{pictures[0], pictures[2]}));
    EXPECT_TRUE(core::CommentMarkPictures(W("<p>т<img src=\"x.gif\">ут</p>"), u"т\uFFFCут").empty());

    // TFindText is given the mark indices to pass over. The mark sits after 'п', so the match
    // starts one before the picture, and its Length of 9 is the 8 letters plus the skipped
    // picture.
    const core::TFindText text(shown, marks);
    EXPECT_EQ(text.Find(W("перелома"), 0, true, false).Start, static_cast<int64_t>(pictures[0]) - 1);
    EXPECT_EQ(text.Find(W("перелома"), 0, true, false).Length, 9);
    EXPECT_EQ(text.Find(W("тут"), 0, false, false).Start, -1) << "another picture still parts a word";
    // Without the list of marks, the picture inside the word breaks the match.
    EXPECT_EQ(core::FindInDisplayedText(shown, W("перелома"), 0, false, false), -1);
}

TEST(PictureAt, atTheTagOrRightBehindIt) {
    struct Case {
        const char *name;
        std::string source;
        int32_t selStart;
        int32_t startWanted;
        // The third argument changes only the cases behind a picture: for "abcd <img x>z" at 12,
        // true gives 5, the '<' of the tag, and false gives 1. A tag name such as "<imgx" counts
        // as a picture, and any position outside the source gives kNoPicture.
        int32_t plain;
    };
    const int32_t none = core::kNoPicture;
    const Case cases[] = {
        {"at <img", "ab<img src=x>c", 2, 2, 2},
        {"upper case", "ab<IMG SRC=x>c", 2, 2, 2},
        {"at position 0", "<img src=x>c", 0, 0, 0},
        {"right behind", "abcd <img x>z", 12, 5, 1},
        {"behind another tag", "ab<b>c", 5, none, none},
        {"in text", "ab<img x>c", 1, none, none},
        {"one further on", "ab<img x>cd", 10, none, none},
        {"'>' without '<'", "ab>c", 3, none, none},
        {"<imgx counts", "<imgx>a", 6, 0, 1},
        {"negative", "<img>", -1, none, none},
        {"beyond the end", "<img>", 6, none, none},
        {"at the end behind a picture", "a<img>", 6, 1, 1},
        {"empty source", "", 0, none, none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::PictureAt(c.source, c.selStart, true), c.startWanted);
        EXPECT_EQ(core::PictureAt(c.source, c.selStart, false), c.plain);
    }
}

TEST(ApplyAnchors, storedAnchors_putTheirMarksInAtTheirPositions) {
    const std::string original = W("<html><body><p>Первый абзац.</p><p>Второй &nbsp;абзац.</p></body></html>");
    const int32_t first = static_cast<int32_t>(original.find(W("абзац.")));
    const int32_t second = static_cast<int32_t>(original.find(W("Второй")));
    // Stored as the editor stores them: each position counts the earlier marks.
    const std::vector<TCommentAnchor> stored = {{first, 1, 0}, {second + MarkLength(1), 5, 999}};
    std::string source = original;
    const core::TAppliedAnchors applied = core::ApplyAnchors(source, stored, kPicture);
    EXPECT_TRUE(applied.Changed);
    EXPECT_TRUE(applied.Skipped.empty());
    EXPECT_FALSE(applied.StoppedAt);
    ASSERT_EQ(applied.Marks.Anchors.size(), 2u);
    EXPECT_EQ(applied.Marks.Anchors[1].Length, MarkLength(5)); // the length comes from the mark
    EXPECT_EQ(source, W("<html><body><p>Первый ") + Mark(1) + W("абзац.</p><p>") + Mark(5) +
                          W("Второй &nbsp;абзац.</p></body></html>"));
    ExpectConsistent(source, applied.Marks, original);
    // ForSaving writes back the same positions, now with the real mark lengths.
    EXPECT_EQ(applied.Marks.ForSaving(),
              (std::vector<TCommentAnchor>{{first, 1, MarkLength(1)}, {second + MarkLength(1), 5, MarkLength(5)}}));
}

TEST(ApplyAnchors, anAnchorAtAPicture_stopsAndKeepsTheRestAsRead) {
    const std::string original = "<p>ab<img src=\"x.gif\">cd ef</p>";
    const int32_t behindPicture = static_cast<int32_t>(original.find("cd"));
    std::string source = original;
    // The first anchor lands before "ab". The second lies right behind the picture, so applying
    // stops at index 1 and keeps it and the third, even the out-of-range 60, unchanged in
    // Unplaced.
    const std::vector<TCommentAnchor> stored = {{3, 1, 38}, {behindPicture + MarkLength(1), 2, 38}, {60, 3, 38}};
    const core::TAppliedAnchors applied = core::ApplyAnchors(source, stored, kPicture);
    ASSERT_TRUE(applied.StoppedAt);
    EXPECT_EQ(*applied.StoppedAt, 1u);
    ASSERT_EQ(applied.Marks.Anchors.size(), 1u);
    EXPECT_EQ(source, "<p>" + Mark(1) + "ab<img src=\"x.gif\">cd ef</p>");
    EXPECT_EQ(applied.Marks.Unplaced, (std::vector<TCommentAnchor>{stored[1], stored[2]}));
    // Saving writes back all of them: no comment is lost.
    EXPECT_EQ(applied.Marks.ForSaving().size(), 3u);

    // A source that already holds the marks stops at the first anchor.
    std::string again = source;
    // In the marked source, position 3 is the '<' of Mark(1), which is itself a picture tag, so
    // the first anchor already stops the run and nothing is inserted twice.
    const auto twice = core::ApplyAnchors(again, applied.Marks.ForSaving(), kPicture);
    EXPECT_EQ(twice.StoppedAt, 0u);
    EXPECT_EQ(again, source);
}

TEST(ApplyAnchors, damagedAnchors_areSkippedAndTheOthersApplied) {
    const std::string original = "<p class=\"c\">one two &amp; three<!-- note --> four<script>x</script> five</p>";
    const auto at = [&](const char *what) { return static_cast<int32_t>(original.find(what)); };
    // Fixing L for one-digit numbers lets the cases compute later positions by hand, adding one L
    // for each earlier record.
    const int32_t L = MarkLength(1); // every number below has one digit
    struct Case {
        const char *name;
        std::vector<TCommentAnchor> stored;
        std::vector<int32_t> applied; // numbers, in order
        std::vector<TAnchorSkip> skipped;
    };
    // Positions count the marks of all earlier records, skipped ones included.
    const Case cases[] = {
        {"beyond the end",
         {{at("one"), 1, L}, {9999, 2, L}, {at("two") + 2 * L, 3, L}},
         {1, 3},
         {TAnchorSkip::OutOfRange}},
        {"negative", {{-5, 1, L}, {at("two") + L, 2, L}}, {2}, {TAnchorSkip::OutOfRange}},
        {"inside a tag", {{2, 1, L}, {at("two") + L, 2, L}}, {2}, {TAnchorSkip::InsideMarkup}},
        {"inside an entity", {{at("&amp;") + 2, 1, L}}, {}, {TAnchorSkip::InsideMarkup}},
        {"inside a comment", {{at("note"), 1, L}}, {}, {TAnchorSkip::InsideMarkup}},
        {"inside a script", {{at("x</script>"), 1, L}}, {}, {TAnchorSkip::InsideMarkup}},
        {"before its closing tag", {{at("</script>"), 1, L}}, {}, {TAnchorSkip::InsideMarkup}},
        {"out of order",
         {{at("three"), 1, L}, {at("one"), 2, L}, {at("four") + 2 * L, 3, L}},
         {1, 3},
         {TAnchorSkip::OutOfOrder}},
        {"inside the previous mark",
         {{at("one"), 1, L}, {at("one") + 5, 2, L}, {at("two") + 2 * L, 3, L}},
         {1, 3},
         {TAnchorSkip::InsideMarkup}},
        {"negative number", {{at("one"), -1, L}, {at("two") + L, 2, L}}, {2}, {TAnchorSkip::BadNumber}},
        {"at the start and the end", {{0, 1, L}, {static_cast<int32_t>(original.size()) + L, 2, L}}, {1, 2}, {}},
        {"at an entity's '&'", {{at("&amp;"), 1, L}}, {1}, {}},
        {"huge length of a skipped anchor is not trusted",
         {{5000, 1, 1 << 30}, {at("two"), 2, L}},
         {2},
         {TAnchorSkip::OutOfRange}},
    };
    // In "beyond the end", the skipped record still counts its L for the third anchor (two + 2L).
    // In the huge-length case, the next anchor sits at "two" itself, so that length is not added.
    // An anchor before an earlier one is OutOfOrder, and one falling inside the previous mark is
    // InsideMarkup.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string source = original;
        const core::TAppliedAnchors applied = core::ApplyAnchors(source, c.stored, kPicture);
        std::vector<int32_t> numbers;
        for (const TCommentAnchor &a : applied.Marks.Anchors)
            numbers.push_back(a.Number);
        EXPECT_EQ(numbers, c.applied);
        std::vector<TAnchorSkip> reasons;
        for (const auto &s : applied.Skipped)
            reasons.push_back(s.Reason);
        EXPECT_EQ(reasons, c.skipped);
        // Damaged anchors are only skipped; none of these cases stops the run the way an anchor at
        // a picture does.
        EXPECT_FALSE(applied.StoppedAt);
        ExpectConsistent(source, applied.Marks, original);
        // Nothing read is dropped: what is saved holds every number of the file.
        EXPECT_EQ(applied.Marks.ForSaving().size(), c.stored.size());
    }
}

TEST(ApplyAnchors, skippedAnchor_theAnchorsBehindItStillFindTheirPlace) {
    // The second record's position was damaged; the third counts the second's mark as in place.
    const std::string original = "<p>alpha beta gamma delta</p>";
    const auto at = [&](const char *what) { return static_cast<int32_t>(original.find(what)); };
    const int32_t L = MarkLength(1);
    std::string source = original;
    const auto applied =
        core::ApplyAnchors(source, {{at("alpha"), 1, L}, {-77, 2, L}, {at("delta") + 2 * L, 3, L}}, kPicture);
    // The third record counts the skipped second mark as if it were in place (delta + 2L), and the
    // resulting source shows it still lands before "delta".
    EXPECT_EQ(source, "<p>" + Mark(1) + "alpha beta gamma " + Mark(3) + "delta</p>");
    ASSERT_EQ(applied.Marks.Unplaced.size(), 1u);
    // The skipped record is kept with Length 0.
    EXPECT_EQ(applied.Marks.Unplaced[0].Length, 0);
}

TEST(ApplyAnchors, randomDamage_neverCrashesAndKeepsMarksConsistent) {
    const std::string sources[] = {
        "",
        "<",
        "plain text without markup",
        W("<html><head><title>Т</title><style>p{}</style></head><body><p align=\"center\">Реферат &laquo;мир&raquo;"
          "<img src=\"pic.gif\"><br>текст <a href='x>y'>ссылка</a> &#1071; <!-- c --></body></html>"),
        "<p><img src=a><img src=b>x</p>",
    };
    // A fixed seed makes every failing round reproducible.
    std::mt19937 rng(20240601);
    for (const std::string &original : sources) {
        for (int round = 0; round < 300; ++round) {
            std::vector<TCommentAnchor> stored;
            const int count = static_cast<int>(rng() % 8);
            // Positions reach up to 120 past the end and, with the shift below, 20 before the
            // start, so out-of-range anchors are common.
            const int span = static_cast<int>(original.size()) + 120;
            for (int i = 0; i < count; ++i) {
                // Each position falls in -20 .. span+19.
                const int32_t pos = static_cast<int32_t>(rng() % static_cast<unsigned>(span + 40)) - 20;
                // In about one record in four, the length is a raw random value, which may be
                // negative or huge after the cast.
                const int32_t length = rng() % 4 == 0 ? static_cast<int32_t>(rng()) : MarkLength(i);
                // Numbers run from -2 to 97, so some records carry a negative number.
                stored.push_back({pos, static_cast<int32_t>(rng() % 100) - 2, length});
            }
            // About a third of the rounds are sorted by position, so both ordered and unordered
            // input are exercised.
            if (rng() % 3 == 0)
                std::sort(stored.begin(), stored.end(),
                          [](const TCommentAnchor &a, const TCommentAnchor &b) { return a.Position < b.Position; });
            std::string source = original;
            const auto applied = core::ApplyAnchors(source, stored, kPicture);
            SCOPED_TRACE(::testing::Message() << "round " << round << " of a source of " << original.size());
            ExpectConsistent(source, applied.Marks, original);
            // ASSERT stops the rounds at the first record lost from what is saved.
            ASSERT_EQ(applied.Marks.ForSaving().size(), stored.size());
        }
    }
}

TEST(InsertComment, firstCommentThenReverseOrder_anchorsAscendAndReopenInPlace) {
    const std::string original = W("<p>Мир труд май</p>");
    const auto at = [&](const char *what) { return static_cast<int32_t>(original.find(W(what))); };
    std::string source = original;
    TCommentMarks marks;
    // The first insertion records the anchor at the given source position with its mark's length.
    ASSERT_TRUE(core::InsertCommentMark(source, marks, at("май"), 1, kPicture));
    EXPECT_EQ(marks.Anchors, (std::vector<TCommentAnchor>{{at("май"), 1, MarkLength(1)}}));
    // The second comment lies before the first: it moves in front, the first moves by its mark.
    ASSERT_TRUE(core::InsertCommentMark(source, marks, at("Мир"), 2, kPicture));
    // Positions passed to InsertCommentMark are in the current source: "труд" now lies behind
    // Mark(2), while Mark(1) is behind it and is not counted.
    ASSERT_TRUE(core::InsertCommentMark(source, marks, at("труд") + MarkLength(2), 10, kPicture));
    EXPECT_EQ(source, "<p>" + Mark(2) + W("Мир ") + Mark(10) + W("труд ") + Mark(1) + W("май</p>"));
    ExpectConsistent(source, marks, original);

    // Saved and opened again: the same marks at the same places.
    std::string reopened = original;
    // Encoding, decoding and applying the saved anchors to the untouched original must rebuild
    // both the source and the anchors exactly.
    const auto applied =
        core::ApplyAnchors(reopened, core::DecodeAnchors(core::EncodeAnchors(marks.ForSaving())), kPicture);
    EXPECT_EQ(reopened, source);
    EXPECT_EQ(applied.Marks.Anchors, marks.Anchors);
}

TEST(InsertComment, refusedAtAPictureInsideMarkupAndOutside) {
    const std::string original = "<p>ab<img src=x>cd</p>";
    std::string source = original;
    TCommentMarks marks;
    const int32_t behindPicture = static_cast<int32_t>(original.find("cd"));
    struct Case {
        const char *name;
        int32_t at;
    };
    const Case refused[] = {
        {"right behind a picture", behindPicture},
        {"at a picture", static_cast<int32_t>(original.find("<img"))},
        {"inside a tag", 1},
        {"inside the picture tag", static_cast<int32_t>(original.find("src"))},
        {"negative", -1},
        {"beyond the end", static_cast<int32_t>(original.size()) + 1},
    };
    // Each refused place must leave both the source and the marks untouched, and CanPlaceComment
    // must agree with InsertCommentMark.
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(core::CanPlaceComment(source, c.at));
        EXPECT_FALSE(core::InsertCommentMark(source, marks, c.at, 1, kPicture));
        EXPECT_EQ(source, original);
        EXPECT_TRUE(marks.Anchors.empty());
    }
    // Right behind a comment mark is refused too; one character further is fine.
    ASSERT_TRUE(core::InsertCommentMark(source, marks, 3, 1, kPicture));
    // A comment mark is itself a picture, so the place right behind it is refused like any
    // picture.
    EXPECT_FALSE(core::InsertCommentMark(source, marks, 3 + MarkLength(1), 2, kPicture));
    EXPECT_TRUE(core::InsertCommentMark(source, marks, 4 + MarkLength(1), 2, kPicture));
    // The very end of the source is accepted.
    EXPECT_TRUE(core::CanPlaceComment(source, static_cast<int32_t>(source.size())));
}

TEST(InsertComment, beforeEveryCharacterTheViewerShows) {
    // A click before any character of the text that is not a picture may place a comment: the
    // comment marks read the markup as the source map does.
    std::vector<std::string> pages = {W("<p>&foo; a&b &#x; x&yz; &amp конец</p>"),
                                      W("<p t='it\\'s>'>текст</p><p title=\"a > b\">ещё</p>")};
    for (const auto &p : viewertest::kTrickyPages)
        pages.push_back(W(p.Html));
    for (const std::string &source : pages) {
        SCOPED_TRACE(core::Cp1251ToUtf8(source));
        // ExtractTextRuns gives each displayed character with the source byte where it starts.
        const auto runs = core::ExtractTextRuns(source, core::THtmlCharset::Cp1251);
        for (size_t k = 0; k < runs.size(); ++k) {
            // Pictures, and the character right after one, are skipped, because the refusals
            // tested above cover them.
            if (runs[k].Char == core::kObjectChar || (k > 0 && runs[k - 1].Char == core::kObjectChar))
                continue;
            EXPECT_TRUE(core::CanPlaceComment(source, runs[k].Pos)) << "before byte " << runs[k].Pos;
        }
    }
}

TEST(DeleteComment, onlyMiddleAndNonComment) {
    const std::string original = "<p>one two three</p>";
    const auto at = [&](const char *what) { return static_cast<int32_t>(original.find(what)); };
    std::string source = original;
    TCommentMarks marks;
    ASSERT_TRUE(core::InsertCommentMark(source, marks, at("one"), 1, kPicture));
    // Deleting the only comment leaves no anchors: an empty anchor file, a text without marks.
    EXPECT_EQ(core::DeleteCommentMark(source, marks, at("one")), 1);
    EXPECT_TRUE(marks.ForSaving().empty());
    // No anchors encode to an empty string.
    EXPECT_EQ(core::EncodeAnchors(marks.ForSaving()), "");
    EXPECT_EQ(source, original);

    ASSERT_TRUE(core::InsertCommentMark(source, marks, at("one"), 1, kPicture));
    ASSERT_TRUE(core::InsertCommentMark(source, marks, at("two") + MarkLength(1), 2, kPicture));
    ASSERT_TRUE(core::InsertCommentMark(source, marks, at("three") + MarkLength(1) + MarkLength(2), 3, kPicture));
    const int32_t thirdBefore = marks.Anchors[2].Position;
    // The middle one: the mark behind it moves back by the deleted mark's length.
    EXPECT_EQ(core::DeleteCommentMark(source, marks, marks.Anchors[1].Position), 2);
    ASSERT_EQ(marks.Anchors.size(), 2u);
    EXPECT_EQ(marks.Anchors[1].Position, thirdBefore - MarkLength(2));
    EXPECT_EQ(source, "<p>" + Mark(1) + "one two " + Mark(3) + "three</p>");
    ExpectConsistent(source, marks, original);

    // Not a comment mark: nothing happens.
    const std::string before = source;
    // Position 0 is the '<' of "<p>", and 5 lies inside Mark(1) rather than at its '<'; neither is
    // a mark start, so both give nullopt and change nothing.
    EXPECT_EQ(core::DeleteCommentMark(source, marks, 0), std::nullopt);
    EXPECT_EQ(core::DeleteCommentMark(source, marks, 5), std::nullopt);
    EXPECT_EQ(source, before);
}

TEST(DeleteComment, markWithoutAnchor_isCutAndTheOthersMoveBack) {
    std::string source = "<p>" + Mark(7) + "a" + Mark(2) + "b</p>";
    TCommentMarks marks;
    // Mark(7) in the source has no anchor; the anchor given is the one of Mark(2), at 4 +
    // MarkLength(7).
    marks.Anchors = {{static_cast<int32_t>(4 + MarkLength(7)), 2, MarkLength(2)}};
    marks.Unplaced = {{9999, 4, 0}};
    // A mark without an anchor is still read by its number and cut out.
    EXPECT_EQ(core::DeleteCommentMark(source, marks, 3), 7);
    EXPECT_EQ(source, "<p>a" + Mark(2) + "b</p>");
    // Anchors behind the cut mark move back by MarkLength(7), so 4 + MarkLength(7) becomes 4; the
    // Unplaced position shifts the same way.
    EXPECT_EQ(marks.Anchors, (std::vector<TCommentAnchor>{{4, 2, MarkLength(2)}}));
    EXPECT_EQ(marks.Unplaced[0].Position, 9999 - MarkLength(7));
}

TEST(LoadAnnotations, missingDamagedAndUnreadableAnchorFiles) {
    TTempDir dir;
    const std::string original = "<p>one two</p>";
    {
        std::string source = original;
        // A missing anchor file is no problem: nothing is applied and saving stays allowed.
        const auto loaded = core::LoadAnnotations(source, dir.Path() / "none.num", kPicture);
        EXPECT_TRUE(loaded.MaySave);
        EXPECT_TRUE(loaded.Problem.empty());
        EXPECT_FALSE(loaded.Applied.Changed);
        EXPECT_EQ(source, original);
    }
    {
        // Extra bytes are appended behind one encoded anchor. A Problem is reported, but the
        // readable anchor is still applied and saving stays allowed.
        WriteBytes(dir.Path() / "cut.num", core::EncodeAnchors({{3, 1, 38}}) + "\x05\x00");
        std::string source = original;
        const auto loaded = core::LoadAnnotations(source, dir.Path() / "cut.num", kPicture);
        EXPECT_TRUE(loaded.MaySave);
        EXPECT_FALSE(loaded.Problem.empty());
        EXPECT_EQ(source, "<p>" + Mark(1) + "one two</p>");
    }
    {
        // A folder in place of the anchor file cannot be read, so MaySave is false, a Problem is
        // reported and the source stays as it was.
        fs::create_directory(dir.Path() / "dir.num");
        std::string source = original;
        const auto loaded = core::LoadAnnotations(source, dir.Path() / "dir.num", kPicture);
        EXPECT_FALSE(loaded.MaySave);
        EXPECT_FALSE(loaded.Problem.empty());
        EXPECT_EQ(source, original);
    }
}
