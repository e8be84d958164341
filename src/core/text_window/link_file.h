#pragma once
// Link file: the notes of a text, beside it under the same name with the extension ".txt"
// (Works\hist01.htm -> Works\hist01.txt). Windows-1251 text, one note per line, lines ending at CR
// (LF bytes are dropped):
//
//   <start>;<end>;<note text>
//
// start and end are the first and the last (inclusive) character position of the noted range in
// the displayed document, in decimal. A line without ";" is no note. A number that is not decimal
// reads as 0; a line with one ";" has end 0 and the line without that ";" as its note. The note
// text may hold further ";".
#include "core/archive/memory_stream.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class TContentSource;

struct TLinkFile {
    int StartPos = 0;
    int EndPos = 0;
    std::string Note;

    bool operator==(const TLinkFile &) const = default;
};

using TNoteRanges = std::vector<TLinkFile>;

// nullopt for a line without ";".
std::optional<TLinkFile> ParseLinkLine(std::string_view line);

// Every note of the stream, in file order.
TNoteRanges ReadLinkFile(TMemoryStream &stream);

// The notes of the text at a program path (archive first, then the disk); empty when it has no
// link file or that cannot be read.
TNoteRanges LoadNoteRanges(const TContentSource &source, const std::string &textFile);

// Index of the first range holding the position (StartPos <= pos <= EndPos), or -1.
int NoteRangeAt(const TNoteRanges &ranges, int pos);

} // namespace core
