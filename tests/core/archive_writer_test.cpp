/*
 * Tests the archive writer by writing archives into a temporary folder and reading them back
 * through core::TArchive. The fixture's Reopen writes to one fixed file and reopens the fixture's
 * shared archive on it, so Extracted, Folders and Entries reflect only the latest Reopen. The
 * cases cover byte-exact round trips, the folded and sorted folder layout, when members are
 * compressed, output that depends only on content, the empty archive, bad paths refused with the
 * path named, importing a disk tree, and replacing the target file.
 */
#include "archive_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

namespace {

using testutil::W;

// Entry names sit in fixed 64-byte fields that need not end in a zero byte, so strnlen caps the
// length; a name of exactly 64 bytes comes back whole.
std::string NameOf(const core::TArchiveEntry &e) {
    return {e.Name, strnlen(e.Name, core::kArchiveNameSize)};
}

// A fixed seed gives the same bytes on every call, so a test can rebuild the expected content.
// Each character keeps only the low byte of an mt19937 output, and such noise barely compresses,
// which the compression case relies on.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (auto &c : out)
        c = static_cast<char>(rng());
    return out;
}

class ArchiveWriter : public ::testing::Test {
protected:
    // Always writes the same w.dat, so each call replaces the archive from the previous call; the
    // returned reference is the fixture's own archive member.
    core::TArchive &Reopen(const core::TArchiveWriter &writer) {
        writer.Write(dir.Path() / "w.dat");
        archive.OpenNative(dir.Path() / "w.dat");
        return archive;
    }
    // Gives the same sentinel "<missing>" when the lookup returns a negative index and when
    // Extract reports a nonzero status, so one EXPECT_EQ checks both presence and content.
    std::string Extracted(const std::string &path) {
        core::TMemoryStream s;
        const int e = archive.FindFile(path);
        if (e < 0 || archive.Extract(e, s) != 0)
            return "<missing>";
        return s.Take();
    }
    testutil::TTempDir dir;
    core::TArchive archive;
};

TEST_F(ArchiveWriter, roundTrip_everyMemberReadsBackByteForByte) {
    // Members chosen to stress the format: a 50000-byte compressible page, incompressible random
    // bytes, Windows-1251 names holding a non-letter sign, a seven-level path, an empty file, and
    // a name exactly at the 64-byte limit.
    const std::map<std::string, std::string> files = {
        {"rr.txt", "\xCF\xF0\xE8\xEC\xE5\xF0\r\n"},
        {"HtmlStart\\About\\index.htm", std::string(50000, 'a') + "<p>"},
        {"HtmlStart\\About\\about.jpg", RandomBytes(4096, 1)},
        {W("Работы\\Реферат №1.htm"), W("Текст реферата ") + std::string(2000, 'x')},
        {"deep\\a\\b\\c\\d\\e\\f.txt", "deep"},
        {"zero.bin", ""},
        {std::string(64, 'n'), "exactly 64"},
    };
    core::TArchiveWriter writer;
    for (const auto &[path, bytes] : files)
        writer.AddFile(path, bytes);
    Reopen(writer);
    for (const auto &[path, bytes] : files) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Extracted(path), bytes);
    }
}

// Six additions give four folders: the root, Sub, Sub\Inner and Empty. The root lists its five
// children in upper case, folders and files in one sorted run, with the Windows-1251 letter Я
// after every ASCII name.
TEST_F(ArchiveWriter, layout_foldedSortedConsecutiveRootFirst) {
    core::TArchiveWriter writer;
    writer.AddFile("b.txt", "b");
    writer.AddFile("Sub\\z.txt", "z");
    writer.AddFile("A.txt", "a");
    writer.AddFile(W("я.txt"), "ya");
    writer.AddFile("Sub\\Inner\\x.txt", "x");
    writer.AddFolder("Empty");
    Reopen(writer);
    const auto &folders = archive.Folders();
    const auto &entries = archive.Entries();
    EXPECT_EQ(archive.RootFolder(), 0);
    ASSERT_EQ(folders.size(), 4u);
    std::vector<std::string> rootNames;
    for (int i = 0; i < folders[0].EntryCount; ++i)
        rootNames.push_back(NameOf(entries[static_cast<size_t>(folders[0].FirstEntry + i)]));
    EXPECT_EQ(rootNames, (std::vector<std::string>{"A.TXT", "B.TXT", "EMPTY", "SUB", W("Я.TXT")}));
    // Every entry belongs to exactly one folder's consecutive range.
    int covered = 0;
    for (const auto &f : folders) {
        EXPECT_EQ(f.FirstEntry, covered);
        covered += f.EntryCount;
    }
    EXPECT_EQ(covered, static_cast<int>(entries.size()));
    // Lookup folds the case of every component, so this mixed-case spelling finds the member added
    // as Sub\Inner\x.txt.
    EXPECT_EQ(Extracted("sub\\inner\\X.TXT"), "x");
}

// A member is packed only when deflate makes it smaller. 10000 repeated letters pack below 10000
// while UnpackedSize keeps the real length; 3000 random bytes and a 1-byte file keep PackedSize
// equal to their size, and the empty file has 0.
TEST_F(ArchiveWriter, compression_onlyWhenItMakesTheMemberSmaller) {
    core::TArchiveWriter writer;
    writer.AddFile("text.htm", std::string(10000, 'w'));
    writer.AddFile("noise.bin", RandomBytes(3000, 2));
    writer.AddFile("tiny.txt", "a");
    writer.AddFile("empty.txt", "");
    Reopen(writer);
    const auto &entries = archive.Entries();
    // Returns a copy of the entry found by path, so each expectation below reads a single field.
    const auto entry = [&](const char *path) { return entries[static_cast<size_t>(archive.FindFile(path))]; };
    EXPECT_LT(entry("text.htm").PackedSize, 10000);
    EXPECT_EQ(entry("text.htm").UnpackedSize, 10000);
    EXPECT_EQ(entry("noise.bin").PackedSize, 3000);
    EXPECT_EQ(entry("tiny.txt").PackedSize, 1);
    EXPECT_EQ(entry("empty.txt").PackedSize, 0);
    // The member kept unpacked must still extract byte for byte.
    EXPECT_EQ(Extracted("noise.bin"), RandomBytes(3000, 2));
}

// The two writers get the same content in another order, letter case and separator, and must build
// identical bytes. Build is compared in memory, so no file is written.
TEST_F(ArchiveWriter, output_dependsOnlyOnTheContent) {
    core::TArchiveWriter first, second;
    first.AddFile("b\\x.txt", "x");
    first.AddFile("a.txt", "a");
    first.AddFolder("c");
    second.AddFolder("C");
    second.AddFile("A.TXT", "a");
    second.AddFile("B/X.TXT", "x");
    EXPECT_EQ(first.Build(), second.Build());
}

// With nothing added, the archive still has exactly one folder, the root, and no entries; FindFile
// signals absence with -1.
TEST_F(ArchiveWriter, emptyArchive_opensWithAnEmptyRoot) {
    core::TArchiveWriter writer;
    Reopen(writer);
    ASSERT_EQ(archive.Folders().size(), 1u);
    EXPECT_EQ(archive.Entries().size(), 0u);
    EXPECT_EQ(archive.FindFile("x"), -1);
}

// Each case runs on a fresh writer and must throw EArchiveWrite whose message contains the
// offending path, in quotes where the path is empty or a bare name. A case that returns normally
// is reported through ADD_FAILURE.
TEST_F(ArchiveWriter, badPaths_areRefusedNamingThePath) {
    struct Case {
        const char *name;
        std::function<void(core::TArchiveWriter &)> add;
        std::string named; // part of the message
    };
    // 65 letters make the last component one byte over the 64-byte field while the rest of the
    // path is well formed.
    const std::string longName = "Works\\" + std::string(65, 'L') + ".htm";
    const Case cases[] = {
        {"name over 64 bytes", [&](core::TArchiveWriter &w) { w.AddFile(longName, "x"); }, longName},
        {"folder name over 64 bytes", [](core::TArchiveWriter &w) { w.AddFolder(std::string(65, 'F')); },
         std::string(65, 'F')},
        {"empty component", [](core::TArchiveWriter &w) { w.AddFile("a\\\\b.txt", "x"); }, "a\\\\b.txt"},
        {"empty path", [](core::TArchiveWriter &w) { w.AddFile("", "x"); }, "\"\""},
        {"path ending in a separator", [](core::TArchiveWriter &w) { w.AddFile("a\\", "x"); }, "a\\"},
        {"dot dot", [](core::TArchiveWriter &w) { w.AddFile("a\\..\\b", "x"); }, "a\\..\\b"},
        {"same file twice in another case",
         [](core::TArchiveWriter &w) {
             // Names are compared after folding, so this second spelling, differing only in case
             // and separator, is the duplicate and is the one named in the message.
             w.AddFile("Dir\\Readme.txt", "1");
             w.AddFile("dir/README.TXT", "2");
         },
         "dir/README.TXT"},
        {"file where a folder is",
         [](core::TArchiveWriter &w) {
             // After a\b.txt the name a is a folder, and a file named A collides with it once case
             // is folded.
             w.AddFile("a\\b.txt", "1");
             w.AddFile("A", "2");
         },
         "\"A\""},
        {"folder where a file is",
         [](core::TArchiveWriter &w) {
             // a.txt is already a file, so it cannot also serve as the folder holding b.
             w.AddFile("a.txt", "1");
             w.AddFile("a.txt\\b", "2");
         },
         "a.txt\\b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        core::TArchiveWriter writer;
        try {
            c.add(writer);
            ADD_FAILURE() << "not refused";
        } catch (const core::EArchiveWrite &e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    // Limits that must still be accepted: a name of exactly 64 bytes, a folder path ending in a
    // separator, and the same folder added again in another case.
    core::TArchiveWriter writer;
    EXPECT_NO_THROW(writer.AddFile(std::string(64, 'N'), "64 bytes is the limit"));
    EXPECT_NO_THROW(writer.AddFolder("a\\b\\")) << "a folder path may end in a separator";
    EXPECT_NO_THROW(writer.AddFolder("A\\B")) << "adding a folder again is harmless";
}

// AddTree reads UTF-8 names from the disk and stores them in Windows-1251, and a folder holding no
// files still gets an entry. Lookups in lower case, upper case and with forward slashes show that
// case folding and both separators apply.
TEST_F(ArchiveWriter, addTree_convertsUtf8NamesAndKeepsEmptyFolders) {
    testutil::TTempDir src;
    testutil::WriteBytes(src.Path() / "rr.txt", "list");
    testutil::WriteBytes(src.Path() / "Работы" / "Реферат.htm", "paper");
    testutil::WriteBytes(src.Path() / "HtmlStart" / "About" / "index.htm", "about");
    std::filesystem::create_directories(src.Path() / "Пустая");
    core::TArchiveWriter writer;
    writer.AddTree(src.Path());
    Reopen(writer);
    EXPECT_EQ(Extracted(W("работы\\реферат.htm")), "paper");
    EXPECT_EQ(Extracted("HTMLSTART/ABOUT/INDEX.HTM"), "about");
    EXPECT_EQ(Extracted("rr.txt"), "list");
    // An empty folder has nothing to extract, so its presence is checked with a folder-kind lookup
    // in the root.
    EXPECT_GE(archive.FindFolderEntry(W("ПУСТАЯ"), archive.RootFolder(), core::kArchiveFolder), 0);
}

// One name with no Windows-1251 form makes the whole AddTree throw instead of skipping that file;
// a path naming a file rather than a folder is refused too.
TEST_F(ArchiveWriter, addTree_nameWithoutWindows1251Form_isRefused) {
    testutil::TTempDir src;
    testutil::WriteBytes(src.Path() / "ok.txt", "x");
    testutil::WriteBytes(src.Path() / "日本.txt", "x");
    core::TArchiveWriter writer;
    EXPECT_THROW(writer.AddTree(src.Path()), core::EArchiveWrite);
    EXPECT_THROW(writer.AddTree(src.Path() / "ok.txt"), core::EArchiveWrite) << "not a folder";
}

// The target already holds older content. After Reopen it must hold the new archive, and the
// folder must contain just that one file, so writing leaves no temporary file behind. A target
// inside a folder that does not exist throws EArchiveWrite.
TEST_F(ArchiveWriter, write_replacesTheTargetAndLeavesNoTemporaryFile) {
    testutil::WriteBytes(dir.Path() / "w.dat", "old content");
    core::TArchiveWriter writer;
    writer.AddFile("a.txt", "new");
    Reopen(writer);
    EXPECT_EQ(Extracted("a.txt"), "new");
    int files = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
    EXPECT_THROW(writer.Write(dir.Path() / "missing-folder" / "x.dat"), core::EArchiveWrite);
}

} // namespace
