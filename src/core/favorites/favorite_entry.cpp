#include "core/favorites/favorite_entry.h"

#include "core/layout/layout_fields.h"
#include "core/text_window/text_path.h"

namespace core {
namespace {

constexpr std::string_view kIdnfKey = "idnf=";
constexpr std::string_view kSectionKey = "section=";
constexpr std::string_view kTitleKey = "title=";
constexpr std::string_view kFileNameKey = "filename=";

// One-based position right after the first occurrence of the key, or nullopt when it is absent.
std::optional<int> AfterKey(std::string_view value, std::string_view key) {
    const size_t at = value.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    return static_cast<int>(at + key.size()) + 1;
}

int NumberAfter(std::string_view value, std::string_view key) {
    const auto at = AfterKey(value, key);
    return at ? ReadNumberAt(value, *at) : kNoNumber;
}

std::string TextAfter(std::string_view value, std::string_view key) {
    const auto at = AfterKey(value, key);
    return at ? ReadValueAt(value, *at) : std::string();
}

// The file reference is written last, after the title; a title may itself hold "filename=" (and
// a ';' in front of it), so the last ";filename=" is the one the writer put there.
std::string FileNameOfValue(std::string_view value) {
    const std::string marker = ";" + std::string(kFileNameKey);
    const size_t last = value.rfind(marker);
    if (last != std::string_view::npos)
        return ReadValueAt(value, static_cast<int>(last + marker.size()) + 1);
    return TextAfter(value, kFileNameKey);
}

} // namespace

std::string CaptionOf(std::string_view title) {
    if (title.size() <= kCaptionLimit)
        return std::string(title);
    return std::string(title.substr(0, kCaptionLimit)) + "...";
}

bool SameFileReference(std::string_view a, std::string_view b) {
    return SameTextNoCase(KeyOf(a), KeyOf(b));
}

std::string StoredValueName(TFavoriteKind kind, int index) {
    return (kind == TFavoriteKind::Favorite ? "Favorite" : "TextVisited") + std::to_string(index);
}

std::string FormatStoredEntry(TFavoriteKind kind, const TFavoriteEntry &entry) {
    std::string out;
    if (kind == TFavoriteKind::Favorite)
        out = std::string(kIdnfKey) + std::to_string(entry.Idnf);
    out += ";" + std::string(kSectionKey) + std::to_string(entry.Section);
    out += ";" + std::string(kTitleKey) + entry.Title;
    out += ";" + std::string(kFileNameKey) + entry.FileName;
    return out;
}

std::optional<TFavoriteEntry> ParseStoredEntry(TFavoriteKind kind, std::string_view value) {
    TFavoriteEntry entry;
    entry.FileName = FileNameOfValue(value);
    if (entry.FileName.empty())
        return std::nullopt;
    if (kind == TFavoriteKind::Favorite)
        entry.Idnf = NumberAfter(value, kIdnfKey);
    entry.Section = NumberAfter(value, kSectionKey);
    entry.Title = TextAfter(value, kTitleKey);
    return entry;
}

} // namespace core
