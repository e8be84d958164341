/*
 * Tests path lookup in a TArchive. FoldArchivePath sets the form names are compared in: '/'
 * becomes '\', and Latin a–z and bytes from 0xE0 up are moved down by 0x20 to upper case, with
 * everything else kept. FindFile folds the request, drops the base prefix if present and a leading
 * separator, and walks folder by folder; FindFolderEntry matches an already folded name inside one
 * folder and demands the entry kind. Hand-built directories with duplicate, unsorted names check
 * that the first equal name in table order decides, compared against a linear reference scan. A
 * 20,000-entry folder checks large lookups.
 */
#include "archive_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>

namespace {

using testutil::W;

TEST(FoldArchivePath, foldsSlashesLatinAndCyrillicLowerCase_only) {
    struct Case {
        const char *name;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"slash becomes backslash", "a/b\\c", "A\\B\\C"},
        {"latin letters", "Struct.txt", "STRUCT.TXT"},
        {"cyrillic a..ya lowered by 0x20", W("абвгдеэюя"), W("АБВГДЕЭЮЯ")},
        {"yo keeps its case", W("ёЁ"), W("ёЁ")},
        {"digits, punctuation and upper case untouched", "09_-.~!", "09_-.~!"},
        {"0xDF (Я) and 0x98 untouched", "\xDF\x98", "\xDF\x98"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string buffer = c.input;
        // The in-place form and the copying form must give the same result.
        core::FoldArchivePath(buffer.data(), buffer.size());
        EXPECT_EQ(buffer, c.expected);
        EXPECT_EQ(core::FoldedArchivePath(c.input), c.expected);
    }
    // Every byte at once: only the three rules apply.
    for (int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        core::FoldArchivePath(&c, 1);
        // The expected byte follows the three rules: '/' gives '\', and a–z or any byte from 0xE0
        // up is reduced by 0x20. For example 'q' (0x71) gives 'Q' (0x51), while '~' (0x7E) stays.
        const int expected = b == '/' ? '\\' : (b >= 'a' && b <= 'z') || b >= 0xE0 ? b - 0x20 : b;
        EXPECT_EQ(static_cast<unsigned char>(c), expected) << "byte " << b;
    }
}

class ArchiveLookup : public ::testing::Test {
protected:
    void SetUp() override {
        core::TArchiveWriter writer;
        writer.AddFile("rr.txt", "list");
        writer.AddFile("Struct.txt", "layout");
        writer.AddFile("HtmlStart\\About\\index.htm", "<html>");
        writer.AddFile(W("Папка\\Документ.htm"), "doc");
        writer.AddFile(W("ёлка.txt"), "tree");
        writer.AddFile("empty.txt", "");
        // An empty folder, so the "Empty" case checks that a folder name does not resolve as a
        // file.
        writer.AddFolder("Empty");
        writer.Write(dir.Path() / "a.dat");
        archive.OpenNative(dir.Path() / "a.dat");
    }

    // The folded last component of the entry found, or "-1".
    std::string Found(const std::string &path) const {
        // FindFile gives an entry index, or a negative value when nothing matches; base is the
        // prefix the test sets.
        const int e = archive.FindFile(path, base);
        if (e < 0)
            return "-1";
        const char *stored = archive.Entries()[static_cast<size_t>(e)].Name;
        // strnlen stops at kArchiveNameSize because a stored name may fill its whole field with no
        // terminating zero.
        return {stored, strnlen(stored, core::kArchiveNameSize)};
    }

    testutil::TTempDir dir;
    core::TArchive archive;
    std::string base; // the program folder that callers put before their paths
};

TEST_F(ArchiveLookup, pathsResolveOrNot_asTheFoldedLookupSays) {
    struct Case {
        const char *name;
        std::string path;
        std::string expected; // folded name of the entry found, or "-1"
    };
    // Expected names are the stored, folded ones. "ёлка.txt" is stored as "ёЛКА.TXT" because yo is
    // left as it is, so a request with an upper-case Yo folds to a different name and misses.
    const Case cases[] = {
        {"bare name resolves in the root", "rr.txt", "RR.TXT"},
        {"any letter case", "Rr.TxT", "RR.TXT"},
        {"leading backslash starts at the root", "\\rr.txt", "RR.TXT"},
        {"leading slash too", "/rr.txt", "RR.TXT"},
        {"backslashes", "HtmlStart\\About\\index.htm", "INDEX.HTM"},
        {"forward slashes resolve alike", "HtmlStart/About/index.htm", "INDEX.HTM"},
        {"mixed separators and case", "htmlstart/ABOUT\\Index.Htm", "INDEX.HTM"},
        {"cyrillic folder and file, any case", W("папка\\ДОКУМЕНТ.htm"), W("ДОКУМЕНТ.HTM")},
        {"zero-length member is found", "EMPTY.TXT", "EMPTY.TXT"},
        {"lower-case yo as stored", W("ёлка.TXT"), W("ёЛКА.TXT")},
        {"upper-case Yo does not fold to yo", W("Ёлка.txt"), "-1"},
        {"a path naming a folder", "HtmlStart\\About", "-1"},
        {"an empty folder", "Empty", "-1"},
        {"two backslashes in a row", "HtmlStart\\\\About\\index.htm", "-1"},
        {"ending in a backslash", "HtmlStart\\About\\", "-1"},
        {"empty path", "", "-1"},
        {"only a backslash", "\\", "-1"},
        {"missing name", "nothere.txt", "-1"},
        {"a file used as a folder", "rr.txt\\x", "-1"},
        {"missing folder", "Nope\\index.htm", "-1"},
        {"component over 100 characters", std::string(101, 'X') + "\\rr.txt", "-1"},
        {"last component over 100 characters", std::string(101, 'X'), "-1"},
        {"name longer than any stored one", std::string(65, 'R'), "-1"},
        {"embedded zero byte", std::string("rr.txt\0x", 8), "-1"},
        {"path over 1023 characters", std::string(5000, '\\'), "-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Found gives the entry's last component, so a hit in the wrong folder with the same file
        // name would go unnoticed here.
        EXPECT_EQ(Found(c.path), c.expected);
    }
}

TEST_F(ArchiveLookup, basePrefix_isRemovedAfterFolding) {
    base = "C:\\Prog\\";
    // The base is folded too, so "C:\\Prog\\" matches "c:\\prog\\" as well as "C:/PROG/".
    EXPECT_EQ(Found("c:\\prog\\Struct.TXT"), "STRUCT.TXT");
    EXPECT_EQ(Found("C:/PROG/HtmlStart/About/index.htm"), "INDEX.HTM");
    // A path without the prefix is still taken from the root.
    EXPECT_EQ(Found("rr.txt"), "RR.TXT") << "a path without the prefix still resolves from the root";
    EXPECT_EQ(Found("C:\\Prog\\"), "-1") << "the prefix alone";
    EXPECT_EQ(Found("C:\\Prog"), "-1");
    EXPECT_EQ(Found("C:\\Other\\rr.txt"), "-1");

    base = "/home/u/qm/";
    EXPECT_EQ(Found("/home/u/qm/HtmlStart\\About\\index.htm"), "INDEX.HTM");
    EXPECT_EQ(Found("/HOME/U/QM/rr.txt"), "RR.TXT");
}

TEST_F(ArchiveLookup, pathLengthLimit_is1023CharactersAfterWhichNothingIsFound) {
    const std::string name = "rr.txt";
    // 1017 'B's plus "rr.txt" (6) is exactly 1023 characters and resolves. One more 'B' makes
    // 1024, and nothing is found. The request uses lower-case 'b', which folds to match the base.
    base = std::string(1023 - name.size(), 'B');
    EXPECT_EQ(Found(std::string(1023 - name.size(), 'b') + name), "RR.TXT");
    base = std::string(1024 - name.size(), 'B');
    EXPECT_EQ(Found(std::string(1024 - name.size(), 'b') + name), "-1");
}

TEST_F(ArchiveLookup, findFolderEntry_checksTheKindAndTheFolderIndex) {
    const int root = archive.RootFolder();
    // The name must already be folded: "htmlstart" finds nothing. A negative or out-of-range
    // folder index gives -1.
    EXPECT_GE(archive.FindFolderEntry("HTMLSTART", root, core::kArchiveFolder), 0);
    EXPECT_EQ(archive.FindFolderEntry("HTMLSTART", root, core::kArchiveFile), -1);
    EXPECT_EQ(archive.FindFolderEntry("htmlstart", root, core::kArchiveFolder), -1) << "names are compared as given";
    EXPECT_EQ(archive.FindFolderEntry("RR.TXT", -1, core::kArchiveFile), -1);
    EXPECT_EQ(archive.FindFolderEntry("RR.TXT", 1000, core::kArchiveFile), -1);
}

TEST(ArchiveLookupClosed, lookupsOnAClosedArchive_findNothing) {
    core::TArchive archive;
    EXPECT_FALSE(archive.IsOpen());
    // On a closed archive every lookup gives -1, and Extract returns -1 instead of throwing.
    EXPECT_EQ(archive.FindFile("rr.txt"), -1);
    EXPECT_EQ(archive.FindFolderEntry("RR.TXT", 0, core::kArchiveFile), -1);
    core::TMemoryStream stream;
    EXPECT_EQ(archive.Extract(0, stream), -1);
}

// A directory that a builder may write: equal names in one folder, out of order.
class ArchiveFirstEqualName : public ::testing::Test {
protected:
    void Open(const testutil::TRawDirectory &raw) {
        // The file has an empty data area and a deflated directory, as the false flag gives; both
        // header sizes are left empty.
        testutil::WriteBytes(dir.Path() / "raw.dat", testutil::TRawArchive{raw.Encode(), "", false, {}, {}}.Bytes());
        archive.OpenNative(dir.Path() / "raw.dat");
    }
    testutil::TTempDir dir;
    core::TArchive archive;
    std::string base; // the program folder that callers put before their paths
};

TEST_F(ArchiveFirstEqualName, folderEntryHidesALaterFileOfTheSameName) {
    testutil::TRawDirectory raw;
    // Folders are {first entry, count}: folder 0 spans entries 0..4 and folder 1 only entry 5. For
    // a folder entry the second field is the folder index, so the first "A" leads to folder 1.
    raw.folders = {{0, 5}, {5, 1}};
    raw.entries = {{"Z", 0, 0, 0, core::kArchiveFile},   {"A", 1, 0, 0, core::kArchiveFolder},
                   {"A", 0, 0, 0, core::kArchiveFile},   {"B", 0, 0, 0, core::kArchiveFile},
                   {"B", 0, 0, 0, core::kArchiveFolder}, {"X", 0, 0, 0, core::kArchiveFile}};
    Open(raw);
    // Lookup stops at the first equal name. The first "A" is a folder, so asking for a file "A"
    // fails although entry 2 is one, while "A\\X" passes through the folder to entry 5.
    EXPECT_EQ(archive.FindFile("A"), -1) << "the first \"A\" is a folder";
    EXPECT_EQ(archive.FindFile("A\\X"), 5);
    EXPECT_EQ(archive.FindFile("B"), 3) << "the first \"B\" is the file";
    // The first "B" is a file, so it cannot serve as a folder and the later folder "B" is never
    // reached.
    EXPECT_EQ(archive.FindFile("B\\X"), -1) << "the folder \"B\" is hidden by the file";
    EXPECT_EQ(archive.FindFile("Z"), 0);
}

// Reference: the folder scan in table order.
int ScanFolder(const core::TArchive &archive, const std::string &name, int folder, int kind) {
    const auto &f = archive.Folders()[static_cast<size_t>(folder)];
    for (int i = f.FirstEntry; i < f.FirstEntry + f.EntryCount; ++i) {
        const auto &e = archive.Entries()[static_cast<size_t>(i)];
        if (std::string_view(e.Name, strnlen(e.Name, core::kArchiveNameSize)) == name)
            return e.Kind == kind ? i : -1;
    }
    return -1;
}

TEST_F(ArchiveFirstEqualName, manyDuplicatesUnsorted_matchTheTableOrderScanInEveryFolder) {
    // Ten folders over one range of 10,000 entries: more than the lookup index takes, so the last
    // folders are scanned directly and both ways must agree.
    std::mt19937 rng(7);
    testutil::TRawDirectory raw;
    const int entries = 10000;
    for (int f = 0; f < 10; ++f)
        raw.folders.push_back({0, entries});
    std::vector<std::string> pool;
    for (int i = 0; i < 1500; ++i)
        pool.push_back("N" + std::to_string(i * 7919 % 100000));
    for (int i = 0; i < entries; ++i) {
        const int kind = rng() % 2 ? core::kArchiveFile : core::kArchiveFolder;
        raw.entries.push_back(
            {pool[rng() % pool.size()], kind == core::kArchiveFolder ? int32_t(rng() % 10) : 0, 0, 0, kind});
    }
    raw.entries.push_back({std::string(64, 'L'), 0, 0, 0, core::kArchiveFile}); // no terminator
    // Only folder 9 reaches the unterminated name at index 10000.
    raw.folders[9].second = entries + 1;
    Open(raw);
    pool.push_back("MISSING");
    pool.push_back(std::string(64, 'L'));
    // Every pool name, plus one missing and the unterminated one, is checked in both kinds in
    // folders 0, 5 and 9.
    for (int folder : {0, 5, 9})
        for (const auto &name : pool)
            for (int kind : {core::kArchiveFile, core::kArchiveFolder}) {
                SCOPED_TRACE(name + " in folder " + std::to_string(folder));
                ASSERT_EQ(archive.FindFolderEntry(name, folder, kind), ScanFolder(archive, name, folder, kind));
            }
    EXPECT_EQ(archive.FindFolderEntry(std::string(64, 'L'), 9, core::kArchiveFile), entries);
}

TEST(ArchiveLargeFolder, lookupInTwentyThousandEntries_findsFirstLastAndMisses) {
    testutil::TTempDir dir;
    core::TArchiveWriter writer;
    char name[32];
    for (int i = 0; i < 20000; ++i) {
        // The names are Big\f00000.htm up to Big\f19999.htm. With the folder Big as entry 0,
        // f00000 is entry 1 and f19999 entry 20000.
        std::snprintf(name, sizeof name, "Big\\f%05d.htm", i);
        writer.AddFile(name, "");
    }
    writer.Write(dir.Path() / "big.dat");
    core::TArchive archive;
    archive.OpenNative(dir.Path() / "big.dat");
    EXPECT_EQ(archive.FindFile("big\\F00000.HTM"), 1) << "entry 0 is the folder Big";
    EXPECT_EQ(archive.FindFile("big\\f19999.htm"), 20000);
    EXPECT_EQ(archive.FindFile("big\\f20000.htm"), -1);
    // "f1999.htm" matches no stored name exactly, though each such name begins with "f1999".
    EXPECT_EQ(archive.FindFile("big\\f1999.htm"), -1);
}

} // namespace
