#pragma once
// Text paths as the contents lists, the favourites and the history hand them to a text window:
// a program path relative to ProgramFolder, optionally followed by "=" and a vertical scroll
// position in pixels, and optionally by a second "=" and text that opening ignores
// ("Works\hist02.htm=350=note"). Strings are Windows-1251.
#include "core/text/codepage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TTextPath {
    std::string File; // up to the first "="
    int Scroll = 0;   // 0 when there is no "="
};

// nullopt when the scroll part is not a decimal number (an empty one included): such a path opens
// nothing.
std::optional<TTextPath> SplitTextPath(std::string_view path);

// The note file beside a text: the path with its extension replaced by ".txt" (appended when the
// file name has none).
std::string LinkFilePathOf(std::string_view filePath);

// Index of the first entry equal to path without regard to case, or -1.
int IndexInHistory(const std::vector<std::string> &history, std::string_view path);

} // namespace core
