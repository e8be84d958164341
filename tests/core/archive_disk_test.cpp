/*
 * Exercises how a TCollection finds content. TComprStream reads the open archive first and falls
 * back to files on disk under ProgramFolder, matching names regardless of letter case, slash kind
 * and Windows-1251 encoding. The fixture writes the archive and the loose files in a temp folder,
 * then opens the archive; both.txt exists in both places to show which source wins. Further tests
 * cover errors (missing path, folder, empty path, escaping the program folder, a damaged deflated
 * member), reading from three threads at once, and NativePath and ResolveDiskPath, which turn a
 * Windows-style path into a real disk path.
 */
#include "archive_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using testutil::W;

// Gives the UTF-8 bytes of a path as a std::string, so expectations can be plain literals. Under
// C++20 u8string yields char8_t units, hence the reinterpret_cast.
std::string Utf8Path(const std::filesystem::path &p) {
    const auto u8 = p.u8string();
    return {reinterpret_cast<const char *>(u8.data()), u8.size()};
}

// The program folder is a temp folder holding the collection's archive and some loose files; paths
// are relative to it.
class ContentStream : public ::testing::Test {
protected:
    void SetUp() override {
        core::TArchiveWriter writer;
        writer.AddFile("rr.txt", "archive list");
        writer.AddFile("HtmlStart\\About\\index.htm", "archive page");
        writer.AddFile("both.txt", "from the archive");
        // 5000 equal bytes deflate to far fewer, so this member is stored packed; the damage test
        // asserts PackedSize < UnpackedSize before corrupting it.
        writer.AddFile("Broken.htm", std::string(5000, 'b'));
        writer.Write(dir.Path() / "QM_bin.dat");
        testutil::WriteBytes(dir.Path() / "both.txt", "from the disk");
        testutil::WriteBytes(dir.Path() / "htmlstart" / "About" / "about.jpg", "disk picture");
        // The Cyrillic disk names here are UTF-8, while the requests in the tests are Windows-1251
        // through W.
        testutil::WriteBytes(dir.Path() / "Работы" / "Ёлка" / "Реферат.htm", "disk paper");
        files.ProgramFolder = dir.Path();
        files.Archive.OpenNative(dir.Path() / "QM_bin.dat");
    }
    // Each call builds a new stream over the collection and takes all of its bytes.
    std::string Read(const std::string &path) { return core::TComprStream(files, path).Take(); }

    testutil::TTempDir dir;
    core::TCollection files;
};

TEST_F(ContentStream, archivePaths_readFromTheArchive) {
    EXPECT_EQ(Read("HtmlStart\\About\\index.htm"), "archive page");
    EXPECT_EQ(Read("htmlstart/about/INDEX.HTM"), "archive page");
    EXPECT_EQ(Read("\\rr.txt"), "archive list") << "a leading separator starts at the root";
    // both.txt has different text in the archive and on disk, so the answer shows the archive is
    // asked first.
    EXPECT_EQ(Read("both.txt"), "from the archive") << "the archive comes first";
    core::TComprStream stream(files, "rr.txt", core::fmShareDenyNone);
    EXPECT_EQ(stream.Position(), 0u);
    // 12 is the length of "archive list".
    EXPECT_EQ(stream.Size(), 12u);
}

TEST_F(ContentStream, diskFallback_readsFilesTheArchiveLacks_matchingLetterCase) {
    struct Case {
        const char *name;
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"exact disk name", "htmlstart/About/about.jpg", "disk picture"},
        {"backslashes and other case", "HtmlStart\\ABOUT\\About.JPG", "disk picture"},
        {"cyrillic folders in another case", W("РАБОТЫ\\ёлка\\реферат.HTM"), "disk paper"},
        {"cyrillic exact", W("Работы\\Ёлка\\Реферат.htm"), "disk paper"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.path), c.expected);
        // ArchiveFileExists must agree with the reader for files that only the disk holds.
        EXPECT_TRUE(core::ArchiveFileExists(files, c.path));
    }
}

TEST_F(ContentStream, pathNowhere_raisesFileOpenErrorNamingIt) {
    const std::string path = W("Нет\\файла.htm");
    try {
        core::TComprStream stream(files, path);
        ADD_FAILURE() << "no EFOpenError";
    } catch (const core::EFOpenError &e) {
        // The error text must contain the requested path exactly as given.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    EXPECT_THROW(core::TComprStream(files, "HtmlStart"), core::EFOpenError) << "a disk folder is no file";
    EXPECT_THROW(core::TComprStream(files, ""), core::EFOpenError);
    // The path steps up out of the program folder and back into it by name; although it lands on a
    // real file, it is refused.
    EXPECT_THROW(core::TComprStream(files, "..\\" + dir.Path().filename().string() + "\\both.txt"), core::EFOpenError)
        << "nothing above the program folder";
}

TEST_F(ContentStream, damagedMember_raisesLoadError) {
    // Break the deflated member in place: its bytes are the last in the data area.
    const auto file = dir.Path() / "QM_bin.dat";
    std::string bytes = testutil::ReadBytes(file);
    // The member's byte position in the file is the data area start plus its Offset; both are
    // taken while the archive is still open.
    const core::TArchiveEntry broken = files.Archive.Entries()[static_cast<size_t>(files.ArchiveEntry("Broken.htm"))];
    const int64_t dataStart = files.Archive.DataStart();
    files.Archive.Close();
    // Only a packed member makes the overwrite below a decompression failure rather than plain
    // wrong bytes.
    ASSERT_LT(broken.PackedSize, broken.UnpackedSize);
    const auto at = static_cast<size_t>(dataStart + broken.Offset);
    // Every packed byte from index 2 on is replaced with one filler value; the first two bytes are
    // kept.
    for (size_t i = 2; i < static_cast<size_t>(broken.PackedSize); ++i)
        bytes[at + i] = '\x5A';
    testutil::WriteBytes(file, bytes);
    files.Archive.OpenNative(file);
    EXPECT_THROW(Read("Broken.htm"), core::ELoadError);
}

TEST_F(ContentStream, archiveFileExists_asksTheDiskFirstThenTheArchive) {
    EXPECT_TRUE(core::ArchiveFileExists(files, "HtmlStart\\About\\index.htm"));
    EXPECT_TRUE(core::ArchiveFileExists(files, "rr.txt"));
    // QM_bin.dat is no archive member, but it exists in the program folder on disk, so the answer
    // is true.
    EXPECT_TRUE(core::ArchiveFileExists(files, "QM_bin.dat")) << "the disk holds it";
    EXPECT_FALSE(core::ArchiveFileExists(files, "HtmlStart\\About")) << "a folder";
    EXPECT_FALSE(core::ArchiveFileExists(files, "none.htm"));
    EXPECT_FALSE(core::ArchiveFileExists(files, ""));
}

TEST_F(ContentStream, noArchiveOpen_readsTheDiskOnly) {
    // With the archive closed only disk files remain: both.txt now reads its disk text and the
    // archive-only rr.txt is not found.
    files.Archive.Close();
    EXPECT_EQ(Read("both.txt"), "from the disk");
    EXPECT_THROW(Read("rr.txt"), core::EFOpenError);
    EXPECT_FALSE(core::ArchiveFileExists(files, "rr.txt"));
}

TEST_F(ContentStream, extractionFromTwoThreads_givesEachItsOwnBytes) {
    // The search computes hints off the GUI thread while the reader reads pages.
    std::atomic<int> wrong{0};
    // Each reader reads its path 400 times and counts every read whose bytes differ, so bytes
    // crossing from another thread's extraction would show up as a non-zero count.
    const auto reader = [&](const char *path, const std::string &expected) {
        for (int i = 0; i < 400; ++i)
            if (Read(path) != expected)
                ++wrong;
    };
    std::thread a(reader, "Broken.htm", std::string(5000, 'b'));
    std::thread b(reader, "HtmlStart\\About\\index.htm", "archive page");
    // The main thread is the third reader and runs while a and b run.
    reader("both.txt", "from the archive");
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(DiskPath, nativePath_convertsSeparatorsAndCodePage) {
    // Backslashes become '/' and the Windows-1251 text is converted, so the result compares equal
    // as UTF-8: "/data/Папка\\файл №1.txt" gives "/data/Папка/файл №1.txt".
    EXPECT_EQ(Utf8Path(core::NativePath(W("/data/Папка\\файл №1.txt"))), "/data/Папка/файл №1.txt");
    EXPECT_EQ(Utf8Path(core::NativePath("rel\\a.htm")), "rel/a.htm");
}

TEST(DiskPath, resolve_prefersTheExactNameThenTheFirstInByteOrder) {
    testutil::TTempDir dir;
    testutil::WriteBytes(dir.Path() / "Same.txt", "1");
    testutil::WriteBytes(dir.Path() / "SAME.TXT", "2");
    testutil::WriteBytes(dir.Path() / "same.TXT", "3");
    testutil::WriteBytes(dir.Path() / "file", "f");
    const std::string folder = dir.Folder();
    // An exact name on disk wins over the other case variants.
    EXPECT_EQ(core::ResolveDiskPath(folder + "same.TXT"), dir.Path() / "same.TXT");
    // No file is named exactly "same.txt", so the first case-insensitive match in byte order is
    // taken: "SAME.TXT" sorts before "Same.txt" and "same.TXT" because 'A' (0x41) is below 'a'
    // (0x61).
    EXPECT_EQ(core::ResolveDiskPath(folder + "same.txt"), dir.Path() / "SAME.TXT");
    // "FILE" resolves to the file "file", which cannot contain "x".
    EXPECT_EQ(core::ResolveDiskPath(folder + "FILE\\x"), std::nullopt) << "a file used as a folder";
    // The path leaves the folder and re-enters it by name. The result keeps the ".." step and the
    // name found on disk, "file".
    EXPECT_EQ(core::ResolveDiskPath(folder + "..\\" + dir.Path().filename().string() + "\\FILE"),
              dir.Path() / ".." / dir.Path().filename() / "file")
        << "\"..\" is walked as the system walks it";
    EXPECT_EQ(core::ResolveDiskPath(folder), std::nullopt) << "names a folder";
    // A trailing backslash names no file.
    EXPECT_EQ(core::ResolveDiskPath(folder + "file\\"), std::nullopt);
}

} // namespace
