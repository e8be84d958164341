/*
 * Reads a text's note file into position ranges and finds the note under a position.
 * LoadNoteRanges derives the note file's path from the text's path and reads it line by line
 * through ReadLinkFile, which keeps each line that ParseLinkLine accepts. NoteRangeAt then
 * searches the result in order.
 */
#include "core/text_window/link_file.h"

#include "core/archive/compr_stream.h"
#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/layout/layout_fields.h"
#include "core/text_window/text_path.h"

#include <exception>

namespace core {

std::optional<TLinkFile> ParseLinkLine(std::string_view line) {
    const size_t first = line.find(';');
    if (first == std::string_view::npos)
        return std::nullopt;
    TLinkFile out;
    out.StartPos = ParseInt32(line.substr(0, first)).value_or(0);
    const size_t second = line.find(';', first + 1);
    if (second == std::string_view::npos) {
        // With a single ";" the start text and the rest are joined: "12;abc" gives StartPos 12,
        // EndPos 0 and the note "12abc".
        out.Note = std::string(line.substr(0, first)) + std::string(line.substr(first + 1));
        return out;
    }
    out.EndPos = ParseInt32(line.substr(first + 1, second - first - 1)).value_or(0);
    // "3;9;a;b" gives 3, 9 and the note "a;b".
    out.Note = std::string(line.substr(second + 1));
    return out;
}

TNoteRanges ReadLinkFile(TMemoryStream &stream) {
    TNoteRanges out;
    std::string line;
    while (ReadStreamLine(stream, line))
        if (auto note = ParseLinkLine(line))
            out.push_back(std::move(*note));
    return out;
}

TNoteRanges LoadNoteRanges(const TContentSource &source, const std::string &textFile) {
    const std::string path = LinkFilePathOf(textFile);
    try {
        // The existence check means a text without a note file returns empty without building a
        // stream. Any exception from the check, the open or the read also yields empty, and notes
        // read before it are discarded.
        if (!source.Exists(path))
            return {};
        TComprStream stream(source, path);
        return ReadLinkFile(stream);
    } catch (const std::exception &) {
        return {};
    }
}

int NoteRangeAt(const TNoteRanges &ranges, int pos) {
    // The scan runs in file order, so with overlapping ranges the earlier line wins. A range whose
    // end is below its start, such as StartPos 12 with EndPos 0, holds no position.
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].StartPos <= pos && pos <= ranges[i].EndPos)
            return static_cast<int>(i);
    return -1;
}

} // namespace core
