/*
 * Tests ReadLayout, which reads a layout file from a folder collection, or from an archive opened
 * in it, into a record array and returns the work folder named by a *workpath line. A line
 * beginning with '*' starts a record, and the lines after it add fields to that record; only CR
 * ends a line. A list file name gets the given folder put in front of it.
 */
#include "collection_test_util.h"
#include "layout_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/layout/read_struct.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using layouttest::WriteBytes;
using testutil::TFolderCollection;

TEST(ReadLayout, missingFile_leavesRecordsEmptyAndWorkFolderDefault) {
    TFolderCollection folder;
    // Starts with two records so the check below shows that ReadLayout empties the array when the
    // file is missing.
    core::TDynamicDataArray records(2);
    EXPECT_EQ(core::ReadLayout(folder, "struct.txt", "", records), std::nullopt);
    EXPECT_TRUE(records.empty());
}

TEST(ReadLayout, diskFileWithCrLf_readsRecordsAndWorkFolder) {
    TFolderCollection folder;
    WriteBytes(folder.Path() / "struct.txt", "*workpath=D:\\Velmora\\Notes\\\r\n"
                                             "*window idnf=mainwin; caption=Reader\r\n"
                                             "pointwhtogether=[780;560]\r\n"
                                             "*tree idnf=htmltree; width=240; selectcolor=0,0,128;\r\n"
                                             "selectcolortext=255,255,255; fnlist=list.lst; number=1\r\n");
    core::TDynamicDataArray records;
    const auto workPath = core::ReadLayout(folder, "struct.txt", "Essays\\", records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Kind, core::kKindMainWin);
    EXPECT_EQ(records[0].Caption, "Reader");
    EXPECT_EQ(records[0].Point, (core::TLayoutPoint{780, 560}));
    EXPECT_EQ(records[1].ListFile, "Essays\\list.lst");
    EXPECT_EQ(records[1].Number, 1);
    EXPECT_EQ(workPath, "D:\\Velmora\\Notes\\");
}

// With only LF line ends the whole file is one line, so the second '*' starts no record and
// textedit is the only one.
TEST(ReadLayout, bareLfLineEnds_readAsOneLine) {
    TFolderCollection folder;
    WriteBytes(folder.Path() / "struct.txt", "*edit idnf=textedit;\n*spin idnf=textspin;\n");
    core::TDynamicDataArray records;
    core::ReadLayout(folder, "struct.txt", "", records);
    ASSERT_EQ(records.size(), 1u) << "only CR ends a line";
    EXPECT_EQ(records[0].Kind, core::kKindTextEdit);
}

// The archive stores the name in upper case yet is looked up as struct.txt, and its lines end with
// a bare CR.
TEST(ReadLayout, fileInTheArchive_isReadFromTheArchiveRoot) {
    TFolderCollection folder;
    core::TArchiveWriter writer;
    writer.AddFile("STRUCT.TXT", "*btn idnf=mainbtn; wboundtogether=[1;2;3;4]; caption=Archive; hint=h;\r"
                                 "gfnglyph=g; wfnglyph=w; action=showfind\r");
    writer.Write(folder.Path() / "QT_bin.dat");
    folder.OpenArchive("QT_bin.dat");

    core::TDynamicDataArray records;
    core::ReadLayout(folder, "struct.txt", "", records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Caption, "Archive");
    EXPECT_EQ(records[0].Action, "showfind");
    EXPECT_EQ(records[0].Bounds, (core::TLayoutBounds{1, 2, 3, 4}));
}

} // namespace
