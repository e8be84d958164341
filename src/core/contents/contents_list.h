#pragma once
// A section's contents list: the entries of its tree, one a line.
//
// Windows-1251 text read with ReadStreamLine (a line ends at CR; LF bytes are dropped):
//   TAB* text path ; caption
// The count T of leading TABs (blanks do not count) asks for a nesting depth. The text path is
// everything before the first ';' without its leading bytes up to blank (trailing blanks stay);
// the caption is everything after that ';', trimmed at both ends, further ';' included. Empty lines
// and lines without ';' give no entry.
// The first entry and every entry with T = 0 are top level. Otherwise, against the real depth d of
// the previous entry: T > d nests under it, T = d places beside it, T < d nests under the nearest
// earlier entry of depth T - 1. Entries come in file order, which is also the tree's order.
#include "core/layout/rdata.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TContentsEntry {
    std::string Caption;
    std::string Path; // relative to ProgramFolder, optionally "=" scroll position "=" ...
    int Depth = 0;
    int Parent = -1; // entry index of the parent; -1 at the top level

    bool operator==(const TContentsEntry &) const = default;
};

using TContentsEntries = std::vector<TContentsEntry>;

// Appends the entry of one line; false when the line gives none.
bool AddContentsLine(TContentsEntries &entries, std::string_view line);

TContentsEntries BuildContentsEntries(const std::vector<std::string> &lines);

class TContentSource;

// Reads a contents list of the collection (archive first, then the disk). Throws what TComprStream
// throws when the file is missing or damaged.
TContentsEntries ReadContentsList(const TContentSource &source, const std::string &listFile);

// The sections: the htmltree records of the layout, in order (the section index is the position).
std::vector<const RData *> ContentsSections(const TDynamicDataArray &layout);

} // namespace core
