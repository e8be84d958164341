#pragma once
// The layout description "struct.txt": the windows, panels, buttons, splitters, menus and edit
// fields that the controllers build at run time.
//
// A Windows-1251 text file; lines end at CR (LF bytes are dropped). A line holding a section marker
// ("*window", "*tree", "*panel", "*btn", "*speedbtn", "*radiobtn", "*html", "*popup", "*splitter",
// "*combobox", "*abtn", "*edit", "*spin") opens a record; the section's keys follow in a fixed
// order, from the marker line on, any number per line. Keys and markers are found anywhere in the
// lower-case line; values keep their case and end at ';' or the line end. Lists are written
// "[a; b; c]" and may go on over several lines. "*workpath=<folder>" outside the sections names the
// writable work folder.
#include "core/layout/rdata.h"

#include <optional>
#include <string>
#include <vector>

namespace core {

class TContentSource;

// Reads fileName of the collection (archive first, then the disk) into records, replacing their
// content; fnlist= values are prefixed with collectionFolder. Returns the value of the last
// "*workpath=" line, if any. A missing file leaves records empty.
std::optional<std::string> ReadLayout(const TContentSource &source, const std::string &fileName,
                                      const std::string &collectionFolder, TDynamicDataArray &records);

// The same over lines already read.
std::optional<std::string> ReadLayoutLines(const std::vector<std::string> &lines, const std::string &collectionFolder,
                                           TDynamicDataArray &records);

} // namespace core
