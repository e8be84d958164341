#pragma once
// Paths of the documents a viewer shows. Program paths are Windows-1251 with '\' or '/' between
// components (ProgramFolder + "Works\hist01.htm"); links inside pages are relative
// ("../pics/map.gif", "essay02.htm").
#include <string>
#include <string_view>

namespace core {

// The path without its folder: what follows the last '\' or '/'.
std::string_view FileNameOf(std::string_view path);

// .gif .jpg .jpeg .bmp .png, in any letter case.
bool IsPictureFile(std::string_view path);

// The page that shows a picture file: one img whose source is the file's name, so that it
// resolves against the picture's own path.
std::string PicturePageHtml(std::string_view picturePath);

// A relative link (already percent-decoded, Windows-1251) taken from the folder of basePath; "."
// and ".." components are resolved, never above the first component. A link that starts with a
// separator or a drive ("C:") is returned as it stands.
std::string ResolveLink(std::string_view basePath, std::string_view link);

} // namespace core
