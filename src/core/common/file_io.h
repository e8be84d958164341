#pragma once
// Whole-file reads and writes: every file that core writes goes through here.
//
// A write goes to "<name>.new" in the same folder, is flushed to the disk and renamed over the
// old file, so a process killed at any instant leaves either the old or the new file. What a
// killed write left at "<name>.new" (a file, or a symbolic link or an empty folder put there by
// something else) is replaced by the next write; when a folder with things in it sits there, the
// write goes to "<name>.new1" ... "<name>.new9" instead. A symbolic link is never followed for
// writing: the new file replaces the link itself. The new file keeps the permissions of the file
// it replaces.
//
// Several readers may share one work folder (two sessions, a network home used from two
// machines). UpdateFile reads, changes and writes a file while the folder is locked against the
// other programs of this machine; callers that keep what they read across a longer time compare
// it with the file before they write (anchor_store.h).
#include "core/common/error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct TWriteOptions {
    // A missing folder is made; without, the write fails.
    bool MakeFolder = true;
};

// Writes bytes as described above. On any failure the old file is left as it was, the new one
// removed, and EFileError says why.
void WriteFileAtomically(const std::filesystem::path &file, std::string_view bytes, const TWriteOptions &options = {});

// Writes bytes to a file that does not exist yet; false (and nothing written) when something is
// there already. Throws EFileError when it cannot write.
bool WriteNewFile(const std::filesystem::path &file, std::string_view bytes);

enum class TFileReadState { Missing, Read, Unreadable };

struct TFileBytes {
    TFileReadState State = TFileReadState::Missing;
    std::string Bytes;
    std::string Problem; // Russian, Windows-1251; set when Unreadable
};

// The whole file. Only a regular file is read (a pipe or a device never blocks the reader); a
// file larger than `limit` bytes counts as unreadable.
TFileBytes ReadFileBounded(const std::filesystem::path &file, uintmax_t limit);

// While it lives, the other programs of this machine that take the lock of the same folder wait
// (a short while at most: a lock that cannot be had is gone without, as on file systems without
// locks).
class TFolderLock {
public:
    explicit TFolderLock(const std::filesystem::path &folder);
    ~TFolderLock();
    TFolderLock(const TFolderLock &) = delete;
    TFolderLock &operator=(const TFolderLock &) = delete;

private:
    int m_fd = -1;
};

// Under the lock of the file's folder: reads the file (as ReadFileBounded), hands it to change,
// and writes what change returns (nothing for nullopt). What change throws passes through with
// nothing written. Returns what was written.
std::optional<std::string> UpdateFile(const std::filesystem::path &file, uintmax_t limit,
                                      const std::function<std::optional<std::string>(const TFileBytes &)> &change);

} // namespace core
