/*
 * Helpers over Windows-1251 path strings: picking out a file name, telling picture files by
 * extension, building the one-picture page, and joining a relative link to a page's folder.
 * ResolveLink keeps the start offset of each path component so that ".." can cut off the last one.
 */
#include "core/viewer/viewer_paths.h"

#include "core/text/codepage.h"

#include <array>
#include <vector>

namespace core {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Escapes the four characters that would end or break a quoted attribute value.
void AppendEscaped(std::string &out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

std::string_view FileNameOf(std::string_view path) {
    const size_t sep = path.find_last_of("\\/");
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

bool IsPictureFile(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    // For example, "Map.JPG" gives ".jpg", which matches; a file name with no dot is never a
    // picture.
    const std::string ext = Cp1251LowerCase(name.substr(dot));
    static constexpr std::array<std::string_view, 5> kPictures = {".gif", ".jpg", ".jpeg", ".bmp", ".png"};
    for (const std::string_view p : kPictures)
        if (ext == p)
            return true;
    return false;
}

std::string PicturePageHtml(std::string_view picturePath) {
    std::string out = "<html><body><img src=\"";
    AppendEscaped(out, FileNameOf(picturePath));
    out += "\"></body></html>";
    return out;
}

std::string ResolveLink(std::string_view basePath, std::string_view link) {
    if (link.empty())
        return std::string(basePath);
    if (IsSeparator(link[0]) || (link.size() > 1 && link[1] == ':'))
        return std::string(link);
    const size_t sep = basePath.find_last_of("\\/");
    std::string out(sep == std::string_view::npos ? std::string_view() : basePath.substr(0, sep + 1));

    // Where each component of out starts, so that ".." can cut the last one off.
    std::vector<size_t> starts;
    size_t begin = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (IsSeparator(out[i])) {
            starts.push_back(begin);
            begin = i + 1;
        }
    }
    // Example: with base "C:\Works\hist01.htm" and link "../pics/map.gif", out starts as
    // "C:\Works\" with starts {0, 3}. The ".." cuts back to "C:\", then "pics\" and "map.gif" are
    // appended, giving "C:\pics\map.gif". Empty components from doubled or trailing separators add
    // nothing, and "at <= size" lets the last component be read.
    size_t at = 0;
    while (at <= link.size()) {
        size_t next = at;
        while (next < link.size() && !IsSeparator(link[next]))
            ++next;
        const std::string_view name = link.substr(at, next - at);
        const bool last = next >= link.size();
        if (name == "..") {
            // The first component is kept, so ".." never climbs above it.
            if (starts.size() > 1) {
                out.resize(starts.back());
                starts.pop_back();
            }
        } else if (!name.empty() && name != ".") {
            starts.push_back(out.size());
            out += name;
            if (!last)
                out += '\\';
        }
        at = next + 1;
    }
    return out;
}

} // namespace core
