/*
 * Maps the save dialog's filter indexes and typed extensions to export formats and builds the
 * target file name. ChosenExportTarget is the entry point and falls back to ExportTargetName when
 * the typed extension names no format.
 */
#include "core/export/export_target.h"

#include "core/common/paths.h"

namespace core {

TExportFormat ExportFormatOfFilter(int filterIndex) {
    switch (filterIndex) {
    case 2:
        return TExportFormat::Rtf;
    case 3:
        return TExportFormat::Txt;
    // Index 1 and every unknown index, such as 0 or 4, mean Doc.
    default:
        return TExportFormat::Doc;
    }
}

int ExportFilterIndex(TExportFormat format) {
    switch (format) {
    case TExportFormat::Rtf:
        return 2;
    case TExportFormat::Txt:
        return 3;
    case TExportFormat::Doc:
        break;
    }
    return 1;
}

std::string_view ExportExtension(TExportFormat format) {
    switch (format) {
    case TExportFormat::Rtf:
        return ".rtf";
    case TExportFormat::Txt:
        return ".txt";
    case TExportFormat::Doc:
        break;
    }
    return ".doc";
}

std::optional<TExportFormat> ExportFormatOfExtension(std::string_view extension) {
    if (extension.starts_with('.'))
        extension.remove_prefix(1);
    // The comparison ignores ASCII case, so "DOC" and ".Rtf" both match, and ExportExtension stays
    // the single table of names.
    std::string lower(extension);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const TExportFormat f : {TExportFormat::Doc, TExportFormat::Rtf, TExportFormat::Txt})
        if (ExportExtension(f).substr(1) == lower)
            return f;
    return std::nullopt;
}

std::filesystem::path ExportTargetName(const std::filesystem::path &chosen, TExportFormat format) {
    std::u8string name = chosen.filename().u8string();
    // The dot is sought in the file name only, so "my.folder/report" gets ".rtf" added instead of
    // losing part of the folder name; "a.tar.gz" becomes "a.tar.rtf".
    const size_t dot = name.rfind(u8'.');
    if (dot != std::u8string::npos)
        name.erase(dot);
    const std::string_view ext = ExportExtension(format);
    name.append(ext.begin(), ext.end());
    return chosen.parent_path() / std::filesystem::path(name);
}

TExportTarget ChosenExportTarget(const std::filesystem::path &chosen, TExportFormat filterFormat) {
    const std::u8string name = chosen.filename().u8string();
    const size_t dot = name.rfind(u8'.');
    if (dot != std::u8string::npos) {
        // "report.TXT" under the Doc filter stays as typed with format Txt; "report.pdf" under the
        // Doc filter becomes "report.doc".
        const std::u8string typed = name.substr(dot);
        if (const auto format = ExportFormatOfExtension(std::string(typed.begin(), typed.end())))
            return {chosen, *format};
    }
    return {ExportTargetName(chosen, filterFormat), filterFormat};
}

std::string ProposedExportName(const std::filesystem::path &source) {
    const std::string name = PathToUtf8(source.filename());
    // rfind gives npos for a name without a dot, and substr(0, npos) keeps the whole name;
    // "a.b.htm" gives "a.b".
    return name.substr(0, name.rfind('.'));
}

} // namespace core
