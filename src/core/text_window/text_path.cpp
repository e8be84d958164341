/*
 * Works on text paths: splits "file=scroll" into its parts, names the note file beside a text, and
 * finds a path in a list without regard to case.
 */
#include "core/text_window/text_path.h"

#include "core/layout/layout_fields.h"
#include "core/text/codepage.h"

namespace core {

std::optional<TTextPath> SplitTextPath(std::string_view path) {
    TTextPath out;
    const size_t first = path.find('=');
    // substr with npos keeps the whole path as the file when there is no "=".
    out.File = std::string(path.substr(0, first));
    if (first == std::string_view::npos)
        return out;
    const std::string_view rest = path.substr(first + 1);
    // Only the text up to a second "=" is parsed, so "a.htm=120=x" gives "a.htm" and 120, while
    // "a.htm=x" gives nullopt.
    const auto scroll = ParseInt32(rest.substr(0, rest.find('=')));
    if (!scroll)
        return std::nullopt;
    out.Scroll = *scroll;
    return out;
}

std::string LinkFilePathOf(std::string_view filePath) {
    // The last "\", "/" or ":" marks where the name starts, and a dot before it belongs to a
    // folder: "v1.0\a" gives "v1.0\a.txt".
    const size_t name = filePath.find_last_of("\\/:");
    const size_t dot = filePath.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && (name == std::string_view::npos || dot > name);
    return std::string(hasExtension ? filePath.substr(0, dot) : filePath) + ".txt";
}

int IndexInHistory(const std::vector<std::string> &history, std::string_view path) {
    for (size_t i = 0; i < history.size(); ++i)
        if (SameTextNoCase(history[i], path))
            return static_cast<int>(i);
    return -1;
}

} // namespace core
