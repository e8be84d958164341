// Every comment of a collection for the comments window: its text from the contents lists, its
// first line, the sentence around its mark, and the filter.
#include "annotations_test_util.h"

#include "core/annotations/annotation_names.h"
#include "core/annotations/comment_anchors.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_overview.h"
#include "core/archive/content_source.h"
#include "core/layout/rdata.h"

#include <gtest/gtest.h>

using namespace annotest;

namespace {

// Builds one layout section of HTML-tree kind whose contents list is the given path. Nothing else
// in the section is set.
core::RData Section(const std::string &list) {
    core::RData r;
    r.Kind = core::kKindHtmlTree;
    r.ListFile = list;
    return r;
}

// An in-memory collection of three sections. The middle section's list file is never added, so
// ContentsTexts has to go on past a list it cannot read.
struct TCollection {
    core::TMemoryContentSource files;
    // Section order matters: t1 comes before t2, so alpha is first named in t1, and its later
    // entry in t2 is a repeat.
    core::TDynamicDataArray layout = {Section("Works\\t1.lst"), Section("Works\\missing.lst"),
                                      Section("Works\\t2.lst")};

    TCollection() {
        // A group named by its first text, the text itself, chapters of it; another list names it again.
        files.Add("Works\\t1.lst", W("Works\\alpha.htm;Группа\r\n\tWorks\\alpha.htm;Альфа\r\n"
                                     "\t\tWorks\\alpha.htm=120;Глава\r\n\tWorks\\beta.htm=5;Бета, глава\r\n"
                                     "Works\\beta.htm=9;Бета, раздел\r\n"));
        // The alpha path differs from t1's only in letter case. The test still expects alpha once,
        // so the texts are matched without regard to case here.
        files.Add("Works\\t2.lst", W("WORKS\\Alpha.htm;Альфа снова\r\nWorks\\gamma.htm;Гамма\r\n"));
        // Alpha's body gives the sentences the overview later cuts out around each mark. Its
        // second paragraph has no full stop.
        files.Add("Works\\alpha.htm", W("<html><title>Альфа</title><body><p>Вступление. Мир стоит на трёх "
                                        "китах. Конец.</p><p>Второй абзац</p></body></html>"));
        files.Add("Works\\beta.htm", W("<p>Бета без комментариев.</p>"));
    }
};

} // namespace

// Worked captions. Alpha has entries at depth 0 ("Группа"), depth 1 ("Альфа") and depth 2 with
// "=120". The deepest without a "=" part wins, giving "Альфа". Beta has only "=" entries, at
// depths 1 and 0, so the shallower one, "Бета, раздел", is chosen.
TEST(ContentsTexts, everyListedTextOnce_inSectionAndListOrder_namedByTheEntryOfTheTextItself) {
    TCollection c;
    const auto texts = core::ContentsTexts(c.files, c.layout);
    ASSERT_EQ(texts.size(), 3u) << "the missing list is passed over, alpha is listed once";
    EXPECT_EQ(texts[0].Path, "Works\\alpha.htm");
    EXPECT_EQ(texts[0].Caption, W("Альфа")) << "the deepest entry without a scroll part";
    EXPECT_EQ(texts[1].Path, "Works\\beta.htm");
    EXPECT_EQ(texts[1].Caption, W("Бета, раздел")) << "only chapters: the least deep";
    EXPECT_EQ(texts[2].Path, "Works\\gamma.htm");
    // PathsOf keeps the order of the texts it is given.
    EXPECT_EQ(core::PathsOf(texts),
              (std::vector<std::string>{"Works\\alpha.htm", "Works\\beta.htm", "Works\\gamma.htm"}));
}

TEST(CommentOverview, rowsCarryTheTextItsCommentAndTheSentenceAtTheMark) {
    TCollection c;
    TTempDir work;
    const auto texts = core::ContentsTexts(c.files, c.layout);
    // Maps each listed path to the base name used for its comment and anchor files.
    const core::TAnnotationNames names(core::PathsOf(texts));

    // Two comments on alpha, put in as the reader puts them in: the second in front of the first.
    std::string source = c.files.Read("Works\\alpha.htm").Take();
    // Collects the marks inserted into source, in the form WriteAnchorFile later saves.
    core::TCommentMarks marks;
    const std::string base = names.BaseOf("Works\\alpha.htm");
    const auto cmnt = core::CommentFilePath(work.Path(), base);
    // The comment file does not exist yet, so this is the first number handed out. The second
    // number is asked only after this one is stored, so the two differ.
    const int32_t first = core::NextCommentNumber(cmnt);
    // The first line is blank and the second is padded. The row's FirstLine is expected to be "Про
    // китов", so blank lines are passed over and the line is trimmed.
    core::StoreComment(cmnt, first, WLines({"", "  Про китов  ", "вторая строка"}));
    ASSERT_TRUE(core::InsertCommentMark(source, marks, static_cast<int32_t>(source.find(W("китах"))), first, kPicture));
    const int32_t second = core::NextCommentNumber(cmnt);
    core::StoreComment(cmnt, second, WLines({"Второй"}));
    ASSERT_TRUE(
        core::InsertCommentMark(source, marks, static_cast<int32_t>(source.find(W("абзац"))), second, kPicture));
    // Only the anchor file is written. CommentOverview reads the text again from the collection,
    // so the marks reach it only through this file.
    core::WriteAnchorFile(core::AnchorFilePath(work.Path(), base), marks.ForSaving());
    // Files of a text the contents do not know.
    core::WriteAnchorFile(core::AnchorFilePath(work.Path(), "orphan"), {{5, 1, MarkLength(1)}});

    // The overview reads anchors and comments from the work folder and matches each base to a
    // contents text.
    const core::TCommentOverview o = core::CommentOverview(c.files, work.Path(), texts, kPicture);
    EXPECT_TRUE(o.Warnings.empty());
    // Two rows for alpha, then one for the orphan anchor file. The rows come in number order
    // within a text.
    ASSERT_EQ(o.Rows.size(), 3u);
    const core::TCommentRow &a = o.Rows[0];
    EXPECT_EQ(a.TextPath, "Works\\alpha.htm");
    EXPECT_EQ(a.Title, W("Альфа"));
    EXPECT_EQ(a.Number, first);
    EXPECT_EQ(a.FirstLine, W("Про китов"));
    // The sentence is the one that holds the mark, running from "Мир" to its full stop. The
    // sentences before and after it are left out.
    EXPECT_EQ(a.Sentence, W("Мир стоит на трёх китах."));
    EXPECT_EQ(o.Rows[1].Number, second);
    // With no full stop after the mark, the sentence runs to the end of the paragraph.
    EXPECT_EQ(o.Rows[1].Sentence, W("Второй абзац"));
    const core::TCommentRow &orphan = o.Rows[2];
    // A base the contents do not know gets a row with no path and no sentence, and its base name
    // is used as the title.
    EXPECT_EQ(orphan.Base, "orphan");
    EXPECT_EQ(orphan.TextPath, "");
    EXPECT_EQ(orphan.Title, "orphan");
    EXPECT_EQ(orphan.Sentence, "");
}

// The filter is looked for in the title, in each comment line and in the sentence.
TEST(CommentRowMatches, titleCommentOrSentence_caseOfLatinAndCyrillicIgnored) {
    core::TCommentRow row;
    row.Title = W("Реферат по Истории");
    row.Lines = WLines({"Первая строка", "Проверить ДАТУ"});
    row.Sentence = W("Москва основана в 1147 году.");
    struct Case {
        const char *name;
        const char *filter;
        bool matches;
    };
    // The cases show the rules. An empty or all-blank filter matches everything, and blanks around
    // a filter are dropped. Case is ignored for Cyrillic too. Because each comment line is
    // searched on its own, text spanning two lines does not match.
    const Case cases[] = {
        {"empty", "", true},
        {"blanks", "   ", true},
        {"title, other case", "истории", true},
        {"second comment line", "дату", true},
        {"sentence with digits", "1147", true},
        {"Cyrillic upper case", "МОСКВА", true},
        {"blanks around", "  москва ", true},
        {"nowhere", "Париж", false},
        {"across two lines", "строка Проверить", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::CommentRowMatches(row, W(c.filter)), c.matches);
    }
}
