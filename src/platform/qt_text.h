#pragma once
// The one bridge between the program's Windows-1251 bytes and Qt's strings.
#include <QString>

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Capitals of a UTF-8 text by the platform's letter case (any script).
std::string UpperUtf8(std::string_view utf8);

QString FromCp1251(std::string_view bytes);

// The text of a caught exception for the user. Core's exceptions carry Russian Windows-1251 text
// (core/common/error.h); for anything else that reaches a handler (no memory, a fault of the
// program) a Russian text of our own stands in, since the run time's texts are English.
QString ErrorText(const std::exception &error);
// Characters without a Windows-1251 byte become '?'.
std::string ToCp1251(const QString &text);

// Native file paths: the file system speaks UTF-8 here, the program Windows-1251.
QString PathFromCp1251(std::string_view bytes);
std::string PathToCp1251(const QString &path);
// Native paths as the file system names them (any script), without a detour through Windows-1251.
QString QtPath(const std::filesystem::path &path);
std::filesystem::path FsPath(const QString &path);

} // namespace platform
