/*
 * Tests how contents-tree entries are built from "path;caption" lines. Leading TABs set the depth,
 * and the parent is the index of an earlier entry, or -1 for top level. AddContentsLine reports
 * whether a line made an entry. ReadContentsList reads a list file of a collection and prefers an
 * archive member over the disk file. ContentsSections picks the HTML-tree records of a layout.
 */
#include "archive_test_util.h"
#include "collection_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/contents/contents_list.h"
#include "core/layout/rdata.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testutil::W;

// The three entry fields that show the tree's shape. parent is an index into the entries, or -1
// for top level.
struct TShape {
    std::string caption;
    int depth;
    int parent;
};

std::vector<TShape> Shape(const core::TContentsEntries &entries) {
    std::vector<TShape> shape;
    for (const auto &e : entries)
        shape.push_back({e.Caption, e.Depth, e.Parent});
    return shape;
}

struct HierarchyCase {
    const char *name;
    std::vector<std::string> lines;
    std::vector<TShape> expected; // in entry index order
};

TEST(ContentsList, hierarchyCases_nestByTabsAgainstThePreviousEntrysRealDepth) {
    const HierarchyCase cases[] = {
        {"A B C D E with 0 1 2 1 0 TABs: D goes under A, E to the top",
         {"a.htm;A", "\tb.htm;B", "\t\tc.htm;C", "\td.htm;D", "e.htm;E"},
         {{"A", 0, -1}, {"B", 1, 0}, {"C", 2, 1}, {"D", 1, 0}, {"E", 0, -1}}},
        {"a first line with two TABs is top level, one TAB after it nests",
         {"\t\ta.htm;A", "\tb.htm;B"},
         {{"A", 0, -1}, {"B", 1, 0}}},
        {"three TABs after depth 0 nest one level, three more TABs one level deeper",
         {"a.htm;A", "\t\t\tb.htm;B", "\t\t\tc.htm;C"},
         {{"A", 0, -1}, {"B", 1, 0}, {"C", 2, 1}}},
        {"equal TABs place beside the previous entry",
         {"a.htm;A", "\tb.htm;B", "\tc.htm;C", "\t\td.htm;D", "\t\te.htm;E"},
         {{"A", 0, -1}, {"B", 1, 0}, {"C", 1, 0}, {"D", 2, 2}, {"E", 2, 2}}},
        {"fewer TABs walk back to the nearest entry of depth T - 1, not the first one",
         {"a.htm;A", "\tb.htm;B", "\t\tc.htm;C", "\t\t\td.htm;D", "\t\te.htm;E", "f.htm;F", "\tg.htm;G", "\t\th.htm;H",
          "\ti.htm;I"},
         {{"A", 0, -1},
          {"B", 1, 0},
          {"C", 2, 1},
          {"D", 3, 2},
          {"E", 2, 1},
          {"F", 0, -1},
          {"G", 1, 5},
          {"H", 2, 6},
          {"I", 1, 5}}},
        {"blanks before TABs do not count as depth", {"a.htm;A", " \tb.htm;B"}, {{"A", 0, -1}, {"B", 0, -1}}},
        {"empty lines and lines without ';' give no entry and leave the previous entry as it was",
         {"", "a.htm;A", "\tno separator here", "", "\t\tb.htm;B"},
         {{"A", 0, -1}, {"B", 1, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = Shape(core::BuildContentsEntries(c.lines));
        // This is an ASSERT, so the loop below never indexes past either vector.
        ASSERT_EQ(shape.size(), c.expected.size());
        for (size_t i = 0; i < shape.size(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            EXPECT_EQ(shape[i].caption, c.expected[i].caption);
            EXPECT_EQ(shape[i].depth, c.expected[i].depth);
            EXPECT_EQ(shape[i].parent, c.expected[i].parent);
        }
    }
}

struct SplitCase {
    const char *name;
    std::string line;
    std::string path;
    std::string caption;
};

// Only the first ';' splits a line. Leading blanks and TABs of the path are removed and its
// trailing blanks are kept. The caption is trimmed at both ends of blanks and of control bytes
// such as \x01 and \x1F, and its inner blanks and tabs stay.
TEST(ContentsList, pathAndCaption_splitAtTheFirstSemicolonAndTrimmedAsTheReaderDoes) {
    const SplitCase cases[] = {
        {"scroll position in the path, a second ';' stays in the caption", W("Works\\hist02.htm=350;Отмена; причины"),
         "Works\\hist02.htm=350", W("Отмена; причины")},
        {"blanks before the path go, blanks before ';' stay, the caption is trimmed",
         "\t  Works\\a.htm  ;   Caption text  ", "Works\\a.htm  ", "Caption text"},
        {"control bytes around the caption are trimmed too", "a.htm;\x01\x02 Title\x1F", "a.htm", "Title"},
        {"an empty path and an empty caption still make an entry", ";", "", ""},
        {"the caption keeps inner blanks and tabs", "a.htm; one \t two ", "a.htm", "one \t two"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = core::BuildContentsEntries({c.line});
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Path, c.path);
        EXPECT_EQ(entries[0].Caption, c.caption);
    }
}

// A line that is empty or has no ';' returns false and adds nothing.
TEST(ContentsList, addLine_reportsWhetherTheLineMadeAnEntry) {
    core::TContentsEntries entries;
    EXPECT_FALSE(core::AddContentsLine(entries, ""));
    EXPECT_FALSE(core::AddContentsLine(entries, "Works\\a.htm"));
    EXPECT_TRUE(core::AddContentsLine(entries, "Works\\a.htm;A"));
    EXPECT_EQ(entries.size(), 1u);
}

// Each test gets a fresh collection folder.
class ContentsListFile : public ::testing::Test {
protected:
    testutil::TFolderCollection files;
};

TEST_F(ContentsListFile, crLfFile_readsLinesAsTheLineReaderEndsThem) {
    // The LF after each CR is dropped; the last line has no line end.
    testutil::WriteBytes(files.Path() / "Works" / "tree.lst",
                         W("Works\\a.htm;История\r\n\tWorks\\b.htm=120;Реформы\r\n\r\n\t\tWorks\\c.htm;Итоги"));
    const auto entries = core::ReadContentsList(files, "Works\\tree.lst");
    ASSERT_EQ(entries.size(), 3u);
    // The aggregate order is caption, path, depth, parent.
    EXPECT_EQ(entries[0], (core::TContentsEntry{W("История"), "Works\\a.htm", 0, -1}));
    EXPECT_EQ(entries[1], (core::TContentsEntry{W("Реформы"), "Works\\b.htm=120", 1, 0}));
    EXPECT_EQ(entries[2], (core::TContentsEntry{W("Итоги"), "Works\\c.htm", 2, 1}));
}

// The archive and a disk file both hold Works\tree.lst with different captions. The archive
// caption coming back shows the member is read first once the archive is open.
TEST_F(ContentsListFile, archiveMember_winsOverTheDiskFile) {
    core::TArchiveWriter writer;
    writer.AddFile("Works\\tree.lst", "a.htm;From the archive\r");
    writer.Write(files.Path() / "QM_bin.dat");
    testutil::WriteBytes(files.Path() / "Works" / "tree.lst", "a.htm;From the disk\r");
    files.OpenArchive("QM_bin.dat");
    const auto entries = core::ReadContentsList(files, "Works\\tree.lst");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Caption, "From the archive");
}

TEST_F(ContentsListFile, missingFile_throwsTheFileOpenError) {
    EXPECT_THROW(core::ReadContentsList(files, "Works\\none.lst"), core::EFOpenError);
}

// Only kKindHtmlTree records are returned, as pointers into layout, in array order rather than by
// Number: the record with Number 2 comes first. The pointers stay valid only as long as layout
// lives.
TEST(ContentsSections, htmltreeRecordsOnly_inLayoutOrder) {
    core::TDynamicDataArray layout(5);
    layout[0].Kind = core::kKindMainWin;
    layout[1].Kind = core::kKindHtmlTree;
    layout[1].Number = 2;
    layout[2].Kind = core::kKindImgTree;
    layout[3].Kind = core::kKindHtmlTree;
    layout[3].Number = 1;
    layout[4].Kind = core::kKindTreeWin;
    const auto sections = core::ContentsSections(layout);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0], &layout[1]);
    EXPECT_EQ(sections[1], &layout[3]);
}

} // namespace
