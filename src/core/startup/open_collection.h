#pragma once
// Opening the collection that a program folder holds, as the reader does at start-up.
#include <filesystem>
#include <string>

namespace core {

// The program path of a native folder: absolute, Windows-1251 (characters it lacks become '?'), and
// ending in a separator.
std::string ProgramFolderOf(const std::filesystem::path &folder);

// ProgramFolder := programFolder (a program path ending in a separator); CollectionCode from the
// "*.dat" names in it; opens ProgramFolder + CollectionCode + "_bin.dat"; reads the collection list
// "rr.txt" and the layout description "struct.txt" into Globals() and Layout(). True when the
// collection list has a line for the code. Throws what OpenArchive and ReadCollectionList throw
// (EFOpenError, ELoadError).
bool OpenCollection(const std::string &programFolder);

} // namespace core
