// Chapter steps over visible entries and the caption search of the contents trees.
#include "core/contents/contents_nav.h"
#include "core/text/codepage.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// A(0) B(1, child of A) C(2, child of B) D(3, child of A) E(4)
core::TContentsEntries Tree() {
    // Builds the five-entry tree of A through E with the nesting shown above, from TAB-indented
    // lines.
    return core::BuildContentsEntries({"a.htm;A", "\tb.htm;B", "\t\tc.htm;C", "\td.htm;D", "e.htm;E"});
}

} // namespace

// An entry is visible when all its ancestors are expanded, and the predicate says which indices
// are expanded. A step of +1 or -1 goes to the next visible entry, or nullopt past either end.
// Starting from C, hidden under collapsed A, still reaches E.
TEST(ContentsNav, chapterSteps_skipCollapsedBranches_andStopAtTheEnds) {
    const auto t = Tree();
    struct Case {
        const char *name;
        std::set<int> expanded;
        int from, step;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"collapsed A: next of A is E", {}, 0, +1, 4},
        {"collapsed A: previous of E is A", {}, 4, -1, 0},
        {"A open: next of A is B", {0}, 0, +1, 1},
        {"A open, B closed: next of B is D", {0}, 1, +1, 3},
        {"all open: next of B is C", {0, 1}, 1, +1, 2},
        {"last visible entry: nothing", {0, 1}, 4, +1, std::nullopt},
        {"first entry: nothing before", {}, 0, -1, std::nullopt},
        {"a hidden start still steps to the next visible", {}, 2, +1, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto expanded = [&](int i) { return c.expanded.count(i) > 0; };
        EXPECT_EQ(core::StepVisibleEntry(t, c.from, c.step, expanded), c.expected);
    }
}

// The search starts at the given index inclusive and wraps past the end: from 3 it finds 0. Case
// is ignored for Cyrillic Windows-1251 letters and for Latin letters. Ё and Е are different
// letters, and an empty list gives nullopt. Captions and patterns are converted to Windows-1251
// first.
TEST(ContentsNav, captionSearch_startsAtTheFocusedEntry_wrapsAround_andIgnoresCase) {
    const auto t = core::BuildContentsEntries({core::Utf8ToCp1251("a.htm;Введение"), "b.htm;Intro",
                                               core::Utf8ToCp1251("c.htm;ВВЕДЕНИЕ"), core::Utf8ToCp1251("d.htm;Ёж")});
    const std::string intro = core::Utf8ToCp1251("введение");
    EXPECT_EQ(core::FindCaptionFrom(t, 0, intro), 0);
    EXPECT_EQ(core::FindCaptionFrom(t, 1, intro), 2);
    EXPECT_EQ(core::FindCaptionFrom(t, 3, intro), 0);
    EXPECT_EQ(core::FindCaptionFrom(t, 0, "INTRO"), 1);
    EXPECT_EQ(core::FindCaptionFrom(t, 0, core::Utf8ToCp1251("ёж")), 3);
    EXPECT_EQ(core::FindCaptionFrom(t, 0, core::Utf8ToCp1251("еж")), std::nullopt); // Ё is not Е
    EXPECT_EQ(core::FindCaptionFrom(t, 0, "missing"), std::nullopt);
    EXPECT_EQ(core::FindCaptionFrom({}, 0, "x"), std::nullopt);
}

// TContentsShape lists each parent's children in file order. Row is an entry's place among its
// siblings and Parent is its parent index. The top level is parent -1, and out-of-range arguments
// give 0 or -1.
TEST(ContentsNav, shape_listsChildrenInFileOrder_withEachEntrysRowAndParent) {
    struct Case {
        const char *name;
        core::TContentsEntries entries;
        std::vector<std::vector<int>> children; // [0]: top level, [i + 1]: entry i
    };
    // Entry 0 is given the later entry 1 as its parent, and the "a parent after its child" case
    // expects it at the top level.
    core::TContentsEntries forward = core::BuildContentsEntries({"a.htm;A", "b.htm;B"});
    forward[0].Parent = 1; // a parent after its child, as no list that was read has: the top level
    const Case cases[] = {
        {"empty", {}, {{}}},
        {"nested", Tree(), {{0, 4}, {1, 3}, {2}, {}, {}, {}}},
        {"flat", core::BuildContentsEntries({"a.htm;A", "b.htm;B", "c.htm;C"}), {{0, 1, 2}, {}, {}, {}}},
        {"a parent after its child", forward, {{0, 1}, {}, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const core::TContentsShape shape(c.entries);
        for (size_t p = 0; p < c.children.size(); ++p) {
            // Slot p of children stands for parent p - 1, so slot 0 is the top level at -1.
            const int parent = static_cast<int>(p) - 1;
            ASSERT_EQ(shape.ChildCount(parent), static_cast<int>(c.children[p].size())) << parent;
            for (size_t row = 0; row < c.children[p].size(); ++row) {
                const int child = c.children[p][row];
                EXPECT_EQ(shape.Child(parent, static_cast<int>(row)), child);
                EXPECT_EQ(shape.Row(child), static_cast<int>(row));
                EXPECT_EQ(shape.Parent(child), parent);
            }
            EXPECT_EQ(shape.Child(parent, static_cast<int>(c.children[p].size())), -1) << "past the last row";
            EXPECT_EQ(shape.Child(parent, -1), -1);
        }
        const int n = static_cast<int>(c.entries.size());
        // -1 is left out of these indices because it names the top level, which has children.
        for (const int outside : {-2, n, n + 5}) {
            EXPECT_EQ(shape.ChildCount(outside), 0);
            EXPECT_EQ(shape.Child(outside, 0), -1);
            EXPECT_EQ(shape.Row(outside), -1);
            EXPECT_EQ(shape.Parent(outside), -1);
        }
    }
}
