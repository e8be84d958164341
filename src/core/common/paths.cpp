/*
 * Converts between the collection's Windows-1251 paths and native paths, using UTF-8 as the form
 * in between.
 */
#include "core/common/paths.h"

#include "core/text/codepage.h"

#include <algorithm>

namespace core {

std::filesystem::path NativePath(const std::string &path) {
    std::string utf8 = Cp1251ToUtf8(path);
#ifndef _WIN32
    // On Windows '\' is already a separator and stays. Elsewhere "a\b.htm" becomes "a/b.htm".
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
#endif
    return PathFromUtf8(utf8);
}

std::string PathToCp1251(const std::filesystem::path &path) {
    return Utf8ToCp1251(PathToUtf8(path));
}

std::string PathToUtf8(const std::filesystem::path &path) {
    const std::u8string u8 = path.u8string();
    // u8string holds char8_t; the same bytes are copied into a plain std::string.
    return {reinterpret_cast<const char *>(u8.data()), u8.size()};
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace core
