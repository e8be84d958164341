// Every file core writes goes through one writer: the new file replaces the old one whole, keeps its
// permissions, and a failed write leaves the old file and says why in Russian. Whole-file reads are
// bounded and never wait on a pipe. Core's exceptions carry Russian Windows-1251 text.
#include "annotations_test_util.h"
#include "collection_test_util.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/comment_file.h"
#include "core/archive/archive_writer.h"
#include "core/archive/compr_stream.h"
#include "core/common/error.h"
#include "core/common/file_io.h"
#include "core/common/paths.h"
#include "core/search/index_builder.h"
#include "core/startup/startup_rules.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testutil::ReadBytes;
using testutil::TTempDir;
using testutil::W;
using testutil::WriteBytes;

// Lists the entry names of a folder as UTF-8, sorted so the comparison with an expected vector
// does not depend on directory iteration order. The tests use it to prove that nothing is left
// beside the target file.
std::vector<std::string> Names(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(core::PathToUtf8(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type
// bits. If stat fails, the EXPECT records a failure and the zero-initialised struct yields 0.
unsigned Mode(const fs::path &file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// One writer of core: prepare leaves a file there as a user would have it, write writes over it.
struct TWriter {
    const char *name;
    // Creates the target file before the write under test. The comment-file writer needs its own
    // format here, so a plain byte write would not do.
    std::function<void(const fs::path &file, const std::string &bytes)> prepare;
    // The core writer under test. It receives the new bytes, though the Win.ini repair ignores
    // them.
    std::function<void(const fs::path &file, const std::string &bytes)> write;
};

// The table is a function-local static, so it is built once per process and shared by both writer
// tests. Each entry pairs a way to create the file with one core writer that then replaces it.
const std::vector<TWriter> &Writers() {
    // Writes the bytes raw through the test helper, bypassing core.
    static const auto plain = [](const fs::path &file, const std::string &bytes) { WriteBytes(file, bytes); };
    static const std::vector<TWriter> writers = {
        {"file_io", plain,
         [](const fs::path &file, const std::string &bytes) { core::WriteFileAtomically(file, bytes); }},
        {"archive writer", plain,
         [](const fs::path &file, const std::string &bytes) {
             // The archive gets a single member, so the file on disk holds archive format rather
             // than the bytes themselves.
             core::TArchiveWriter writer;
             writer.AddFile("a.bin", bytes);
             writer.Write(file);
         }},
        // The repair rewrites what it reads, with CR LF after the last line.
        {"Win.ini repair", plain,
         [](const fs::path &file, const std::string &) { core::RepairWinIni(core::PathToCp1251(file)); }},
        {"comment file", [](const fs::path &file, const std::string &bytes) { core::StoreComment(file, 1, {bytes}); },
         [](const fs::path &file, const std::string &bytes) { core::StoreComment(file, 2, {bytes}); }},
    };
    return writers;
}

// Each writer gets the same steps: prepare "old", set mode 0600, then write. The mode is set after
// prepare, so the check shows whether the writer carries it over to the replacement. The Cyrillic
// name makes every writer handle a non-ASCII path.
TEST(FileWriters, overAnExistingFile_keepItsPermissionsAndLeaveNothingBeside) {
    for (const TWriter &w : Writers()) {
        SCOPED_TRACE(w.name);
        TTempDir dir;
        const fs::path file = dir.Path() / "файл.dat";
        w.prepare(file, "old");
        const std::string before = ReadBytes(file);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        w.write(file, "new content");
        // This checks only that the content changed, not that it equals "new content": the
        // archive, Win.ini and comment writers store a transformed form of their input.
        EXPECT_NE(ReadBytes(file), before);
        EXPECT_EQ(Mode(file), 0600u) << "a private file stays private";
        // Exactly one name in the folder means any side file used for the replacement was renamed
        // into place or removed.
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"файл.dat"});
    }
}

TEST(FileWriters, onAFullDisk_leaveTheOldFileAndSayWhyInRussian) {
    // Letters in no order, so that the archive cannot pack them below the limit.
    std::string big(20000, 'a');
    // A linear congruential step with the fixed seed 1, so the text is the same on every run. Bits
    // from 16 upward are used because the low bits of such a generator repeat in short cycles.
    unsigned seed = 1;
    for (char &c : big) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>('a' + (seed >> 16) % 26);
    }
    for (const TWriter &w : Writers()) {
        SCOPED_TRACE(w.name);
        TTempDir dir;
        const fs::path file = dir.Path() / "архив.dat";
        // This runs before the limit exists, so prepare can create the full-sized old file.
        w.prepare(file, big);
        const std::string before = ReadBytes(file);
        std::string message;
        {
            // The limit lives only in this block. It ends before the file and the folder are read
            // back.
            annotest::TFileSizeLimit limit(1000);
            try {
                w.write(file, big);
            } catch (const core::EError &e) {
                message = e.what();
            }
        }
        EXPECT_EQ(ReadBytes(file), before);
        // The expected text is Windows-1251, built with W and with the path in that code page. On
        // failure it is printed converted to UTF-8 so it can be read.
        EXPECT_EQ(message, W("Не удалось сохранить файл \"") + core::PathToCp1251(file) +
                               W("\": файл превысил допустимый размер. Прежнее содержимое файла сохранено."))
            << core::Cp1251ToUtf8(message);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"архив.dat"});
    }
}

// The collection code "QM" prefixes both index names. The mode check shows that the existing files
// index keeps 0600. The name check shows that the keywords index is created too and no side file
// remains.
TEST(FileWriters, indexBuilder_writesThroughTheSameWriter) {
    testutil::TFolderCollection g;
    g.CollectionCode = "QM";
    const fs::path folder = g.Path() / "Works";
    WriteBytes(folder / "QM_files.idx", "old");
    ASSERT_EQ(::chmod((folder / "QM_files.idx").c_str(), 0600), 0);
    core::WriteCollectionIndex(g, folder);
    EXPECT_EQ(Mode(folder / "QM_files.idx"), 0600u);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"QM_files.idx", "QM_keywords.idx"}));
}

// The limit is an inclusive maximum. The ten-byte file reads with limit 10 and fails with 9, and
// an empty file reads with limit 0. Missing is its own state and carries no message, while a
// folder and a FIFO share one message. Opening a FIFO that has no writer would normally block a
// plain read, so this case returning at all is the check.
TEST(ReadFileBounded, cases) {
    TTempDir dir;
    WriteBytes(dir.Path() / "ten", "0123456789");
    WriteBytes(dir.Path() / "empty", "");
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    struct Case {
        const char *name;
        const char *file;
        uintmax_t limit;
        core::TFileReadState state;
        std::string bytes;
        const char *problem; // UTF-8, the end of the message
    } const cases[] = {
        {"whole file", "ten", 10, core::TFileReadState::Read, "0123456789", ""},
        {"empty file", "empty", 0, core::TFileReadState::Read, "", ""},
        {"missing", "none", 10, core::TFileReadState::Missing, "", ""},
        {"one byte over the limit", "ten", 9, core::TFileReadState::Unreadable, "", "он слишком велик."},
        {"folder", "folder", 10, core::TFileReadState::Unreadable, "", "это не файл или он недоступен."},
        {"pipe without a writer: never waits", "pipe", 10, core::TFileReadState::Unreadable, "",
         "это не файл или он недоступен."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.Path() / c.file;
        const core::TFileBytes read = core::ReadFileBounded(file, c.limit);
        EXPECT_EQ(read.State, c.state);
        EXPECT_EQ(read.Bytes, c.bytes);
        // Only the Unreadable state carries a problem text. It is the Windows-1251 prefix and
        // path, then '": ', then the case's ending.
        if (c.state == core::TFileReadState::Unreadable)
            EXPECT_EQ(read.Problem,
                      W("Не удалось прочитать файл \"") + core::PathToCp1251(file) + "\": " + W(c.problem));
        else
            EXPECT_EQ(read.Problem, "");
    }
    core::TMemoryStream stream;
    // ReadDiskFile also refuses the FIFO, so text reading shares the rule that a pipe is not a
    // file.
    EXPECT_FALSE(core::ReadDiskFile(dir.Path() / "pipe", stream)) << "a disk file that is a pipe is no text";
}

TEST(Paths, windows1251AndNativeFormsGoBothWays) {
    EXPECT_EQ(core::NativePath(W("Работы\\Реферат.htm")), fs::path("Работы/Реферат.htm"));
    EXPECT_EQ(core::PathToCp1251(fs::path("Работы/Реферат.htm")), W("Работы/Реферат.htm"));
    EXPECT_EQ(core::PathToCp1251(fs::path("日本.txt")), "??.txt") << "characters the code page lacks";
    EXPECT_EQ(core::PathToUtf8(core::PathFromUtf8("папка/файл")), "папка/файл");
}

// What core throws reaches the user as it stands: Russian, in Windows-1251.
TEST(CoreErrors, areRussianWindows1251Texts) {
    TTempDir dir;
    WriteBytes(dir.Path() / "file.txt", "x");
    // The temp folder in Windows-1251 form, as core puts paths into its messages.
    const std::string folder = core::PathToCp1251(dir.Path());
    struct Case {
        const char *name;
        std::function<void()> fails;
        std::string expected;
    } const cases[] = {
        {"bad archive path", [] { core::TArchiveWriter().AddFile("a\\..\\b", ""); },
         W("Недопустимый путь в архиве: \"a\\..\\b\"")},
        {"archive name too long", [] { core::TArchiveWriter().AddFile(std::string(65, 'n'), ""); },
         W("Имя длиннее 64 байт в пути \"") + std::string(65, 'n') + "\""},
        {"a file and a folder",
         [] {
             core::TArchiveWriter w;
             w.AddFile("a\\b", "");
             w.AddFile("a", "");
         },
         W("\"a\" совпадает с \"a\": файл и папка под одним именем")},
        {"added twice",
         [] {
             core::TArchiveWriter w;
             w.AddFile("A.txt", "");
             w.AddFile("a.txt", "");
         },
         W("\"a.txt\" добавлен дважды (имена сравниваются без учёта регистра)")},
        {"tree that is no folder", [&] { core::TArchiveWriter().AddTree(dir.Path() / "file.txt"); },
         W("Это не папка: \"") + folder + "/file.txt\""},
        {"archive into a missing folder", [&] { core::TArchiveWriter().Write(dir.Path() / "нет" / "a.dat"); },
         W("Не удалось сохранить файл \"") + folder + W("/нет/a.dat\": папка недоступна.")},
        {"missing Win.ini", [&] { core::RepairWinIni(folder + "/win.ini"); },
         W("Не удаётся открыть файл \"") + folder + "/win.ini\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fails();
            // This is reached only if fails() returned normally. Exceptions other than EError
            // escape and fail the test.
            ADD_FAILURE() << "nothing thrown";
        } catch (const core::EError &e) {
            EXPECT_EQ(e.what(), c.expected) << core::Cp1251ToUtf8(e.what());
        }
    }
}

} // namespace
