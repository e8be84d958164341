#pragma once
// The rules of the export's save dialog that need no dialog: which format a filter index means,
// the file a chosen name writes, the name proposed at first. Native paths (UTF-8 on Linux).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class TExportFormat { Doc, Rtf, Txt };

// Filter index of the dialog, counted from 1: 1 Word document, 2 RTF, 3 plain text. Any other
// index means the first filter.
TExportFormat ExportFormatOfFilter(int filterIndex);
int ExportFilterIndex(TExportFormat format);
// ".doc", ".rtf", ".txt".
std::string_view ExportExtension(TExportFormat format);
// The format an extension names (any letter case, with or without the dot); nullopt for others.
std::optional<TExportFormat> ExportFormatOfExtension(std::string_view extension);

// The chosen name with its extension (from the last "." of its file name on) replaced by the
// format's: "report.doc" under the RTF filter writes "report.rtf"; "report" gets ".rtf" added.
std::filesystem::path ExportTargetName(const std::filesystem::path &chosen, TExportFormat format);

// What a name chosen in the save dialog writes: an extension the user typed among ".doc", ".rtf"
// and ".txt" (any letter case) chooses the format and stays; otherwise the filter's format, its
// extension put in place of any other (ExportTargetName).
struct TExportTarget {
    std::filesystem::path File;
    TExportFormat Format = TExportFormat::Doc;
    bool operator==(const TExportTarget &) const = default;
};
TExportTarget ChosenExportTarget(const std::filesystem::path &chosen, TExportFormat filterFormat);

// The name the dialog proposes: the source's file name without folder and extension.
std::string ProposedExportName(const std::filesystem::path &source);

} // namespace core
