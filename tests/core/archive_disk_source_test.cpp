/*
 * Checks that TDiskContentSource serves files found under one folder on disk and never reads an
 * archive lying in that folder. A single table of cases drives both Exists and Read. A non-empty
 * expected text means the file must exist and read from position zero to exactly that text. An
 * empty one means Exists is false and Read throws EFOpenError. The cases vary letter case, slash
 * kind, a leading separator, a Windows-1251 name and ".." steps that leave the folder.
 */
#include "archive_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/disk_source.h"
#include "core/archive/fileinput.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using testutil::W;

// Pages beside the program are read from the disk alone: an archive in the same folder that holds
// the same path is never asked.
TEST(DiskContentSource, readsBelowItsFolder_matchingLetterCase_neverTheArchive) {
    testutil::TTempDir dir;
    core::TArchiveWriter writer;
    // The archive holds the same path with other text, so "disk page" rather than "archive page"
    // shows which source answered.
    writer.AddFile("HtmlStart\\About\\index.htm", "archive page");
    writer.AddFile("only.htm", "archive only");
    writer.Write(dir.Path() / "QM_bin.dat");
    // The folder is spelled "htmlstart" on disk while requests say "HtmlStart", so each path
    // component must be matched without regard to case.
    testutil::WriteBytes(dir.Path() / "htmlstart" / "About" / "index.htm", "disk page");
    testutil::WriteBytes(dir.Path() / "htmlstart" / "About" / "Картинка.jpg", "disk picture");
    // This target lies beside the temp folder, not inside it, so the ".." cases point at a real
    // file that must still be refused. The test removes it by hand at the end.
    testutil::WriteBytes(dir.Path().parent_path() / (dir.Path().filename().string() + "-outside.htm"), "outside");

    const core::TDiskContentSource files(dir.Path());
    struct Case {
        const char *name;
        std::string path;
        std::string expected; // empty: not found
    };
    const Case cases[] = {
        {"exact folder names differ in case", "HtmlStart\\About\\index.htm", "disk page"},
        {"forward slashes", "htmlstart/about/INDEX.HTM", "disk page"},
        {"leading separator starts at the folder", "\\HtmlStart\\About\\index.htm", "disk page"},
        {"Cyrillic name in Windows-1251", W("HtmlStart\\About\\картинка.jpg"), "disk picture"},
        {"archive member is not read", "only.htm", ""},
        {"missing file", "HtmlStart\\About\\none.htm", ""},
        {"parent folder refused", "..\\" + dir.Path().filename().string() + "-outside.htm", ""},
        {"parent inside the path refused", "HtmlStart\\..\\..\\" + dir.Path().filename().string() + "-outside.htm", ""},
        {"a folder is not a file", "HtmlStart\\About", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Exists and Read must agree for every case.
        EXPECT_EQ(files.Exists(c.path), !c.expected.empty());
        if (c.expected.empty()) {
            EXPECT_THROW(files.Read(c.path), core::EFOpenError);
        } else {
            core::TMemoryStream s = files.Read(c.path);
            // A fresh stream starts at position 0, so callers read it without seeking.
            EXPECT_EQ(s.Position(), 0u);
            EXPECT_EQ(s.Take(), c.expected);
        }
    }
    std::filesystem::remove(dir.Path().parent_path() / (dir.Path().filename().string() + "-outside.htm"));
}

} // namespace
