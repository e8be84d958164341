#pragma once
// TComprStream: the bytes of one file, from the archive when it holds the path, else from the disk.
#include "core/archive/memory_stream.h"
#include "core/common/paths.h" // NativePath and PathToCp1251, which the callers of this header use

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace core {

// File open modes of the callers; only the disk fallback looks at them.
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

class TContentSource;

class TComprStream : public TMemoryStream {
public:
    // The bytes of a path of the collection (see TContentSource). Throws EFOpenError when neither
    // the archive nor the disk has the path, ELoadError when the archive member is damaged.
    TComprStream(const TContentSource &source, const std::string &path, uint16_t mode = fmOpenRead);
};

// True when the disk (asked first) or the archive of the source holds the path.
bool ArchiveFileExists(const TContentSource &source, const std::string &path);

// Reads one line: ends at CR or the end of the stream, LF bytes are dropped. False at the end.
bool ReadStreamLine(TMemoryStream &stream, std::string &line);

// The disk file that a path names: '\' becomes the native separator, the Windows-1251 name
// becomes the file system's UTF-8, and a component whose exact name is missing matches a sibling
// that differs only in letter case (Latin and Cyrillic; with several, the first in byte order).
// nullopt when no regular file matches.
std::optional<std::filesystem::path> ResolveDiskPath(const std::string &path);
// The same for a Windows-1251 path below a native folder, which is taken as it stands (it may hold
// characters that Windows-1251 lacks). ".." components are refused.
std::optional<std::filesystem::path> ResolveDiskPath(const std::filesystem::path &root, const std::string &relative);
// Reads a whole disk file into stream, positioned at 0; false when it cannot be read, is no regular
// file or is larger than an archive member may be.
bool ReadDiskFile(const std::filesystem::path &file, TMemoryStream &stream);

} // namespace core
