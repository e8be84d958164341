#pragma once
// TCollection: everything the reader knows about the collection it serves, made once by
// OpenCollection and handed to every controller that needs a piece of it.
//
// File-system folders are native paths (any script); archive paths, collection texts and the
// settings key are Windows-1251.
#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/layout/rdata.h"
#include "core/search/index_cache.h"
#include "core/search/make_find.h"
#include "core/search/stem_table.h"
#include "core/settings/general_options.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace core {

struct TMainOpt {
    std::string RegistryName;
    std::string CollectionCode;
    std::string CollectionFolder;
    std::string CollectionTitle;
};

inline constexpr char kSettingsKeyRoot[] = "SOFTWARE\\Orvantis\\Quillmark\\";
// The work folder when the layout names none; off Windows it moves to the user's data folder.
inline constexpr char kDefaultWorkFolder[] = "C:\\Program Files\\Velmora\\";

class TCollection : public TContentSource {
public:
    TCollection() = default;
    TCollection(const TCollection &) = delete;
    TCollection &operator=(const TCollection &) = delete;

    std::filesystem::path ProgramFolder; // holds the archive; texts are addressed relative to it
    std::string CollectionCode;
    std::string ArchiveFileName;
    TMainOpt MainOpt;
    std::string CollectionFolder; // column 2 of the collection list + "\", an archive path
    std::string CollectionTitle;
    std::string CommentPicturePath;
    std::string SettingsKey = kSettingsKeyRoot;
    std::filesystem::path WorkFolder; // comments and their files
    std::filesystem::path TempFolder;

    TArchive Archive;
    TDynamicDataArray LayoutRecords;
    TGeneralOptions Options;
    TIndexCache IndexCache;
    TSearchScratchPool SearchScratch;
    TStemTableCache StemTables; // the word-form tables of the keyword indexes searched
    bool Listed = false;        // the collection list had a line for CollectionCode

    // Paths relative to the program folder: the archive first, then the disk (folder names matched
    // without regard to case when the exact one is missing).
    TMemoryStream Read(const std::string &path) const override;
    bool Exists(const std::string &path) const override;
    // The archive entry of a path, or -1.
    int ArchiveEntry(const std::string &path) const;
    // The disk file of a path under the program folder, or nullopt.
    std::optional<std::filesystem::path> DiskFile(const std::string &path) const;
};

struct TOpenOptions {
    // Where a work folder written as a Windows drive path ("C:\...\Velmora\") goes off Windows.
    std::filesystem::path DataFolder;
    // The system's temporary folder.
    std::filesystem::path SystemTemp;
};

// Opens the collection of a program folder: the code from its "*.dat" names, the archive, the
// collection list "rr.txt" and the layout "struct.txt"; the work and temporary folders. Throws
// EFOpenError when there is no archive or it cannot be opened, ELoadError when it is damaged, and
// what reading "rr.txt" throws.
std::unique_ptr<TCollection> OpenCollection(const std::filesystem::path &programFolder,
                                            const TOpenOptions &options = {});

// The temporary folder: the system's, unless that is the program folder itself; then the work
// folder's "Temp" subfolder.
std::filesystem::path TempFolderFor(const std::filesystem::path &systemTemp, const std::filesystem::path &programFolder,
                                    const std::filesystem::path &workFolder);

// The work folder of a layout value: taken as it stands, but a Windows drive path off Windows
// becomes dataFolder + its last folder name.
std::filesystem::path WorkFolderFor(const std::string &layoutValue, const std::filesystem::path &dataFolder);

} // namespace core
