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

#include <string>
#include <vector>

namespace core {

// Reads Globals().ProgramFolder + fileName (archive first, then the disk) into records, replacing
// their content; sets Globals().WorkFolder from the last "*workpath=" line. A missing file leaves
// records empty and WorkFolder unchanged.
void ReadLayout(const std::string &fileName, TDynamicDataArray &records);

// The same over lines already read.
void ReadLayoutLines(const std::vector<std::string> &lines, TDynamicDataArray &records);

// The process-wide layout records, filled once at start-up.
TDynamicDataArray &Layout();

// Off Windows a drive path "X:\...\Name\" becomes dataFolder + "Name/" (the last folder name of the
// path); any other path, and every path on Windows, is returned unchanged. Both strings are in the
// program's encoding.
std::string PortableDrivePath(const std::string &windowsPath, const std::string &dataFolder);

} // namespace core
