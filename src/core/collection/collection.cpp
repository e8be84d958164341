/*
 * Serves the collection's files from its archive first and the program folder's disk files second.
 * It also sets the collection's fields from its line in the collection list and places the work
 * and temporary folders. OpenCollection runs these steps in a fixed order: program folder, code,
 * archive, collection list, layout, work folder, temporary folder. Each later step reads fields
 * that an earlier step set.
 */
#include "core/collection/collection.h"

#include "core/archive/compr_stream.h"
#include "core/common/messages.h"
#include "core/layout/read_struct.h"
#include "core/startup/startup_rules.h"

#include <system_error>

namespace core {
namespace fs = std::filesystem;

int TCollection::ArchiveEntry(const std::string &path) const {
    return Archive.FindFile(path);
}

std::optional<fs::path> TCollection::DiskFile(const std::string &path) const {
    return ResolveDiskPath(ProgramFolder, path);
}

TMemoryStream TCollection::Read(const std::string &path) const {
    TMemoryStream stream;
    const int entry = Archive.FindFile(path);
    // A path that is missing from the archive, or whose entry is not a file (Extract gives -1),
    // goes on to the disk; a damaged member throws from Extract instead.
    if (entry >= 0 && Archive.Extract(entry, stream) == 0)
        return stream;
    const auto disk = DiskFile(path);
    if (!disk || !ReadDiskFile(*disk, stream))
        throw EFOpenError(messages::FileOpenError(path));
    return stream;
}

bool TCollection::Exists(const std::string &path) const {
    return DiskFile(path).has_value() || Archive.FindFile(path) >= 0;
}

void ApplyCollectionLine(const std::optional<TCollectionLine> &match, TCollection &collection) {
    if (match) {
        // With no line, the folders, file name, title and MainOpt keep what OpenCollection gave
        // them, and only Listed and SettingsKey are set.
        collection.CollectionFolder = match->Folder + "\\";
        collection.CommentPicturePath = match->Folder + "\\comment.gif";
        collection.ArchiveFileName = collection.CollectionCode + "_bin.dat";
        collection.CollectionTitle = match->Title;
        collection.MainOpt = {match->RegistryName, collection.CollectionCode, collection.CollectionFolder,
                              collection.CollectionTitle};
    }
    collection.Listed = match.has_value();
    // SettingsKey is the root, the registry name and a backslash; without a matching line the
    // registry name is whatever MainOpt already held.
    collection.SettingsKey = std::string(kSettingsKeyRoot) + collection.MainOpt.RegistryName + "\\";
}

fs::path TempFolderFor(const fs::path &systemTemp, const fs::path &programFolder, const fs::path &workFolder) {
    const auto same = [](const fs::path &a, const fs::path &b) {
        std::error_code ec;
        if (fs::equivalent(a, b, ec))
            return true;
        // When equivalent fails or says no, the lexical comparison applies; appending an empty
        // part gives both paths a trailing separator, so "/tmp" and "/tmp/" count as the same.
        return a.lexically_normal() / "" == b.lexically_normal() / "";
    };
    if (!systemTemp.empty() && !same(systemTemp, programFolder))
        return systemTemp;
    return workFolder / "Temp";
}

fs::path WorkFolderFor(const std::string &layoutValue, const fs::path &dataFolder) {
#ifdef _WIN32
    (void)dataFolder;
    return NativePath(layoutValue);
#else
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    const bool drive =
        layoutValue.size() >= 3 &&
        ((layoutValue[0] >= 'A' && layoutValue[0] <= 'Z') || (layoutValue[0] >= 'a' && layoutValue[0] <= 'z')) &&
        layoutValue[1] == ':' && isSeparator(layoutValue[2]);
    if (!drive)
        return NativePath(layoutValue);
    // For "C:\Program Files\Velmora\", end drops the trailing separator and begin walks back to
    // the one before "Velmora", so the result is dataFolder/Velmora. For "C:\", begin equals end
    // and the result is dataFolder itself.
    size_t end = layoutValue.size();
    while (end > 2 && isSeparator(layoutValue[end - 1]))
        --end;
    size_t begin = end;
    while (begin > 2 && !isSeparator(layoutValue[begin - 1]))
        --begin;
    fs::path result = dataFolder;
    if (begin < end)
        result /= NativePath(layoutValue.substr(begin, end - begin));
    return result;
#endif
}

std::unique_ptr<TCollection> OpenCollection(const fs::path &programFolder, const TOpenOptions &options) {
    auto c = std::make_unique<TCollection>();
    std::error_code ec;
    c->ProgramFolder = fs::absolute(programFolder, ec).lexically_normal();
    // If the folder cannot be made absolute, it is kept as given.
    if (ec)
        c->ProgramFolder = programFolder;
    const auto code = CollectionCodeFromNames(ListDatFiles(c->ProgramFolder));
    if (!code)
        throw EFOpenError(messages::NoArchiveInFolder(PathToCp1251(c->ProgramFolder)));
    c->CollectionCode = *code;
    c->MainOpt.CollectionCode = *code;
    c->ArchiveFileName = *code + "_bin.dat";
    // "*.dat" names were matched without regard to case; the code is upper case.
    c->Archive.OpenNative(
        ResolveDiskPath(c->ProgramFolder, c->ArchiveFileName).value_or(c->ProgramFolder / c->ArchiveFileName));

    // The collection list and the layout are read through the collection itself, so they come
    // after the archive is open.
    const auto line = FindCollectionLine(ReadCollectionLines(*c), c->CollectionCode);
    ApplyCollectionLine(line, *c);

    // ReadLayout is given CollectionFolder, which only a matching list line sets; with no work
    // folder in the layout, the default path is used.
    const std::optional<std::string> workPath = ReadLayout(*c, "struct.txt", c->CollectionFolder, c->LayoutRecords);
    c->WorkFolder = WorkFolderFor(workPath.value_or(kDefaultWorkFolder), options.DataFolder);
    // The temporary folder may fall back to the work folder, so it is placed last.
    c->TempFolder = TempFolderFor(options.SystemTemp, c->ProgramFolder, c->WorkFolder);
    return c;
}

} // namespace core
