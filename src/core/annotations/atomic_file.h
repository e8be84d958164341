#pragma once
// Whole-file reads and writes of the user's own files (comments, anchors).
//
// A write goes to "<name>.new" in the same folder, is flushed to the disk and renamed over the
// old file, so a process killed at any instant leaves either the old or the new file. One writer
// per work folder is assumed (the reader runs once per collection): the ".new" name is fixed so
// that a killed write leaves at most one stray file behind, which the next write replaces.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace core {

// Writes bytes as described above; the folder is created when missing. On any failure the old
// file is left as it was, the new one removed, and EAnnotationFile says why (Russian,
// Windows-1251).
void WriteFileAtomically(const std::filesystem::path &file, std::string_view bytes);

enum class TFileReadState { Missing, Read, Unreadable };

struct TFileBytes {
    TFileReadState State = TFileReadState::Missing;
    std::string Bytes;
    std::string Problem; // Russian, Windows-1251; set when Unreadable
};

// The whole file. A file larger than `limit` bytes counts as unreadable.
TFileBytes ReadFileBounded(const std::filesystem::path &file, uintmax_t limit);

// The path as Windows-1251 text for messages.
std::string PathForMessage(const std::filesystem::path &path);

} // namespace core
