/*
 * Converts comment anchors to and from the 12-byte little-endian records of the anchor file, and
 * reads and writes that file. ReadAnchorFile reads no more than the record limit allows through
 * ReadFileBounded, hands back the raw bytes when asked, and decodes the whole records with
 * DecodeAnchors. Leftover bytes turn into a Damaged state with a Windows-1251 message.
 * WriteAnchorFile encodes all the anchors and passes them to WriteFileAtomically.
 */
#include "core/annotations/anchor_file.h"

#include "core/common/file_io.h"
#include "core/common/paths.h"
#include "core/text/codepage.h"

namespace core {
namespace {

// Byte i holds bits 8*i to 8*i+7, lowest byte first, and the unsigned cast makes -1 come out as FF
// FF FF FF.
void PutLe32(std::string &out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

int32_t GetLe32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    // Reads from the highest byte down, so each shift makes room for the next lower byte: bytes 01
    // 02 00 00 give 0x201, which is 513.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

} // namespace

std::string EncodeAnchors(const std::vector<TCommentAnchor> &anchors) {
    std::string out;
    out.reserve(anchors.size() * kAnchorRecordSize);
    for (const TCommentAnchor &a : anchors) {
        PutLe32(out, a.Position);
        PutLe32(out, a.Number);
        PutLe32(out, a.Length);
    }
    return out;
}

std::vector<TCommentAnchor> DecodeAnchors(std::string_view bytes, size_t *trailingBytes) {
    const size_t count = bytes.size() / kAnchorRecordSize;
    std::vector<TCommentAnchor> anchors;
    anchors.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = i * kAnchorRecordSize;
        anchors.push_back({GetLe32(bytes, at), GetLe32(bytes, at + 4), GetLe32(bytes, at + 8)});
    }
    // A 30-byte input gives two records and 6 trailing bytes.
    if (trailingBytes)
        *trailingBytes = bytes.size() % kAnchorRecordSize;
    return anchors;
}

TAnchorFile ReadAnchorFile(const std::filesystem::path &file, std::optional<std::string> *bytes) {
    TAnchorFile result;
    TFileBytes read = ReadFileBounded(file, kMaxAnchorRecords * kAnchorRecordSize);
    if (bytes)
        *bytes = read.State == TFileReadState::Read ? std::optional<std::string>(read.Bytes) : std::nullopt;
    // A missing file is a text without comments, so State stays Missing and Anchors stays empty.
    if (read.State == TFileReadState::Missing)
        return result;
    if (read.State == TFileReadState::Unreadable) {
        result.State = TAnnotationFileState::Unreadable;
        result.Problem = read.Problem;
        return result;
    }
    size_t trailing = 0;
    result.Anchors = DecodeAnchors(read.Bytes, &trailing);
    result.State = TAnnotationFileState::Whole;
    if (trailing != 0) {
        result.State = TAnnotationFileState::Damaged;
        result.Problem = Utf8ToCp1251("Файл меток комментариев ") + "\"" + PathToCp1251(file) + "\"" +
                         Utf8ToCp1251(" повреждён: прочитано записей: ") + std::to_string(result.Anchors.size()) +
                         Utf8ToCp1251(", неполная последняя запись (байт: ") + std::to_string(trailing) +
                         Utf8ToCp1251(") пропущена.");
    }
    return result;
}

void WriteAnchorFile(const std::filesystem::path &file, const std::vector<TCommentAnchor> &anchors) {
    WriteFileAtomically(file, EncodeAnchors(anchors));
}

} // namespace core
