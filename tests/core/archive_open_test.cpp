/*
 * Tests opening and extracting from TArchive using hand-built files. TGood assembles a small valid
 * archive and TRawArchive encodes it; each case edits the directory, the header sizes or the bytes
 * to make a variant. Opening must accept well-formed variants. Any damaged header or directory
 * must throw ELoadError with a fixed text followed by the file path, and leave nothing open,
 * including an archive opened before. Damage inside a member only shows on Extract, which throws,
 * leaves the stream empty and keeps the archive open. Extract also replaces and rewinds a used
 * stream, returns -1 for non-file entries, and with a callback works in steps and stops when told.
 */
#include "archive_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using testutil::TRawArchive;
using testutil::TRawDirectory;
using testutil::TRawEntry;
using testutil::W;

const std::string kStored = "stored member";
// 3000 equal bytes deflate to far fewer, so B.TXT's packed and unpacked sizes differ.
const std::string kText(3000, 'q');

// Root (folder 0): A.TXT stored, B.TXT deflated, SUB (folder 1) holding C.TXT, an empty member.
struct TGood {
    TRawDirectory dir;
    std::string data;
    TGood() {
        const std::string packed = testutil::Deflate(kText);
        // The data area is the stored text followed by the deflated one. Offsets count from its
        // start: A.TXT at 0 and B.TXT at 13, the length of "stored member".
        data = kStored + packed;
        // Root folder 0 holds entries 0..2; folder 1, the one SUB points at, holds entries 3..4.
        dir.folders = {{0, 3}, {3, 2}};
        // C.TXT takes the first six data bytes, which read "stored". EMPTY sits at the end of the
        // data with length zero.
        dir.entries = {
            {"A.TXT", 0, int32_t(kStored.size()), int32_t(kStored.size()), core::kArchiveFile},
            {"B.TXT", int32_t(kStored.size()), int32_t(packed.size()), int32_t(kText.size()), core::kArchiveFile},
            {"SUB", 1, 0, 0, core::kArchiveFolder},
            {"C.TXT", 0, 6, 6, core::kArchiveFile},
            {"EMPTY", int32_t(data.size()), 0, 0, core::kArchiveFile},
        };
    }
    std::string Bytes() const { return TRawArchive{dir.Encode(), data, false, {}, {}}.Bytes(); }
};

std::string Extracted(const core::TArchive &archive, const std::string &path) {
    core::TMemoryStream stream;
    const int entry = archive.FindFile(path);
    // Any failure gives "<missing>", so a mismatch shows in the comparison.
    if (entry < 0 || archive.Extract(entry, stream) != 0)
        return "<missing>";
    EXPECT_EQ(stream.Position(), 0u);
    return stream.Take();
}

class ArchiveOpen : public ::testing::Test {
protected:
    std::filesystem::path Put(const std::string &bytes, const std::string &name = "a.dat") {
        const auto file = dir.Path() / name;
        testutil::WriteBytes(file, bytes);
        return file;
    }
    // The exact text every load error of these tests must carry.
    std::string DamagedMessage(const std::filesystem::path &file) const { return W("Файл испорчен: ") + file.string(); }
    testutil::TTempDir dir;
    core::TArchive archive;
};

TEST_F(ArchiveOpen, wellFormedVariants_openAndExtract) {
    struct Case {
        const char *name;
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        {"deflated directory", [] { return TGood().Bytes(); }},
        {"stored directory (unpacked size equals packed size)",
         [] {
             TGood g;
             // The true flag stores the directory without deflating it.
             return TRawArchive{g.dir.Encode(), g.data, true, {}, {}}.Bytes();
         }},
        {"root folder recorded last",
         [] {
             TGood g;
             // The root is now folder 1, so SUB's entry must point at folder 0, which now holds
             // entries 3..4.
             g.dir.folders = {{3, 2}, {0, 3}};
             g.dir.root = 1;
             g.dir.entries[2].offset = 0;
             return g.Bytes();
         }},
        {"directory longer than its records",
         [] {
             TGood g;
             // 40 filler bytes after the records must be ignored.
             return TRawArchive{g.dir.Encode() + std::string(40, '\x7f'), g.data, false, {}, {}}.Bytes();
         }},
        {"entry of an unknown kind with wild fields",
         [] {
             TGood g;
             // An entry of unknown kind 7 with a negative offset and sizes that fit no file;
             // folder 1 grows to 3 entries to include it, and opening must not refuse it.
             g.dir.entries.push_back({"ODD", -5, -1, 1 << 30, 7});
             g.dir.folders[1].second = 3;
             return g.Bytes();
         }},
        {"bytes after the data area", [] { return TGood().Bytes() + "trailing"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Put(c.bytes());
        ASSERT_NO_THROW(archive.OpenNative(file));
        EXPECT_EQ(Extracted(archive, "a.txt"), kStored);
        EXPECT_EQ(Extracted(archive, "b.txt"), kText);
        EXPECT_EQ(Extracted(archive, "sub\\c.txt"), "stored");
        EXPECT_EQ(Extracted(archive, "sub\\empty"), "");
    }
}

TEST_F(ArchiveOpen, damagedHeaderOrDirectory_raisesLoadErrorAndLeavesNothingOpen) {
    struct Case {
        const char *name;
        std::function<std::string()> bytes;
    };
    const auto withDir = [](std::function<void(TRawDirectory &)> edit) {
        return [edit] {
            TGood g;
            edit(g.dir);
            return g.Bytes();
        };
    };
    const auto withHeader = [](std::optional<int64_t> unpacked, std::optional<int64_t> packed) {
        return [unpacked, packed] {
            TGood g;
            return TRawArchive{g.dir.Encode(), g.data, false, unpacked, packed}.Bytes();
        };
    };
    const Case cases[] = {
        {"empty file", [] { return std::string(); }},
        {"half a header", [] { return std::string(4, '\0'); }},
        {"directory does not inflate",
         [] {
             // 200 filler bytes that do not inflate, said to unpack to 400.
             return TRawArchive{std::string(200, '\x55'), "", true, int64_t(400), {}}.Bytes();
         }},
        {"directory inflates to fewer bytes than stated",
         [] {
             TGood g;
             // The stated directory size is 10 bytes more than the encoded directory; the case
             // below is 10 fewer.
             return TRawArchive{g.dir.Encode(), g.data, false, int64_t(g.dir.Encode().size() + 10), {}}.Bytes();
         }},
        {"directory inflates to more bytes than stated",
         [] {
             TGood g;
             return TRawArchive{g.dir.Encode(), g.data, false, int64_t(g.dir.Encode().size() - 10), {}}.Bytes();
         }},
        {"packed size beyond the file", withHeader({}, int64_t(1) << 20)},
        {"packed size negative", withHeader({}, -8)},
        {"unpacked size negative", withHeader(-100, {})},
        {"huge unpacked size, tiny packed size", withHeader(0x7FFFFFF0, {})},
        {"directory shorter than its own header",
         [] {
             return TRawArchive{std::string(8, '\0'), "", true, {}, {}}.Bytes();
         }},
        {"file cut inside the directory", [] { return TGood().Bytes().substr(0, 30); }},
        {"folder count negative", withDir([](TRawDirectory &d) { d.folderCount = -1; })},
        {"entry count negative", withDir([](TRawDirectory &d) { d.entryCount = -1; })},
        {"entry count beyond the directory", withDir([](TRawDirectory &d) { d.entryCount = 6; })},
        {"folder count beyond the directory", withDir([](TRawDirectory &d) { d.folderCount = 0x7FFFFFFF; })},
        {"no folder at all", withDir([](TRawDirectory &d) {
             d.folders.clear();
             d.entries.clear();
         })},
        {"root index equals the folder count", withDir([](TRawDirectory &d) { d.root = 2; })},
        {"root index negative", withDir([](TRawDirectory &d) { d.root = -1; })},
        {"folder's first entry negative", withDir([](TRawDirectory &d) { d.folders[1].first = -1; })},
        {"folder's entry count negative", withDir([](TRawDirectory &d) { d.folders[1].second = -2; })},
        {"folder's entries run past the table", withDir([](TRawDirectory &d) { d.folders[1].second = 3; })},
        {"folder entry points past the folder table", withDir([](TRawDirectory &d) { d.entries[2].offset = 2; })},
        {"folder entry index negative", withDir([](TRawDirectory &d) { d.entries[2].offset = -1; })},
        {"member offset negative", withDir([](TRawDirectory &d) { d.entries[0].offset = -1; })},
        {"member packed size negative", withDir([](TRawDirectory &d) { d.entries[0].packed = -1; })},
        {"member unpacked size negative", withDir([](TRawDirectory &d) { d.entries[1].unpacked = -1; })},
        {"member past the end of the file", withDir([](TRawDirectory &d) { d.entries[1].packed += 1; })},
        {"member offset far past the file", withDir([](TRawDirectory &d) { d.entries[3].offset = 0x7FFFFFF0; })},
        {"data area truncated",
         [] {
             const std::string b = TGood().Bytes();
             return b.substr(0, b.size() - 5);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A good archive is opened first, so the test can see that a failed open closes it too.
        archive.OpenNative(Put(TGood().Bytes(), "good.dat"));
        ASSERT_TRUE(archive.IsOpen());
        const auto file = Put(c.bytes());
        try {
            archive.OpenNative(file);
            ADD_FAILURE() << "no ELoadError";
        } catch (const core::ELoadError &e) {
            EXPECT_EQ(std::string(e.what()), DamagedMessage(file));
        }
        EXPECT_FALSE(archive.IsOpen()) << "the previous archive is gone as well";
        EXPECT_EQ(archive.FindFile("a.txt"), -1);
    }
}

TEST_F(ArchiveOpen, missingFile_raisesFileOpenError) {
    EXPECT_THROW(archive.OpenNative(dir.Path() / "none.dat"), core::EFOpenError);
    EXPECT_THROW(archive.Open(dir.Folder() + "none.dat"), core::EFOpenError);
    // The path names a folder.
    EXPECT_THROW(archive.OpenNative(dir.Path()), core::EFOpenError) << "a folder is no archive";
    EXPECT_FALSE(archive.IsOpen());
}

TEST_F(ArchiveOpen, programPathInWindows1251_opensTheUtf8DiskName) {
    Put(TGood().Bytes(), "Архив_bin.dat");
    // Open takes a Windows-1251 path while the disk name is UTF-8; Path() returns the string as
    // given.
    archive.Open(dir.Folder() + W("Архив_bin.dat"));
    EXPECT_TRUE(archive.IsOpen());
    EXPECT_EQ(archive.Path(), dir.Folder() + W("Архив_bin.dat"));
    EXPECT_EQ(Extracted(archive, "A.TXT"), kStored);
}

TEST_F(ArchiveOpen, openingAgain_replacesTheWholeState) {
    core::TArchiveWriter first;
    first.AddFile("one.txt", "1");
    first.Write(dir.Path() / "one.dat");
    archive.OpenNative(dir.Path() / "one.dat");
    // A second open without Close must drop everything of the first archive.
    archive.OpenNative(Put(TGood().Bytes()));
    EXPECT_EQ(archive.FindFile("one.txt"), -1);
    EXPECT_EQ(Extracted(archive, "a.txt"), kStored);
}

TEST_F(ArchiveOpen, extractNonFileEntries_returnsMinusOne) {
    TGood g;
    g.dir.entries.push_back({"ODD", 0, 0, 0, 3});
    g.dir.folders[1].second = 3;
    archive.OpenNative(Put(g.Bytes()));
    core::TMemoryStream stream;
    // Entry 2 is SUB, entry 5 the kind-3 entry; -1 and 6 lie outside the six entries.
    EXPECT_EQ(archive.Extract(2, stream), -1) << "a folder";
    EXPECT_EQ(archive.Extract(5, stream), -1) << "kind 3";
    EXPECT_EQ(archive.Extract(-1, stream), -1);
    EXPECT_EQ(archive.Extract(6, stream), -1);
}

TEST_F(ArchiveOpen, extractIntoAUsedStream_replacesItsContentAndRewinds) {
    archive.OpenNative(Put(TGood().Bytes()));
    core::TMemoryStream stream;
    const std::string old(10000, 'o');
    // 10,000 old bytes, far longer than the new content, so any leftover would show.
    stream.Write(old.data(), old.size());
    ASSERT_EQ(archive.Extract(archive.FindFile("a.txt"), stream), 0);
    EXPECT_EQ(stream.Bytes(), kStored);
    EXPECT_EQ(stream.Position(), 0u);
    ASSERT_EQ(archive.Extract(archive.FindFile("sub\\empty"), stream), 0);
    EXPECT_EQ(stream.Size(), 0u);
}

TEST_F(ArchiveOpen, deflatedMemberLargerThanItsBytes_stillInflates) {
    const std::string packed = testutil::Deflate("x");
    TRawDirectory d;
    d.folders = {{0, 1}};
    // The deflated form of one byte is longer than the byte itself; the member must still inflate
    // to "x".
    d.entries = {{"X", 0, int32_t(packed.size()), 1, core::kArchiveFile}};
    archive.OpenNative(Put(TRawArchive{d.Encode(), packed, false, {}, {}}.Bytes()));
    EXPECT_EQ(Extracted(archive, "x"), "x");
}

TEST_F(ArchiveOpen, streamEndingCleanlyBeforeTheStatedSize_givesTheBytesProduced) {
    // Other builders may overstate sizes; a stream that ends cleanly is not damage.
    for (const int extra : {1, 1000}) {
        SCOPED_TRACE(extra);
        TGood g;
        // The stated unpacked size is raised by 1 or 1000 while the stream ends after the real
        // 3000 bytes.
        g.dir.entries[1].unpacked += extra;
        archive.OpenNative(Put(g.Bytes()));
        EXPECT_EQ(Extracted(archive, "b.txt"), kText);
    }
    // Cut inside the stream: no clean end, so still damage.
    TGood g;
    // Six bytes are cut from the end of the deflated stream, so it lacks its end and extraction
    // must fail.
    g.dir.entries[1].packed -= 6;
    g.dir.entries[1].unpacked += 1;
    archive.OpenNative(Put(g.Bytes()));
    core::TMemoryStream stream;
    EXPECT_THROW(archive.Extract(archive.FindFile("b.txt"), stream), core::ELoadError);
}

TEST_F(ArchiveOpen, damagedMember_raisesLoadErrorOnExtractionOnly) {
    struct Case {
        const char *name;
        std::function<void(TGood &)> edit;
    };
    const Case cases[] = {
        {"data does not inflate",
         [](TGood &g) { g.data.replace(g.dir.entries[1].offset + 2, 20, std::string(20, '\x33')); }},
        {"inflates to more bytes than stated", [](TGood &g) { g.dir.entries[1].unpacked -= 1; }},
        {"huge unpacked size behind a few bytes", [](TGood &g) { g.dir.entries[1].unpacked = 0x7FFFFFFF; }},
        {"packed size cut short", [](TGood &g) { g.dir.entries[1].packed -= 4; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TGood g;
        c.edit(g);
        const auto file = Put(g.Bytes());
        archive.OpenNative(file);
        EXPECT_EQ(Extracted(archive, "a.txt"), kStored) << "other members stay readable";
        core::TMemoryStream stream;
        try {
            archive.Extract(archive.FindFile("b.txt"), stream);
            ADD_FAILURE() << "no ELoadError";
        } catch (const core::ELoadError &e) {
            EXPECT_EQ(std::string(e.what()), DamagedMessage(file));
        }
        // After a failure the stream holds nothing.
        EXPECT_EQ(stream.Size(), 0u);
        EXPECT_TRUE(archive.IsOpen()) << "the archive stays usable";
    }
}

TEST_F(ArchiveOpen, fileTruncatedWhileOpen_raisesLoadErrorOnExtraction) {
    const std::string bytes = TGood().Bytes();
    const auto file = Put(bytes);
    archive.OpenNative(file);
    // The file is cut to header and directory, removing the whole data area; the empty member
    // still extracts because nothing is read.
    std::filesystem::resize_file(file, bytes.size() - TGood().data.size());
    core::TMemoryStream stream;
    EXPECT_THROW(archive.Extract(archive.FindFile("a.txt"), stream), core::ELoadError) << "stored";
    EXPECT_THROW(archive.Extract(archive.FindFile("b.txt"), stream), core::ELoadError) << "deflated";
    EXPECT_EQ(archive.Extract(archive.FindFile("sub\\empty"), stream), 0) << "nothing to read";
}

} // namespace

TEST_F(ArchiveOpen, extractInSteps_asksBetweenStepsAndStopsWhenTold) {
    std::string big;
    // Builds at least 10 MB (10 << 20 bytes) of text lines, enough for several steps.
    for (uint64_t i = 0; big.size() < (10u << 20); ++i)
        big += "line " + std::to_string(i * 7919 % 100003) + "\r\n";
    core::TArchiveWriter writer;
    writer.AddFile("big.txt", big);
    const auto file = Put("", "steps.dat");
    writer.Write(file);
    archive.OpenNative(file);
    const int entry = archive.FindFile("big.txt");

    core::TMemoryStream stream;
    int asked = 0;
    // A callback that always answers true lets extraction finish; asked counts how often it was
    // called.
    ASSERT_EQ(archive.Extract(entry, stream, [&] { return ++asked > 0; }), 0);
    EXPECT_EQ(stream.Bytes(), big);
    EXPECT_GE(asked, 2) << "10 MB in steps of a few megabytes: asked between them";

    asked = 0;
    // The callback answers true the first time and false the second, so extraction stops after the
    // second question with kExtractStopped and leaves the stream empty.
    EXPECT_EQ(archive.Extract(entry, stream, [&] { return ++asked < 2; }), core::TArchive::kExtractStopped);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(stream.Size(), 0u);
}
