/*
 * Converts a Windows-1251 page to UTF-8 one line at a time. Before each line is converted, a
 * Windows-1251 or Windows-1252 charset declaration on it is rewritten to UTF-8, so the page's own
 * meta tag agrees with its new bytes.
 */
#include "core/export/export_html.h"

#include "core/text/codepage.h"

#include <algorithm>

namespace core {

namespace {

// Case-blind search in which only the text side is lowered with Cp1251Lower, so lowerNeedle must
// already be lowercase; returns the offset of the first match or npos.
size_t FindNoCase(std::string_view text, std::string_view lowerNeedle) {
    const auto it = std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(), [](char a, char b) {
        return Cp1251Lower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    });
    return it == text.end() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
}

} // namespace

std::string DeclareUtf8Charset(std::string_view line) {
    constexpr std::string_view k1252 = "charset=windows-1252";
    constexpr std::string_view k1251 = "charset=windows-1251";
    size_t at = FindNoCase(line, k1252);
    if (at == std::string_view::npos)
        at = FindNoCase(line, k1251);
    if (at == std::string_view::npos)
        return std::string(line);
    std::string out(line);
    // Both needles are 20 characters long, so k1251.size() covers whichever one matched.
    out.replace(at, k1251.size(), "charset=utf-8");
    return out;
}

std::string ExportHtmlToUtf8(std::string_view html1251) {
    std::string out;
    out.reserve(html1251.size() + html1251.size() / 2);
    size_t pos = 0;
    while (pos < html1251.size()) {
        size_t end = html1251.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = html1251.size();
        out += Cp1251ToUtf8(DeclareUtf8Charset(html1251.substr(pos, end - pos)));
        size_t next = end;
        if (next < html1251.size() && html1251[next] == '\r')
            ++next;
        if (next < html1251.size() && html1251[next] == '\n')
            ++next;
        out.append(html1251.substr(end, next - end));
        pos = next;
    }
    return out;
}

} // namespace core
