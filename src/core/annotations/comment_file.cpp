/*
 * Reads, changes and writes a text's comment file. Its first line holds the last issued comment
 * number, and each block is a separator line, a number line and the comment's text lines. Parsing
 * and serializing go through SplitCommentFileLines and JoinCommentFileLines, and text lines made
 * only of percent signs are escaped so they never look like a separator. Every change on the disk
 * goes through Update, which hands the file as it stands now to a change function under UpdateFile
 * and writes the result only when that function returns true. Read-only calls throw
 * EAnnotationFile for a file that exists but cannot be read.
 */
#include "core/annotations/comment_file.h"

#include "core/annotations/annotation_error.h"
#include "core/common/file_io.h"
#include "core/common/paths.h"
#include "core/layout/layout_fields.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace core {
namespace {

// True for an empty line too; callers check the length first.
bool AllPercent(std::string_view line) {
    return line.find_first_not_of('%') == std::string_view::npos;
}

// A line that holds line breaks, as the lines they make; every piece is kept, empty ones too.
std::vector<std::string> LinePieces(std::string_view line) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\r' && line[i] != '\n')
            continue;
        pieces.emplace_back(line.substr(start, i - start));
        // "\r\n" counts as one break.
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    pieces.emplace_back(line.substr(start));
    return pieces;
}

std::string FileName(const std::filesystem::path &file) {
    return "\"" + PathToCp1251(file) + "\"";
}

// The file as it stands, or an exception for one that exists but cannot be read.
TCommentFileRead ReadOrThrow(const std::filesystem::path &file) {
    TCommentFileRead read = ReadCommentFile(file);
    if (read.State == TAnnotationFileState::Unreadable)
        throw EAnnotationFile(read.Problem);
    return read;
}

// Turns what UpdateFile read into a parsed file. A missing file keeps the default state, the same
// one ReadCommentFile returns for a missing file.
TCommentFileRead ParseOrThrow(const TFileBytes &read) {
    TCommentFileRead result;
    if (read.State == TFileReadState::Unreadable)
        throw EAnnotationFile(read.Problem);
    if (read.State == TFileReadState::Read) {
        result.State = TAnnotationFileState::Whole;
        result.File = TCommentFile::Parse(read.Bytes);
    }
    return result;
}

// Changes the file as it is on the disk now (see UpdateFile); change returns false to leave it.
void Update(const std::filesystem::path &file, const std::function<bool(TCommentFileRead &)> &change) {
    // The change function sees the file as it is on the disk at this moment; nullopt leaves the
    // file as it is.
    UpdateFile(file, kMaxCommentFileSize, [&](const TFileBytes &bytes) -> std::optional<std::string> {
        TCommentFileRead read = ParseOrThrow(bytes);
        if (!change(read))
            return std::nullopt;
        return read.File.Serialize();
    });
}

} // namespace

std::vector<std::string> SplitCommentFileLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // No empty line is made for a trailing break, so Join followed by Split gives the same lines
    // back. Example: Join of "a" and "" is "a\r\n\r\n", which splits into "a" and "".
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string JoinCommentFileLines(const std::vector<std::string> &lines) {
    size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string &line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// With a separator of n percent signs, a text line of only percent signs at least n long gets one
// more: n signs are stored as n+1, and n+1 as n+2. Unescaping removes one sign from any such line
// longer than n, so the pair round-trips and no text line equals the separator.
std::string EscapeCommentLine(std::string_view line) {
    if (line.size() >= kCommentSeparator.size() && AllPercent(line))
        return std::string(line) + '%';
    return std::string(line);
}

std::string UnescapeCommentLine(std::string_view stored) {
    if (stored.size() > kCommentSeparator.size() && AllPercent(stored))
        return std::string(stored.substr(1));
    return std::string(stored);
}

TCommentFile TCommentFile::New() {
    // Last number 1, then an empty block numbered 0.
    return TCommentFile({"1", std::string(kCommentSeparator), "0"});
}

std::optional<int32_t> TCommentFile::LastNumber() const {
    if (m_lines.empty())
        return std::nullopt;
    // The first line is the last issued number; nullopt for an empty file or a line that does not
    // parse.
    return ParseInt32(m_lines.front());
}

void TCommentFile::SetLastNumber(int32_t number) {
    if (m_lines.empty())
        m_lines.emplace_back();
    m_lines.front() = std::to_string(number);
}

bool TCommentFile::IsSeparator(size_t line) const {
    return line >= 1 && line + 1 < m_lines.size() && m_lines[line] == kCommentSeparator;
}

std::vector<int32_t> TCommentFile::Numbers() const {
    std::vector<int32_t> numbers;
    for (size_t i = 1; i < m_lines.size(); ++i)
        if (IsSeparator(i))
            if (const auto n = ParseInt32(m_lines[i + 1]))
                numbers.push_back(*n);
    return numbers;
}

std::optional<size_t> TCommentFile::FindBlock(int32_t number) const {
    // The first block with this number wins; a number line that does not parse matches nothing.
    for (size_t i = 1; i < m_lines.size(); ++i)
        if (IsSeparator(i) && ParseInt32(m_lines[i + 1]) == number)
            return i;
    return std::nullopt;
}

size_t TCommentFile::BlockEnd(size_t separator) const {
    size_t i = separator + 1;
    // A block runs to the next separator or to the end of the file.
    while (i < m_lines.size() && !IsSeparator(i))
        ++i;
    return i;
}

std::vector<TCommentBlock> TCommentFile::Blocks() const {
    std::vector<TCommentBlock> blocks;
    for (size_t i = 1; i < m_lines.size(); ++i) {
        if (!IsSeparator(i))
            continue;
        const size_t end = BlockEnd(i);
        if (const auto n = ParseInt32(m_lines[i + 1])) {
            TCommentBlock block{*n, {}};
            for (size_t k = i + 2; k < end; ++k)
                block.Lines.push_back(UnescapeCommentLine(m_lines[k]));
            blocks.push_back(std::move(block));
        }
        // Jumps to the next separator. A block whose number does not parse is skipped whole, so
        // its lines are never taken as text of another block.
        i = end - 1;
    }
    return blocks;
}

std::optional<std::vector<std::string>> TCommentFile::BlockText(int32_t number) const {
    const auto block = FindBlock(number);
    if (!block)
        return std::nullopt;
    std::vector<std::string> text;
    const size_t end = BlockEnd(*block);
    for (size_t i = *block + 2; i < end; ++i)
        text.push_back(UnescapeCommentLine(m_lines[i]));
    return text;
}

void TCommentFile::SetBlock(int32_t number, const std::vector<std::string> &text) {
    std::vector<std::string> block{std::string(kCommentSeparator), std::to_string(number)};
    // A text line holding breaks becomes several stored lines, each one escaped.
    for (const std::string &line : text)
        for (const std::string &part : LinePieces(line))
            block.push_back(EscapeCommentLine(part));
    if (m_lines.empty()) // an empty file: a block on line 1 would never be found again
        m_lines.push_back(std::to_string(std::max(number, 1)));
    size_t at = m_lines.size();
    // An existing block is replaced in place; a new block is appended at the end.
    if (const auto found = FindBlock(number)) {
        at = *found;
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(BlockEnd(at)));
    } else if (m_lines.size() >= 2 && m_lines.back() == kCommentSeparator) {
        // A last line "%%%%%" is text of the last comment (written so by an older version); a
        // block behind it would turn it into a block start.
        m_lines.back() = EscapeCommentLine(m_lines.back());
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
}

bool TCommentFile::RemoveBlock(int32_t number) {
    const auto found = FindBlock(number);
    if (!found)
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*found),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(BlockEnd(*found)));
    return true;
}

// Unlike ReadOrThrow, an unreadable file is reported through State and Problem rather than thrown.
TCommentFileRead ReadCommentFile(const std::filesystem::path &file) {
    TCommentFileRead result;
    TFileBytes read = ReadFileBounded(file, kMaxCommentFileSize);
    if (read.State == TFileReadState::Missing)
        return result;
    if (read.State == TFileReadState::Unreadable) {
        result.State = TAnnotationFileState::Unreadable;
        result.Problem = read.Problem;
        return result;
    }
    result.State = TAnnotationFileState::Whole;
    result.File = TCommentFile::Parse(read.Bytes);
    return result;
}

void WriteCommentFile(const std::filesystem::path &file, const TCommentFile &comments) {
    // Goes through the .new file and rename of WriteFileAtomically.
    WriteFileAtomically(file, comments.Serialize());
}

int32_t NextCommentNumber(const std::filesystem::path &file) {
    return NextCommentNumber(file, {});
}

int32_t NextCommentNumber(const std::filesystem::path &file, const std::vector<TCommentAnchor> &inUse) {
    const auto used = [&](int32_t n) {
        return std::any_of(inUse.begin(), inUse.end(), [n](const TCommentAnchor &a) { return a.Number == n; });
    };
    int32_t number = 0;
    // The number is chosen and written back within one Update, so the first line is read and
    // raised in a single read and write.
    Update(file, [&](TCommentFileRead &read) {
        int32_t last = 0;
        if (read.State == TAnnotationFileState::Missing) {
            // A missing file starts from New(); last stays 0, so the first number issued is 1.
            read.File = TCommentFile::New();
        } else {
            const auto stored = read.File.LastNumber();
            // A stored maximum is refused too, since last + 1 would overflow.
            if (!stored || *stored < 0 || *stored == std::numeric_limits<int32_t>::max())
                throw EAnnotationFile(Utf8ToCp1251("Файл комментариев ") + FileName(file) +
                                      Utf8ToCp1251(" повреждён: в первой строке должен стоять номер последнего "
                                                   "комментария. Новый комментарий не добавлен."));
            last = *stored;
        }
        // Example: last number 4, with anchors using 5 and 6. The loop moves on to 7, which
        // becomes the file's first line.
        number = last + 1;
        while (used(number) && number < std::numeric_limits<int32_t>::max())
            ++number;
        // Reached only when every number up to the maximum is in use.
        if (used(number))
            throw EAnnotationFile(Utf8ToCp1251("Для нового комментария не осталось номера."));
        read.File.SetLastNumber(number);
        return true;
    });
    return number;
}

std::optional<std::vector<std::string>> CommentTextFor(const std::filesystem::path &file, int32_t number) {
    const TCommentFileRead read = ReadOrThrow(file);
    if (read.State == TAnnotationFileState::Missing)
        return std::nullopt;
    // nullopt only for a missing file; a file without this block gives an empty text.
    return read.File.BlockText(number).value_or(std::vector<std::string>{});
}

void StoreComment(const std::filesystem::path &file, int32_t number, const std::vector<std::string> &text) {
    Update(file, [&](TCommentFileRead &read) {
        if (read.State == TAnnotationFileState::Missing) {
            read.File = TCommentFile::New();
            // The first line is set to at least the stored number, so that NextCommentNumber,
            // which issues last + 1, does not hand it out again.
            read.File.SetLastNumber(std::max(number, 1));
        }
        read.File.SetBlock(number, text);
        return true;
    });
}

bool DeleteComment(const std::filesystem::path &file, int32_t number) {
    bool removed = false;
    Update(file, [&](TCommentFileRead &read) {
        // Returning false when nothing was removed leaves the file unwritten.
        removed = read.State != TAnnotationFileState::Missing && read.File.RemoveBlock(number);
        return removed;
    });
    return removed;
}

std::vector<std::string> CutCommentLines(const std::vector<std::string> &lines, size_t maxChars, bool *cut) {
    // Each break between lines counts as one character, as in the joined text.
    size_t size = lines.empty() ? 0 : lines.size() - 1;
    for (const std::string &line : lines)
        size += line.size();
    if (cut)
        *cut = size > maxChars;
    if (size <= maxChars)
        return lines;
    // As the comment window holds the text: the lines joined by line breaks, cut, split again.
    std::vector<std::string> out;
    // Example: lines "abc" and "de" with maxChars 4. The joined size 6 is too big, so "abc" takes
    // 3, the break takes 1, and "de" is cut to an empty line. The result is "abc" and "", which is
    // "abc\n" split again.
    size_t room = maxChars;
    for (const std::string &line : lines) {
        out.push_back(line.substr(0, room));
        room -= out.back().size();
        // Stops once the room is used up, so no break is counted past the limit.
        if (room == 0)
            break;
        --room; // the line break
    }
    return out;
}

} // namespace core
