#pragma once
// The content archive: one read-only file holding every file of a collection.
//
// All integers are 32-bit little-endian, read as signed.
//   0      header word 1: (U - P) XOR kHeaderMask1   U = unpacked directory size
//   4      header word 2: P XOR kHeaderMask2         P = packed directory size
//   8      directory: P bytes, stored as is when U == P, else a zlib stream inflating to U bytes
//   8+P    data area; member offsets count from here
// Directory: F, E, an unused word, root folder index, F folder records {first entry, entry count},
// E entry records of 80 bytes {name[64] folded Windows-1251, zero padded; offset (file) or folder
// index (folder); packed size; unpacked size; kind 1 = file, 2 = folder}. A member is stored as is
// when packed == unpacked, else it is a zlib stream.
//
// Paths are Windows-1251 byte strings; '/' and '\' are the same separator inside the archive.
#include "core/archive/memory_stream.h"
#include "core/common/error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace core {

inline constexpr uint32_t kHeaderMask1 = 0x51A7E3C5;
inline constexpr uint32_t kHeaderMask2 = 0x2B9D4F17;

inline constexpr int kArchiveFile = 1;
inline constexpr int kArchiveFolder = 2;
inline constexpr size_t kArchiveNameSize = 64;

// A damaged archive or member.
class ELoadError : public EError {
public:
    using EError::EError;
};

// A disk file that cannot be opened.
class EFOpenError : public EError {
public:
    using EError::EError;
};

struct TArchiveFolder {
    int32_t FirstEntry = 0;
    int32_t EntryCount = 0;
};

struct TArchiveEntry {
    char Name[kArchiveNameSize] = {};
    int32_t Offset = 0; // file: offset in the data area; folder: folder table index
    int32_t PackedSize = 0;
    int32_t UnpackedSize = 0;
    int32_t Kind = 0;
};

// Folds a path in place: '/' -> '\', a-z -> A-Z, 0xE0..0xFF -> minus 0x20 (Cyrillic а..я).
void FoldArchivePath(char *buffer, size_t length);
std::string FoldedArchivePath(std::string path);

// An open content archive. Lookups and extractions are const and safe to run from several
// threads at once.
class TArchive {
public:
    TArchive();
    ~TArchive();
    TArchive(const TArchive &) = delete;
    TArchive &operator=(const TArchive &) = delete;

    // Drops the previous state, opens the file and loads the directory. Throws EFOpenError when the
    // file cannot be opened, ELoadError("Файл испорчен: " + path) when the directory is damaged.
    void Open(const std::string &archivePath);
    // The same for a native file name (command-line tools); messages carry it in Windows-1251.
    void OpenNative(const std::filesystem::path &file);
    void Close();
    bool IsOpen() const;

    // The entry of the file member at path, or -1. When the folded path begins with the folded base
    // (the program folder, as callers that build full paths pass it), that part is removed first.
    int FindFile(const std::string &path, const std::string &base = {}) const;
    int FindFolderEntry(const std::string &name, int folder, int kind) const;
    // Fills target with the member's bytes, positioned at 0; returns 0, or -1 for a non-file entry.
    // A stream that ends cleanly before the stated size gives the bytes it produced. Throws
    // ELoadError("Файл испорчен: " + archive path) when the data is damaged.
    int Extract(int entry, TMemoryStream &target) const;
    // The same in steps of a few megabytes, asking keepGoing after each; when it answers false the
    // extraction ends, target is emptied and the result is kExtractStopped.
    int Extract(int entry, TMemoryStream &target, const std::function<bool()> &keepGoing) const;
    static constexpr int kExtractStopped = -2;

    const std::vector<TArchiveFolder> &Folders() const;
    const std::vector<TArchiveEntry> &Entries() const;
    int RootFolder() const;
    const std::string &Path() const;
    // File offset of the data area (8 + packed directory size).
    int64_t DataStart() const;

private:
    struct Impl;
    Impl *m;
};

} // namespace core
