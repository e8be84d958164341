// The save dialog's rules without a dialog: formats of the filters, the target name, the proposed
// name, and the folder memory of a run.
#include "core/export/export_folders.h"
#include "core/export/export_target.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using core::TExportFormat;

// The chosen file's last extension is replaced by the filter's, or added when there is none; case
// and typed extension do not matter. Filter 1 gives .doc, 2 gives .rtf and 3 gives .txt, and index
// 0 falls back to .doc. Worked example: "a.b.doc" with filter 3 keeps "a.b" and becomes "a.b.txt".
TEST(ExportTargetName, extensionFollowsTheFilter_whateverWasTyped_table) {
    struct Case {
        const char *name;
        fs::path chosen;
        int filterIndex;
        fs::path expected;
    };
    const Case cases[] = {
        {".doc typed under the RTF filter", "/home/u/report.doc", 2, "/home/u/report.rtf"},
        {".rtf typed under the Word filter", "/home/u/report.rtf", 1, "/home/u/report.doc"},
        {"no extension typed", "/home/u/report", 3, "/home/u/report.txt"},
        {"only the last extension is replaced", "/home/u/a.b.doc", 3, "/home/u/a.b.txt"},
        {"a dot in a folder name is no extension", "/home/u.v/report", 1, "/home/u.v/report.doc"},
        {"upper case extension", "/home/u/REPORT.DOC", 1, "/home/u/REPORT.doc"},
        {"name ending in a dot", "/home/u/report.", 2, "/home/u/report.rtf"},
        {"Cyrillic name", "/home/u/Отчёт.doc", 2, "/home/u/Отчёт.rtf"},
        {"unknown filter index means Word", "/home/u/r.txt", 0, "/home/u/r.doc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ExportTargetName(c.chosen, core::ExportFormatOfFilter(c.filterIndex)), c.expected);
    }
}

// A typed .doc, .rtf or .txt extension, in any letter case, is kept as typed and overrides the
// filter's format. Any other extension is replaced by the filter's, and a missing one is added.
// Worked example: "a.doc.odt" under Rtf looks only at ".odt", so it gives "a.doc.rtf".
TEST(ChosenExportTarget, aTypedExtensionOfTheThreeChoosesTheFormat_table) {
    struct Case {
        const char *name;
        fs::path chosen;
        TExportFormat filter;
        core::TExportTarget expected;
    };
    const Case cases[] = {
        {".rtf typed under the Word filter",
         "/home/u/x.rtf",
         TExportFormat::Doc,
         {"/home/u/x.rtf", TExportFormat::Rtf}},
        {".doc typed under the RTF filter", "/home/u/x.doc", TExportFormat::Rtf, {"/home/u/x.doc", TExportFormat::Doc}},
        {".txt typed under the Word filter",
         "/home/u/x.txt",
         TExportFormat::Doc,
         {"/home/u/x.txt", TExportFormat::Txt}},
        {"upper case, kept as typed", "/home/u/X.RTF", TExportFormat::Txt, {"/home/u/X.RTF", TExportFormat::Rtf}},
        {"no extension: the filter's", "/home/u/x", TExportFormat::Rtf, {"/home/u/x.rtf", TExportFormat::Rtf}},
        {"another extension is replaced by the filter's",
         "/home/u/x.odt",
         TExportFormat::Txt,
         {"/home/u/x.txt", TExportFormat::Txt}},
        {"only the last extension counts",
         "/home/u/a.doc.odt",
         TExportFormat::Rtf,
         {"/home/u/a.doc.rtf", TExportFormat::Rtf}},
        {"a dot in a folder name is no extension",
         "/home/u.txt/x",
         TExportFormat::Doc,
         {"/home/u.txt/x.doc", TExportFormat::Doc}},
        {"Cyrillic name", "/home/u/Отчёт.rtf", TExportFormat::Doc, {"/home/u/Отчёт.rtf", TExportFormat::Rtf}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ChosenExportTarget(c.chosen, c.filter), c.expected);
    }
}

// For each of the three formats, the filter index and the extension map back to the same format.
// ExportFormatOfExtension accepts the extension with or without its dot, in any case. ".docx" and
// "" give no format.
TEST(ExportFormat, filterIndexesAndExtensions_roundTrip) {
    for (const TExportFormat f : {TExportFormat::Doc, TExportFormat::Rtf, TExportFormat::Txt}) {
        EXPECT_EQ(core::ExportFormatOfFilter(core::ExportFilterIndex(f)), f);
        EXPECT_EQ(core::ExportFormatOfExtension(core::ExportExtension(f)), f);
    }
    EXPECT_EQ(core::ExportFormatOfExtension("RTF"), TExportFormat::Rtf);
    EXPECT_EQ(core::ExportFormatOfExtension(".Txt"), TExportFormat::Txt);
    EXPECT_EQ(core::ExportFormatOfExtension(".docx"), std::nullopt);
    EXPECT_EQ(core::ExportFormatOfExtension(""), std::nullopt);
}

// Only the last extension is removed, unlike the notes file name, which is cut at the first dot.
TEST(ProposedExportName, fileNameWithoutFolderAndExtension) {
    EXPECT_EQ(core::ProposedExportName("/tmp/x/hist01.htm"), "hist01");
    EXPECT_EQ(core::ProposedExportName("/tmp/x/отчёт.part.htm"), "отчёт.part");
    EXPECT_EQ(core::ProposedExportName("/tmp/x/noext"), "noext");
}

// The first StartFolder returns the documents folder it is given and records it. After Remember,
// the folder of the remembered file is returned instead, and the documents argument is ignored.
// PersonalFolderTaken keeps the first value for the rest of the run.
TEST(ExportFolders, firstDialogInDocuments_laterInTheLastChosenFolder) {
    core::TExportFolders folders;
    EXPECT_TRUE(folders.PersonalFolderTaken().empty());
    EXPECT_EQ(folders.StartFolder("/home/u/Documents"), "/home/u/Documents");
    EXPECT_EQ(folders.PersonalFolderTaken(), "/home/u/Documents");
    folders.Remember("/home/u/exports/a.doc");
    EXPECT_EQ(folders.LastExportFolder(), "/home/u/exports");
    EXPECT_EQ(folders.StartFolder("/home/u/Documents"), "/home/u/exports");
    folders.Remember("/mnt/stick/b.rtf");
    EXPECT_EQ(folders.StartFolder("/home/u/Documents"), "/mnt/stick");
    EXPECT_EQ(folders.PersonalFolderTaken(), "/home/u/Documents") << "taken once per run";
}

// With nothing remembered, the documents folder recorded by the first call is returned again, not
// the new argument.
TEST(ExportFolders, dialogCancelledBeforeAnyChoice_documentsAgain) {
    core::TExportFolders folders;
    EXPECT_EQ(folders.StartFolder("/home/u/Documents"), "/home/u/Documents");
    EXPECT_EQ(folders.StartFolder("/home/u/Other"), "/home/u/Documents");
}

} // namespace
