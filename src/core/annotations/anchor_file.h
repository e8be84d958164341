#pragma once
// The anchor file of a text: "<base>.num" in the work folder.
//
// Nothing but 12-byte records, one per comment mark, in ascending Position:
//   0  Position  int32 LE  0-based byte position in the HTML source, counted with the marks of
//                          all earlier records in place, where the comment mark begins
//   4  Number    int32 LE  the comment's number in the comment file
//   8  Length    int32 LE  length in bytes of the comment mark
// A file whose size is not a multiple of 12 was cut short: its whole records are read and it is
// reported as damaged. The file is always rewritten whole (core/common/file_io.h), and only when a comment
// was added, placed or deleted (anchor_store.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TCommentAnchor {
    int32_t Position = 0;
    int32_t Number = 0;
    int32_t Length = 0;

    bool operator==(const TCommentAnchor &) const = default;
};

inline constexpr size_t kAnchorRecordSize = 12;
// Far more marks than any text holds (a comment on every few words of a long thesis); a larger
// file is damage or not ours, and is not read at all, so that it never stops the reader.
inline constexpr size_t kMaxAnchorRecords = 1u << 16;

std::string EncodeAnchors(const std::vector<TCommentAnchor> &anchors);
// The whole records of bytes; trailingBytes (when given) gets the count of bytes after them.
std::vector<TCommentAnchor> DecodeAnchors(std::string_view bytes, size_t *trailingBytes = nullptr);

enum class TAnnotationFileState {
    Missing,    // no file: a text without comments
    Whole,      // read completely
    Damaged,    // read up to its last whole record; Problem says what was dropped
    Unreadable, // exists but could not be read: never write over it, it may hold comments
};

struct TAnchorFile {
    TAnnotationFileState State = TAnnotationFileState::Missing;
    std::vector<TCommentAnchor> Anchors;
    std::string Problem; // Russian, Windows-1251; set when Damaged or Unreadable
};

// bytes (when given) gets the file's bytes, nullopt when there is none or it could not be read.
TAnchorFile ReadAnchorFile(const std::filesystem::path &file, std::optional<std::string> *bytes = nullptr);

// Rewrites the file with all anchors in order (an empty file when there are none). Throws
// EAnnotationFile when it cannot; the old file then stays.
void WriteAnchorFile(const std::filesystem::path &file, const std::vector<TCommentAnchor> &anchors);

} // namespace core
