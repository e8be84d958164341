/*
 * Turns a native folder into a program path and opens the collection in it. The code comes from
 * the folder's ".dat" names, then the archive is opened, and then the collection list and the
 * layout are read, in that order.
 */
#include "core/startup/open_collection.h"

#include "core/archive/fileinput.h"
#include "core/layout/read_struct.h"
#include "core/startup/globals.h"
#include "core/startup/startup_rules.h"
#include "core/text/codepage.h"

namespace core {

std::string ProgramFolderOf(const std::filesystem::path &folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    // When the absolute path cannot be formed, the folder is used as given instead of failing.
    if (ec)
        absolute = folder;
    const std::u8string utf8 = absolute.lexically_normal().u8string();
    std::string path = Utf8ToCp1251(std::string_view(reinterpret_cast<const char *>(utf8.data()), utf8.size()));
    if (path.empty() || (path.back() != '/' && path.back() != '\\'))
        path += '/';
    return path;
}

bool OpenCollection(const std::string &programFolder) {
    TGlobals &g = Globals();
    g.ProgramFolder = programFolder;
    // With no usable ".dat" name the code is empty, so the archive opened is ProgramFolder +
    // "_bin.dat".
    g.CollectionCode = CollectionCodeFromNames(ListDatFiles(g.ProgramFolder)).value_or("");
    OpenArchive(g.ProgramFolder + g.CollectionCode + "_bin.dat");
    // The list result is held back so that the layout is still read when the code has no line; a
    // throw from either call skips the rest.
    const bool listed = ReadCollectionList();
    ReadLayout("struct.txt", Layout());
    return listed;
}

} // namespace core
