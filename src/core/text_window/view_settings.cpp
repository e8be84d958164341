/*
 * Decides how a text window shows a path, using only the file name. The name is lowercased in
 * Windows-1251 and searched for the contents-page markers, and its extension is compared in lower
 * case; those two tests choose the view settings and whether annotations apply. The size-edit
 * helpers trim the text, parse it as a 32-bit integer, and then either replace it or clamp it into
 * the font size range.
 */
#include "core/text_window/view_settings.h"

#include "core/layout/layout_fields.h"
#include "core/text/codepage.h"
#include "core/viewer/viewer_paths.h"

#include <algorithm>

namespace core {

bool IsContentsPage(std::string_view path) {
    const std::string name = Cp1251LowerCase(FileNameOf(path));
    return name.find("ogl_") != std::string::npos || name.find("_ogl") != std::string::npos;
}

bool IsHtmDocument(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    // Only the text after the last dot counts, so "a.htm.bak" is not an htm document and a name
    // without a dot never is.
    return dot != std::string_view::npos && Cp1251LowerCase(name.substr(dot)) == ".htm";
}

bool TakesAnnotations(std::string_view path) {
    return IsHtmDocument(path) && !IsContentsPage(path);
}

TViewSettings ViewSettingsFor(std::string_view path, const TGeneralOptions &options) {
    if (IsContentsPage(path))
        return kContentsPageView;
    return {options.DefFontColor, options.DefBackGround, options.DefFontSize};
}

bool IsFontSize(int size) {
    return size >= kMinFontSize && size <= kMaxFontSize;
}

int ClampFontSize(int size) {
    return std::clamp(size, kMinFontSize, kMaxFontSize);
}

bool IsSizeEditChar(char32_t c) {
    return c >= U'0' && c <= U'9';
}

std::optional<std::string> SizeEditReplacement(std::string_view text, int defaultSize) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || ParseInt32(trimmed))
        return std::nullopt;
    return std::to_string(defaultSize);
}

std::optional<int> SizeEditPosition(std::string_view text) {
    const auto value = ParseInt32(Trim(text));
    if (!value)
        return std::nullopt;
    return ClampFontSize(*value);
}

} // namespace core
