#pragma once
// The last step before a word processor opens the prepared HTML: the text goes from Windows-1251
// to UTF-8, and a meta tag that declares one of the Windows code pages declares UTF-8 instead.
#include <string>
#include <string_view>

namespace core {

// The first "charset=windows-1252" of the line (any letter case), or when there is none the first
// "charset=windows-1251", becomes "charset=utf-8". Other lines come back unchanged.
std::string DeclareUtf8Charset(std::string_view line);

// Every line (ending at CR, LF or CR LF; the line ends stay as they are) through
// DeclareUtf8Charset, then from Windows-1251 to UTF-8.
std::string ExportHtmlToUtf8(std::string_view html1251);

} // namespace core
