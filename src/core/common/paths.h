#pragma once
// File-system paths stay in the platform's own form (UTF-8 on Linux, any script); the collection
// writes its paths in Windows-1251 with '\' between the parts. These are the conversions between
// the two, and the only ones.
#include <filesystem>
#include <string>
#include <string_view>

namespace core {

// A Windows-1251 path as a native one, without looking at the disk: '\' becomes the native
// separator.
std::filesystem::path NativePath(const std::string &path);
// A native path in Windows-1251, for messages and for names compared with the collection's;
// characters the code page lacks become '?'.
std::string PathToCp1251(const std::filesystem::path &path);

// The UTF-8 bytes of a native path, and back.
std::string PathToUtf8(const std::filesystem::path &path);
std::filesystem::path PathFromUtf8(std::string_view utf8);

} // namespace core
