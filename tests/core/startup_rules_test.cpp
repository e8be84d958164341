/*
 * Tests the start-up rules: choosing a collection code from archive file names, reading the
 * collection list and filling a TCollection from its matching line, dropping certain font
 * substitution lines from an ini file, checking free system resources at launch and while running,
 * and placing the main window. Pure functions are checked with tables of named cases. Rules that
 * touch files work in a TTempDir or TFolderCollection, so each test starts with its own folder.
 * List reading runs ReadCollectionLines, then FindCollectionLine, then ApplyCollectionLine, in the
 * order ReadList shows.
 */
#include "collection_test_util.h"
#include "layout_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/common/messages.h"
#include "core/startup/startup_rules.h"
#include "core/text/codepage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using layouttest::ReadBytes;
using layouttest::TTempDir;
using layouttest::WriteBytes;

// --- Collection code ---

TEST(CollectionCodeFromNames, cases_lastNameNotEndingInOne) {
    // The last name that does not end in '1' decides the code: its letters before "_bin.dat",
    // upper-cased, with Cyrillic bytes lowered by 0x20, for example 0xE0 to 0xC0. The result is
    // nullopt when no such name remains.
    struct Case {
        const char *name;
        Lines names;
        std::optional<std::string> expected;
    } const cases[] = {
        {"AB_bin.dat1 is skipped", {"AB_bin.dat", "AB_bin.dat1"}, "AB"},
        {"lower-case name gives the upper-case code", {"ab_bin.dat"}, "AB"},
        {"upper-case name", {"AB_bin.dat"}, "AB"},
        {"the last name counts", {"ab_bin.dat", "xy_bin.dat"}, "XY"},
        {"a skipped last name leaves the one before", {"xy_bin.dat", "ab_bin.dat1", "cd.dat1"}, "XY"},
        {"only skipped names", {"AB_bin.dat1"}, std::nullopt},
        {"no names", {}, std::nullopt},
        {"Cyrillic letters are upper-cased too", {"\xE0\xE1_bin.dat"}, "\xC0\xC1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::CollectionCodeFromNames(c.names), c.expected);
    }
}

// The .dat extension is matched in any case, while .dat1, .data, other files and the subfolder are
// left out. The sort ignores case: "ab" comes before "Cd" although the byte 'C' is below 'a'.
TEST(ListDatFiles, listsDatNamesInAnyCase_sorted) {
    TTempDir dir;
    for (const char *name : {"zz_bin.dat", "AB_bin.dat1", "readme.txt", "ab_bin.DAT", "x.data", "Cd_bin.dat"})
        WriteBytes(dir.Path() / name, "x");
    std::filesystem::create_directory(dir.Path() / "folder");
    EXPECT_EQ(core::ListDatFiles(dir.Path()), (Lines{"ab_bin.DAT", "Cd_bin.dat", "zz_bin.dat"}));
}

// The .dat1 name is never listed, so the code comes from the .dat file alone.
TEST(ListDatFiles, datAndDat1InTheFolder_giveTheCodeOfTheDat) {
    TTempDir dir;
    WriteBytes(dir.Path() / "AB_bin.dat", "x");
    WriteBytes(dir.Path() / "AB_bin.dat1", "x");
    EXPECT_EQ(core::CollectionCodeFromNames(core::ListDatFiles(dir.Path())), "AB");
}

// A missing folder gives an empty list rather than an exception.
TEST(ListDatFiles, missingFolder_givesNoNames) {
    TTempDir dir;
    EXPECT_TRUE(core::ListDatFiles(dir.Path() / "missing").empty());
}

// --- Collection list ---

TEST(SplitTextLines, cases_crLfCrAndLfEndLines) {
    // A line ends at CR LF, at a lone CR or at a lone LF. A final line end adds no empty line, but
    // "\r\n" on its own still gives one empty line. LF followed by CR is two ends, with an empty
    // line between them.
    struct Case {
        const char *name;
        std::string text;
        Lines expected;
    } const cases[] = {
        {"empty", "", {}},
        {"one line without end", "a", {"a"}},
        {"CR LF lines, final end adds no line", "a\r\nb\r\n", {"a", "b"}},
        {"mixed ends", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"empty lines are kept", "a\n\nb\n", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::SplitTextLines(c.text), c.expected);
    }
}

// Four columns are read, each ending in its own TAB. The first column whose TAB is missing, and
// every column after it, stay empty. For example, "Reg\tEssays" gives only "Reg", because "Essays"
// has no TAB after it.
TEST(SplitCollectionLine, cases_eachColumnNeedsItsTab) {
    struct Case {
        const char *name;
        std::string line;
        core::TCollectionLine expected;
    } const cases[] = {
        {"full line", "Reg\tEssays\tAB\tStudent essays\t", {"Reg", "Essays", "AB", "Student essays"}},
        {"text after the title's TAB is ignored",
         "Reg\tEssays\tAB\tTitle\tmore\tcolumns",
         {"Reg", "Essays", "AB", "Title"}},
        {"title without TAB is empty", "Reg\tEssays\tAB\tTitle", {"Reg", "Essays", "AB", ""}},
        {"missing TAB in the middle empties the rest", "Reg\tEssays", {"Reg", "", "", ""}},
        {"code without TAB", "Reg\tEssays\tAB", {"Reg", "Essays", "", ""}},
        {"empty columns", "\t\tAB\t\t", {"", "", "AB", ""}},
        {"no TAB at all", "Reg Essays AB", {"", "", "", ""}},
        {"empty line", "", {"", "", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::SplitCollectionLine(c.line), c.expected);
    }
}

// The last two lines are never searched. The third column is compared with the code exactly, case
// included and with no prefix match, and the last matching line wins. For example, of five lines
// only the first three are read, and "Two" on the third line beats "One" on the first.
TEST(FindCollectionLine, cases_lastTwoLinesNeverCount_lastMatchWins) {
    const std::string trailer1 = "end";
    const std::string trailer2 = "";
    struct Case {
        const char *name;
        Lines lines;
        std::optional<std::string> registryName;
    } const cases[] = {
        {"two lines give nothing", {"Reg\tF\tAB\tT\t", "Reg2\tF\tAB\tT\t"}, std::nullopt},
        {"three lines: the first counts", {"Reg\tF\tAB\tT\t", trailer1, trailer2}, "Reg"},
        {"a match in the last two lines does not count", {"Reg\tF\tAB\tT\t", "Late\tF\tAB\tT\t", "x"}, "Reg"},
        {"the last match wins", {"One\tF\tAB\tT\t", "XY\tF\tXY\tT\t", "Two\tF\tAB\tT\t", trailer1, trailer2}, "Two"},
        {"the code compares with case", {"Low\tF\tab\tT\t", trailer1, trailer2}, std::nullopt},
        {"a longer code does not match", {"Long\tF\tABC\tT\t", trailer1, trailer2}, std::nullopt},
        {"no lines", {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto match = core::FindCollectionLine(c.lines, "AB");
        // Presence is checked first, so the line is only dereferenced when it exists.
        ASSERT_EQ(match.has_value(), c.registryName.has_value());
        if (match) {
            EXPECT_EQ(match->RegistryName, *c.registryName);
        }
    }
}

// A match sets the folder to the second column plus a backslash, the comment picture inside that
// folder, the archive name to the code plus "_bin.dat", the title and the MainOpt copies, and a
// settings key ending in the registry name and a backslash.
TEST(ApplyCollectionLine, match_fillsTheCollectionSettings) {
    core::TCollection g;
    g.CollectionCode = "AB";
    core::ApplyCollectionLine(core::TCollectionLine{"Essays2005", "Essays", "AB", "Student essays"}, g);
    EXPECT_EQ(g.CollectionFolder, "Essays\\");
    EXPECT_EQ(g.CommentPicturePath, "Essays\\comment.gif");
    EXPECT_EQ(g.ArchiveFileName, "AB_bin.dat");
    EXPECT_EQ(g.CollectionTitle, "Student essays");
    EXPECT_EQ(g.MainOpt.RegistryName, "Essays2005");
    EXPECT_EQ(g.MainOpt.CollectionCode, "AB");
    EXPECT_EQ(g.MainOpt.CollectionFolder, "Essays\\");
    EXPECT_EQ(g.MainOpt.CollectionTitle, "Student essays");
    EXPECT_EQ(g.SettingsKey, "SOFTWARE\\Orvantis\\Quillmark\\Essays2005\\");
}

// Without a match, every setting stays empty, and the key is the fixed prefix followed by the
// backslash of an empty registry name, so it ends in a doubled backslash.
TEST(ApplyCollectionLine, noMatch_leavesSettingsEmptyAndAppendsOnlyTheBackslash) {
    core::TCollection g;
    g.CollectionCode = "AB";
    core::ApplyCollectionLine(std::nullopt, g);
    EXPECT_EQ(g.CollectionFolder, "");
    EXPECT_EQ(g.CollectionTitle, "");
    EXPECT_EQ(g.ArchiveFileName, "");
    EXPECT_EQ(g.MainOpt.RegistryName, "");
    EXPECT_EQ(g.SettingsKey, "SOFTWARE\\Orvantis\\Quillmark\\\\");
}

// Two entries followed by the two trailing lines that FindCollectionLine skips. The second entry's
// title is a run of bytes above 0x7F.
const std::string kRrText = "Other\tOther\tXY\tOther collection\t\r\n"
                            "Essays2005\tEssays\tAB\t\xD0\xE5\xF4\xE5\xF0\xE0\xF2\xFB\t\r\n"
                            "trailer one\r\n"
                            "trailer two\r\n";

// Reads "rr.txt" of the collection as OpenCollection does.
bool ReadList(core::TCollection &c) {
    // Listed is read after ApplyCollectionLine; in these tests it is true where a line matched and
    // false where none did.
    core::ApplyCollectionLine(core::FindCollectionLine(core::ReadCollectionLines(c), c.CollectionCode), c);
    return c.Listed;
}

TEST(ReadCollectionList, diskFile_fillsTheCollection) {
    testutil::TFolderCollection c;
    c.CollectionCode = "AB";
    c.Put("rr.txt", kRrText);
    EXPECT_TRUE(ReadList(c));
    EXPECT_EQ(c.MainOpt.RegistryName, "Essays2005");
    EXPECT_EQ(c.CollectionTitle, "\xD0\xE5\xF4\xE5\xF0\xE0\xF2\xFB");
    EXPECT_EQ(c.SettingsKey, "SOFTWARE\\Orvantis\\Quillmark\\Essays2005\\");
}

// The list exists only inside the XY archive, written by TArchiveWriter and opened before reading,
// and ReadCollectionLines reads it from there. The XY line gives the folder "Other\\".
TEST(ReadCollectionList, archiveRoot_winsOverNothingOnDisk) {
    testutil::TFolderCollection c;
    c.CollectionCode = "XY";
    core::TArchiveWriter writer;
    writer.AddFile("rr.txt", kRrText);
    writer.Write(c.Path() / "XY_bin.dat");
    c.OpenArchive("XY_bin.dat");
    EXPECT_TRUE(ReadList(c));
    EXPECT_EQ(c.CollectionFolder, "Other\\");
    EXPECT_EQ(c.ArchiveFileName, "XY_bin.dat");
}

// With only two lines, both are skipped as trailers, so the entry is never seen and the settings
// stay empty.
TEST(ReadCollectionList, twoLineFile_yieldsNoSettings) {
    testutil::TFolderCollection c;
    c.CollectionCode = "AB";
    c.Put("rr.txt", "Essays2005\tEssays\tAB\tTitle\t\r\nx\r\n");
    EXPECT_FALSE(ReadList(c));
    EXPECT_EQ(c.CollectionTitle, "");
    EXPECT_EQ(c.MainOpt.RegistryName, "");
}

// A lone LF or a lone CR ends a line, so in each text the entry is followed by two lines and is
// read.
TEST(ReadCollectionList, lfAndCrLineEnds_countAsLines) {
    struct Case {
        const char *name;
        std::string text;
    } const cases[] = {
        {"LF", "Reg\tEssays\tAB\tTitle\t\nx\ny\n"},
        {"CR", "Reg\tEssays\tAB\tTitle\t\rx\ry"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TFolderCollection collection;
        collection.CollectionCode = "AB";
        collection.Put("rr.txt", c.text);
        EXPECT_TRUE(ReadList(collection));
        EXPECT_EQ(collection.CollectionTitle, "Title");
    }
}

TEST(ReadCollectionList, missingFile_throws) {
    testutil::TFolderCollection c;
    // The exception comes from ReadCollectionLines itself, before any matching.
    EXPECT_THROW(core::ReadCollectionLines(c), core::EFOpenError);
}

// --- Font substitution repair ---

TEST(FilterFontSubstitutes, cases_arial204WithArial0Or1IsDropped) {
    // A line is dropped when Arial with charset 0 or 1 sits on one side of '=' and Arial with 204
    // on the other, in either order and in any case. Other font names and equal charsets keep the
    // line.
    struct Case {
        std::string line;
        bool dropped;
    } const cases[] = {
        {"Arial,0=Arial,204", true},  {"ARIAL,1=ARIAL,204", true},
        {"Arial,204=Arial,0", true},  {"Arial Cyr,0=Arial,204", false},
        {"Arial,0=Arial,0", false},   {"Arial,204=Arial Cyr,204", false},
        {"[FontSubstitutes]", false}, {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const auto result = core::FilterFontSubstitutes({c.line});
        EXPECT_EQ(result.Dropped, c.dropped);
        EXPECT_EQ(result.Kept.size(), c.dropped ? 0u : 1u);
    }
}

TEST(FilterFontSubstitutes, keepsOtherLinesInOrder) {
    // Dropped is true if any line went. The kept lines keep their order.
    const auto result = core::FilterFontSubstitutes(
        {"[FontSubstitutes]", "Arial,0=Arial,204", "Times New Roman Cyr,204=Times,204", "x"});
    EXPECT_TRUE(result.Dropped);
    EXPECT_EQ(result.Kept, (Lines{"[FontSubstitutes]", "Times New Roman Cyr,204=Times,204", "x"}));
}

// Every line is rewritten with CR LF, whatever its old end, and the unterminated "last" gains one
// too. True means a line was dropped. A single directory entry afterwards shows that no temporary
// file is left behind.
TEST(RepairWinIni, droppedLine_rewritesWithCrLfAndLeavesNoTemporaryFile) {
    TTempDir dir;
    const auto ini = dir.Path() / "win.ini";
    WriteBytes(ini, "[FontSubstitutes]\r\nArial,0=Arial,204\nArial Cyr,0=Arial,204\rlast");
    EXPECT_TRUE(core::RepairWinIni(dir.Folder() + "win.ini"));
    EXPECT_EQ(ReadBytes(ini), "[FontSubstitutes]\r\nArial Cyr,0=Arial,204\r\nlast\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Returns false, yet the file is still rewritten with CR LF ends.
TEST(RepairWinIni, nothingDropped_stillRewritesTheFile) {
    TTempDir dir;
    const auto ini = dir.Path() / "win.ini";
    WriteBytes(ini, "[windows]\nload=\n");
    EXPECT_FALSE(core::RepairWinIni(dir.Folder() + "win.ini"));
    EXPECT_EQ(ReadBytes(ini), "[windows]\r\nload=\r\n");
}

// A missing file throws EFOpenError and leaves the folder empty.
TEST(RepairWinIni, missingFile_throwsAndCreatesNothing) {
    TTempDir dir;
    EXPECT_THROW(core::RepairWinIni(dir.Folder() + "win.ini"), core::EFOpenError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// --- Free system resources ---

core::TResourceQuery Fixed(int system, int gdi, int user, std::vector<int> *asked = nullptr) {
    // Returns system for kResourceSystem, gdi for kResourceGdi and user for any other kind, and,
    // when asked is given, records each kind in order.
    return [=](int kind) {
        if (asked)
            asked->push_back(kind);
        return kind == core::kResourceSystem ? system : kind == core::kResourceGdi ? gdi : user;
    };
}

// The launch check needs at least 32 of each of the three kinds; 31 in any one of them fails.
TEST(LaunchResourcesSufficient, thresholds_32PassesAnd31Fails) {
    struct Case {
        const char *name;
        int system, gdi, user;
        bool passes;
    } const cases[] = {
        {"32 in all kinds", 32, 32, 32, true}, {"plenty", 100, 90, 80, true},  {"31 system", 31, 32, 32, false},
        {"31 GDI", 32, 31, 32, false},         {"31 USER", 32, 32, 31, false}, {"zero everywhere", 0, 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::LaunchResourcesSufficient(Fixed(c.system, c.gdi, c.user)), c.passes);
    }
}

// The kinds are asked in the order 0, 1, 2.
TEST(LaunchResourcesSufficient, asksKinds012InOrder) {
    std::vector<int> asked;
    core::LaunchResourcesSufficient(Fixed(50, 50, 50, &asked));
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
}

// No query at all, or a query that throws, lets the launch go ahead. The result is true here
// although the kinds answered before the throw are 0.
TEST(LaunchResourcesSufficient, absentOrThrowingQuery_passes) {
    EXPECT_TRUE(core::LaunchResourcesSufficient(nullptr));
    EXPECT_TRUE(core::LaunchResourcesSufficient([](int kind) -> int {
        if (kind == core::kResourceUser)
            throw std::runtime_error("query failed");
        return 0;
    }));
}

// The running watch needs at least 15 of each kind, asks kinds 0, 2, 1 in that order on each Tick,
// and reports false from SufficientAtLastCheck before its first Tick.
TEST(TResourceWatch, thresholds_15PassesAnd14Fails_askingKinds021) {
    struct Case {
        const char *name;
        int system, gdi, user;
        bool sufficient;
    } const cases[] = {
        {"15 in all kinds", 15, 15, 15, true},
        {"14 system", 14, 15, 15, false},
        {"14 GDI", 15, 14, 15, false},
        {"14 USER", 15, 15, 14, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> asked;
        core::TResourceWatch watch(Fixed(c.system, c.gdi, c.user, &asked));
        EXPECT_FALSE(watch.SufficientAtLastCheck()) << "false at creation";
        EXPECT_EQ(watch.Tick().Sufficient, c.sufficient);
        EXPECT_EQ(watch.SufficientAtLastCheck(), c.sufficient);
        EXPECT_EQ(asked, (std::vector<int>{0, 2, 1}));
    }
}

// ShowWarning is set only when a Tick finds resources low after a Tick that found them sufficient.
// For example, 50 then 14 warns, 14 then 5 does not, and 15 then 0 warns again.
TEST(TResourceWatch, warnsOncePerFallFromSufficientToLow) {
    int level = 10;
    core::TResourceWatch watch([&level](int) { return level; });
    struct Step {
        int level;
        bool sufficient;
        bool warning;
    } const steps[] = {
        {10, false, false},                                       // low at the first tick: no warning
        {10, false, false}, {50, true, false}, {14, false, true}, // the fall warns
        {5, false, false},  {15, true, false}, {0, false, true},  {100, true, false},
    };
    int n = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE("tick " + std::to_string(++n));
        level = s.level;
        const auto tick = watch.Tick();
        EXPECT_EQ(tick.Sufficient, s.sufficient);
        EXPECT_EQ(tick.ShowWarning, s.warning);
    }
}

// A watch built without a query finds resources sufficient on every Tick and never warns.
TEST(TResourceWatch, absentLibrary_alwaysSufficient) {
    core::TResourceWatch watch;
    for (int i = 0; i < 3; ++i) {
        const auto tick = watch.Tick();
        EXPECT_TRUE(tick.Sufficient);
        EXPECT_FALSE(tick.ShowWarning);
    }
}

// A Tick whose query throws shows no warning and keeps the last result, so a later fall from 50 to
// 3 still counts as a fall and warns.
TEST(TResourceWatch, throwingQuery_noWarningAndStateKept) {
    bool fail = false;
    int level = 50;
    core::TResourceWatch watch([&](int) -> int {
        if (fail)
            throw std::runtime_error("query failed");
        return level;
    });
    EXPECT_TRUE(watch.Tick().Sufficient);
    fail = true;
    const auto tick = watch.Tick();
    EXPECT_FALSE(tick.ShowWarning);
    EXPECT_TRUE(watch.SufficientAtLastCheck());
    fail = false;
    level = 3;
    EXPECT_TRUE(watch.Tick().ShowWarning) << "the fall is still noticed after the failed tick";
}

// The messages are held as Windows-1251 bytes and are compared after Cp1251ToUtf8 with the exact
// texts, "\n\r" breaks included.
TEST(WarningTexts, areWindows1251OfTheExactTexts) {
    EXPECT_EQ(core::Cp1251ToUtf8(core::messages::LowResourcesAtLaunch()),
              "У системы мало ресурсов! Программа не будет запущена.\n\r"
              "Закройте ненужные программы и повторите попытку снова.");
    EXPECT_EQ(core::Cp1251ToUtf8(core::messages::LowResourcesWarning()),
              "Осталось мало ресурсов!\n\rВозможно запущено много других приложений\n\r"
              "Надо либо закрыть программу, либо закрыть другие приложения.\n\r"
              "Если этого не сделать, то возможны ошибки в работе системы.");
    EXPECT_EQ(core::Cp1251ToUtf8(core::messages::RebootForFonts()),
              "Для правильного отображения иностранных текстов, Вам необходимо перезагрузить компьютер.");
}

// --- Main window placement ---

TEST(CenteredBounds, eachHalfRoundsTowardZero) {
    // Left is sw / 2 less w / 2, and top is sh / 2 less h / 2, each half rounded toward zero. For
    // example, 1025 / 2 = 512 less 501 / 2 = 250 gives 262, and 600 / 2 = 300 less 701 / 2 = 350
    // gives -50.
    struct Case {
        int sw, sh, w, h;
        core::TBounds expected;
    } const cases[] = {
        {1024, 768, 500, 300, {262, 234, 500, 300}},
        {1025, 769, 501, 303, {262, 233, 501, 303}},
        {800, 600, 1001, 701, {-100, -50, 1001, 701}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " " << c.w << "x" << c.h);
        EXPECT_EQ(core::CenteredBounds(c.sw, c.sh, c.w, c.h), c.expected);
    }
}

// On a 1024 by 768 screen, a negative left or top becomes 0. So does a left above 1024 - 10 = 1014
// or a top above 768 - 30 = 738, while the limits themselves stay.
TEST(RestoredBounds, clampsLeftAndTop) {
    struct Case {
        const char *name;
        int left, top;
        int expectedLeft, expectedTop;
    } const cases[] = {
        {"-5, -5 becomes 0, 0", -5, -5, 0, 0},       {"inside the screen stays", 100, 50, 100, 50},
        {"left beyond width - 10", 1015, 10, 0, 10}, {"left at width - 10 stays", 1014, 10, 1014, 10},
        {"top beyond height - 30", 10, 739, 10, 0},  {"top at height - 30 stays", 10, 738, 10, 738},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        core::TSavedPlacement saved{c.left, c.top, 640, 480, 0};
        EXPECT_EQ(core::RestoredBounds(saved, 1024, 768), (core::TBounds{c.expectedLeft, c.expectedTop, 640, 480}));
    }
}

// A width or height larger than the screen's becomes the screen's, and a negative one becomes 0.
// The int32 extremes are covered too; the minimum is written as -2147483647 - 1 because 2147483648
// does not fit in an int literal.
TEST(RestoredBounds, sizesLargerThanTheScreen_becomeTheScreens) {
    struct Case {
        const char *name;
        int width, height;
        int expectedWidth, expectedHeight;
    } const cases[] = {
        {"inside the screen stays", 640, 480, 640, 480},
        {"20000 wide", 20000, 480, 1024, 480},
        {"the largest integers", 2147483647, 2147483647, 1024, 768},
        {"the screen's own size stays", 1024, 768, 1024, 768},
        {"negative sizes become empty", -2147483647 - 1, -5, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        core::TSavedPlacement saved{10, 20, c.width, c.height, 0};
        EXPECT_EQ(core::RestoredBounds(saved, 1024, 768), (core::TBounds{10, 20, c.expectedWidth, c.expectedHeight}));
    }
}

TEST(RestoredBounds, anyMissingValue_centresInstead) {
    const core::TSavedPlacement full{10, 20, 640, 480, 1};
    // The full placement gives a value, so each nullopt below comes from the one field that was
    // reset.
    ASSERT_TRUE(core::RestoredBounds(full, 1024, 768).has_value());
    for (int missing = 0; missing < 5; ++missing) {
        SCOPED_TRACE(missing);
        core::TSavedPlacement saved = full;
        // Pointers to all five optional fields let the loop reset each one in turn, State
        // included.
        std::optional<int32_t> *fields[] = {&saved.Left, &saved.Top, &saved.Width, &saved.Height, &saved.State};
        fields[missing]->reset();
        EXPECT_EQ(core::RestoredBounds(saved, 1024, 768), std::nullopt);
    }
}

} // namespace
