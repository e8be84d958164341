/*
 * Tests collections opened from archives and disk folders, plus small helpers of the main window:
 * choosing the temporary folder, clamping the window position, placement settings, the tree font
 * size field and command routing. WriteCollection builds a minimal <code>_bin.dat holding rr.txt,
 * struct.txt, a list, a page and two index files, enough for OpenCollection to read. Two
 * collections open in one process must keep their titles, files, work folders, layouts, search
 * results and settings keys apart.
 */
#include "collection_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/compr_stream.h"
#include "core/commands/commands.h"
#include "core/contents/contents_list.h"
#include "core/layout/read_struct.h"
#include "core/search/make_find.h"
#include "core/search/word_split.h"
#include "core/settings/value_names.h"
#include "core/startup/startup_rules.h"
#include "core/tree/tree_font.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using testutil::W;
namespace fs = std::filesystem;

// Writes a small collection with code, folder, title and work path of its own into program.
void WriteCollection(const fs::path &program, const std::string &code, const std::string &folder,
                     const std::string &title, const std::string &text) {
    // rr.txt joins Reg plus the code, the folder, the code and the title with tabs. The first test
    // expects the title back as CollectionTitle and Reg plus the code at the end of SettingsKey.
    core::TArchiveWriter writer;
    writer.AddFile("rr.txt", "Reg" + code + "\t" + folder + "\t" + code + "\t" + title + "\t\r\n\r\nend\r\n");
    // The first test expects this Windows work path to come out as Notes<code> under the data
    // folder given to OpenCollection. The layout record's fnlist comes back as ListFile prefixed
    // with the collection folder, for example Essays\list.lst.
    writer.AddFile("struct.txt", "*workpath=D:\\Notes" + code +
                                     "\\\r\n"
                                     "*tree idnf=htmltree; width=200; selectcolor=0,0,0; selectcolortext=1,1,1;"
                                     " fnlist=list.lst; number=1\r\n");
    writer.AddFile(folder + "\\list.lst", folder + "\\a.htm;" + title + "\r\n");
    writer.AddFile(folder + "\\a.htm", text);
    // Each index pair holds one word, so a search for it must return exactly one title, the
    // collection's own.
    writer.AddFile(folder + "\\" + code + "_keywords.idx", W("слово\t:1\r\n"));
    writer.AddFile(folder + "\\" + code + "_files.idx", "a.htm#:#" + title + "\r\n");
    fs::create_directories(program);
    writer.Write(program / (code + "_bin.dat"));
}

TEST(Collection, twoCollectionsInOneProcess_eachReadsItsOwn) {
    testutil::TTempDir dir;
    WriteCollection(dir.Path() / "one", "AA", "Essays", "First", "<p>one</p>");
    WriteCollection(dir.Path() / "two", "BB", "Works", "Second", "<p>two</p>");
    // The folder list replaces the system data and temporary folders, which is why both work
    // folders are expected under /data.
    const auto one = core::OpenCollection(dir.Path() / "one", {"/data", "/tmp"});
    const auto two = core::OpenCollection(dir.Path() / "two", {"/data", "/tmp"});
    // Reads interleave; nothing of the second open reaches the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(one->CollectionTitle, "First");
        EXPECT_EQ(two->CollectionTitle, "Second");
        EXPECT_EQ(one->Read("Essays\\a.htm").Take(), "<p>one</p>");
        EXPECT_EQ(two->Read("Works\\a.htm").Take(), "<p>two</p>");
        // Works\a.htm exists only in the second archive; finding it through the first would mean
        // the two share archive state.
        EXPECT_FALSE(one->Exists("Works\\a.htm"));
        EXPECT_EQ(one->WorkFolder, fs::path("/data/NotesAA"));
        EXPECT_EQ(two->WorkFolder, fs::path("/data/NotesBB"));
        EXPECT_EQ(one->LayoutRecords.at(0).ListFile, "Essays\\list.lst");
        EXPECT_EQ(two->LayoutRecords.at(0).ListFile, "Works\\list.lst");
        EXPECT_EQ(core::ReadContentsList(*two, two->LayoutRecords[0].ListFile).at(0).Caption, "Second");
        for (core::TCollection *c : {one.get(), two.get()}) {
            core::TMakeFind engine(*c);
            std::vector<std::string> refs, titles;
            engine.SearchIndex(core::CollectionIndexPair(*c), W("слово"), refs, titles, core::kAnyWord, false, false);
            EXPECT_EQ(titles, std::vector<std::string>{c->CollectionTitle});
        }
    }
    EXPECT_EQ(one->SettingsKey, "SOFTWARE\\Orvantis\\Quillmark\\RegAA\\");
    EXPECT_EQ(two->SettingsKey, "SOFTWARE\\Orvantis\\Quillmark\\RegBB\\");
}

// The program folder name comes from UTF-8 through char8_t, so the path holds these characters
// whatever the locale. Members in the archive and files on the disk must both be reachable, and
// disk lookups fold case: works\диск.htm finds Works/Диск.htm.
TEST(Collection, programFolderOutsideWindows1251_opensAndReadsTheDiskToo) {
    // Common on Linux: a home folder or a download folder named in any script.
    for (const char *name : {"Sammlung-é", "zbiór-ł", "論文集", "Сборник-é-ł-漢字"}) {
        SCOPED_TRACE(name);
        testutil::TTempDir dir;
        const fs::path program = dir.Path() / fs::path(std::u8string(reinterpret_cast<const char8_t *>(name)));
        WriteCollection(program, "QM", "Works", "T", "<p>archive</p>");
        testutil::WriteBytes(program / "Works" / "Диск.htm", "<p>disk</p>");
        testutil::WriteBytes(program / "htmlstart" / "About" / "about.jpg", "jpg");
        const auto c = core::OpenCollection(program);
        EXPECT_EQ(c->ProgramFolder, program);
        EXPECT_EQ(c->Read("Works\\a.htm").Take(), "<p>archive</p>");
        EXPECT_EQ(c->Read(W("works\\диск.htm")).Take(), "<p>disk</p>");
        EXPECT_EQ(core::ResolveDiskPath(c->ProgramFolder, "HtmlStart\\about\\ABOUT.JPG"),
                  program / "htmlstart" / "About" / "about.jpg");
    }
}

// The system temporary folder is used unless it is empty or is the program folder, with or without
// a trailing separator; otherwise Temp under the work folder is used.
TEST(Collection, temporaryFolder_isTheSystemsUnlessThatIsTheProgramFolder) {
    struct Case {
        const char *name;
        fs::path system, program, work, expected;
    } const cases[] = {
        {"system folder", "/tmp", "/opt/qm", "/home/u/Velmora", "/tmp"},
        {"the program folder itself", "/opt/qm", "/opt/qm", "/home/u/Velmora", "/home/u/Velmora/Temp"},
        {"the same with a trailing separator", "/opt/qm/", "/opt/qm", "/w", "/w/Temp"},
        {"no system folder", "", "/opt/qm", "/w", "/w/Temp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::TempFolderFor(c.system, c.program, c.work), c.expected);
    }
}

// On a 1024x768 screen, negative coordinates reset to 0,0; 1014,738 is the largest point in this
// table that is kept, and 1015,739 resets both to 0,0.
TEST(Collection, windowPosition_clampedAlikeAtStartAndInTheWindow) {
    struct Case {
        int left, top, expectedLeft, expectedTop;
    } const cases[] = {{-5, -5, 0, 0}, {1014, 738, 1014, 738}, {1015, 739, 0, 0}, {200, 100, 200, 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        EXPECT_EQ(core::ClampWindowPosition(c.left, c.top, 1024, 768), std::make_pair(c.expectedLeft, c.expectedTop));
    }
}

// WritePlacement reports whether the store took the write: true normally, false once the store is
// read-only. Reading back must return all five values, stored under names such as MainWidth.
TEST(Collection, placementValues_haveOneSetOfNames) {
    core::TMemorySettingsStore store;
    EXPECT_TRUE(core::WritePlacement(store, {10, 20, 700, 400}, 1));
    const core::TSavedPlacement saved = core::ReadSavedPlacement(store);
    EXPECT_EQ(saved.Left, 10);
    EXPECT_EQ(saved.Top, 20);
    EXPECT_EQ(saved.Width, 700);
    EXPECT_EQ(saved.Height, 400);
    EXPECT_EQ(saved.State, 1);
    EXPECT_EQ(store.ReadInteger("MainWidth"), 700) << "the names the stored settings have always used";
    EXPECT_EQ(std::string(core::names::kLastText), "TextVisited");
    store.SetReadOnly(true);
    EXPECT_FALSE(core::WritePlacement(store, {1, 2, 3, 4}, 0));
}

// Numbers are clamped to 6..72, so -3 becomes 6. Text that is not a number, an empty field, and a
// number too large for the integer type all give the fallback of 10 passed in.
TEST(Collection, treeFontSizeField_clampsNumbersAndReplacesOtherText) {
    struct Case {
        const char *typed;
        std::string shown;
    } const cases[] = {{"12", "12"},  {"5", "6"}, {"73", "72"}, {"6", "6"},           {"72", "72"},
                       {"abc", "10"}, {"", "10"}, {"-3", "6"},  {"99999999999", "10"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(core::TreeFontSizeText(c.typed, 10), c.shown);
    }
}

// Matching ignores case but needs the whole name, so printtext2 and showtree1 give None.
// TreeCollaps is the exact spelling that maps to Collapse.
TEST(Collection, windowCommands_areRoutedByTheTable) {
    EXPECT_EQ(core::ClassifyTextCommand("AppendToFavorite"), core::TTextCommand::AppendToFavorite);
    EXPECT_EQ(core::ClassifyTextCommand("printtext"), core::TTextCommand::PrintText);
    EXPECT_EQ(core::ClassifyTextCommand("PREVIEWTEXT"), core::TTextCommand::PreviewText);
    EXPECT_EQ(core::ClassifyTextCommand("exporttext"), core::TTextCommand::ExportText);
    EXPECT_EQ(core::ClassifyTextCommand("copytext"), core::TTextCommand::CopyText);
    EXPECT_EQ(core::ClassifyTextCommand("showfind"), core::TTextCommand::None);
    EXPECT_EQ(core::ClassifyTextCommand("printtext2"), core::TTextCommand::None);
    EXPECT_EQ(core::ClassifyTreeCommand("TreeCollaps"), core::TTreeCommand::Collapse);
    EXPECT_EQ(core::ClassifyTreeCommand("treeexpand"), core::TTreeCommand::Expand);
    EXPECT_EQ(core::ClassifyTreeCommand("showtree1"), core::TTreeCommand::None);
}

} // namespace
