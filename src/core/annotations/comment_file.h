#pragma once
// The comment file of a text: "<base>.cmnt" in the work folder, Windows-1251, lines ended by
// CR LF (a lone CR or LF also ends a line when reading).
//
//   line 1              the last comment number issued for the text, decimal
//   per comment         "%%%%%", the comment's number in decimal, then its text lines (any number)
// A new file holds "1", "%%%%%", "0": counter 1 and an empty block numbered 0.
//
// A block of N begins, from the second line on, at a "%%%%%" line whose next line is the number N;
// the last line of the file never counts as "%%%%%". The block's text runs up to the next
// "%%%%%" line or the end of the file.
//
// Escape of text lines: a text line made only of '%' characters, five or more, is stored with one
// '%' more, and a stored text line made only of '%', six or more, reads back with one '%' less.
// So a typed line "%%%%%" is stored as "%%%%%%" and can never be taken for a block start. Files
// without text lines made only of '%' (five or more) read and write exactly as before.
#include "core/annotations/anchor_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::string_view kCommentSeparator = "%%%%%";
// Far larger than any comment file; a larger file is not read at all.
inline constexpr uintmax_t kMaxCommentFileSize = 64u << 20;
// What a person writes in one comment at most, in characters, a line break counting as one. The
// comment window takes no more, and shows no more of a longer comment written elsewhere.
inline constexpr size_t kMaxCommentChars = 65536;

// The lines cut to maxChars characters (a line break counting as one); cut (when given) tells
// whether something was left out.
std::vector<std::string> CutCommentLines(const std::vector<std::string> &lines, size_t maxChars, bool *cut = nullptr);

std::vector<std::string> SplitCommentFileLines(std::string_view bytes);
std::string JoinCommentFileLines(const std::vector<std::string> &lines); // each line + CR LF

std::string EscapeCommentLine(std::string_view line);
std::string UnescapeCommentLine(std::string_view stored);

struct TCommentBlock {
    int32_t Number = 0;
    std::vector<std::string> Lines; // unescaped
};

// The lines of one comment file, kept as stored so that a rewrite changes only what an operation
// touches.
class TCommentFile {
public:
    TCommentFile() = default;
    explicit TCommentFile(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    static TCommentFile New(); // "1", "%%%%%", "0"
    static TCommentFile Parse(std::string_view bytes) { return TCommentFile(SplitCommentFileLines(bytes)); }
    std::string Serialize() const { return JoinCommentFileLines(m_lines); }

    const std::vector<std::string> &Lines() const { return m_lines; }

    // Line 1 as a decimal number; nullopt when it is missing or not decimal.
    std::optional<int32_t> LastNumber() const;
    void SetLastNumber(int32_t number);

    // The numbers of the blocks, in file order.
    std::vector<int32_t> Numbers() const;
    // Every block with its text, in file order, in one pass (a number may come twice; BlockText
    // takes the first).
    std::vector<TCommentBlock> Blocks() const;
    // The text lines of N's block, unescaped; nullopt when the file has no block for N.
    std::optional<std::vector<std::string>> BlockText(int32_t number) const;
    // Replaces N's block at its place, or appends one for a new number. The lines are escaped; a
    // CR or LF inside a line splits it, so the file stays one line per line.
    void SetBlock(int32_t number, const std::vector<std::string> &text);
    // Removes N's block: its "%%%%%" line through the line before the next "%%%%%" or the end.
    // False when there is none.
    bool RemoveBlock(int32_t number);

private:
    bool IsSeparator(size_t line) const;
    std::optional<size_t> FindBlock(int32_t number) const; // its "%%%%%" line
    size_t BlockEnd(size_t separator) const;               // the next "%%%%%" line or the end

    std::vector<std::string> m_lines;
};

struct TCommentFileRead {
    TAnnotationFileState State = TAnnotationFileState::Missing; // never Damaged: see Problem
    TCommentFile File;
    std::string Problem; // Russian, Windows-1251: why it could not be read
};

TCommentFileRead ReadCommentFile(const std::filesystem::path &file);
// Atomic rewrite; throws EAnnotationFile. The operations below read, change and write the file
// while its folder is locked (UpdateFile), so that what another reader wrote meanwhile stays.
void WriteCommentFile(const std::filesystem::path &file, const TCommentFile &comments);

// The next comment number of a text: an existing file's first line + 1, saved; otherwise a new
// file "1", "%%%%%", "0" and 1. Throws EAnnotationFile when the file cannot be read or written or
// its first line is not a decimal number (the number is then not issued).
int32_t NextCommentNumber(const std::filesystem::path &file);
// The same, passing over the numbers that anchors of the text use already (its comment file was
// lost, or is older than its anchor file), so that two marks never share one comment.
int32_t NextCommentNumber(const std::filesystem::path &file, const std::vector<TCommentAnchor> &inUse);

// What the comment window shows for N: nullopt when the file does not exist (no comment can be
// edited then), the block's lines, or no lines for a number without a block. Throws
// EAnnotationFile when the file exists but cannot be read.
std::optional<std::vector<std::string>> CommentTextFor(const std::filesystem::path &file, int32_t number);

// Stores the comment window's lines as N's block and saves. A file that has gone missing since is
// written anew, so typed text is never dropped. Throws EAnnotationFile.
void StoreComment(const std::filesystem::path &file, int32_t number, const std::vector<std::string> &text);

// Removes N's block and saves; nothing is written when the file is missing or holds no block for
// N. True when a block was removed. Throws EAnnotationFile.
bool DeleteComment(const std::filesystem::path &file, int32_t number);

} // namespace core
