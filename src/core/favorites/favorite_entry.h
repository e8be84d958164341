#pragma once
// One entry of the favourites or of the history of visited texts, and its stored form. Each entry
// is one string value under the collection's settings (Windows-1251):
//   "Favorite<i>"    = "idnf=" id ";section=" section ";title=" caption ";filename=" file reference
//   "TextVisited<i>" = ";section=" section ";title=" caption ";filename=" file reference
// i is 0 to 14, 0 being the top entry. The file reference is the text's file name without folder,
// for favourites followed by "=" and the viewer's vertical scroll position.
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class TFavoriteKind { Favorite, Visited };

struct TFavoriteEntry {
    int Idnf = 0;      // 0 for every entry the reader adds; the history has none
    int Section = 0;   // section index current when the entry was made
    std::string Title; // the menu caption
    std::string FileName;

    bool operator==(const TFavoriteEntry &) const = default;
};

// A caption keeps at most this many characters of the title; a longer one ends in "...".
inline constexpr size_t kCaptionLimit = 70;

std::string CaptionOf(std::string_view title);

// Two file references name the same text: their parts before the first "=" are equal without
// regard to case (Latin and Cyrillic).
bool SameFileReference(std::string_view a, std::string_view b);

// "Favorite" or "TextVisited" followed by the index.
std::string StoredValueName(TFavoriteKind kind, int index);

std::string FormatStoredEntry(TFavoriteKind kind, const TFavoriteEntry &entry);

// Reads a stored value. Each field starts after its key and ends at ';', a control character or
// the end; a number that cannot be read is kNoNumber. nullopt when the value names no file, since
// such an entry could open nothing.
std::optional<TFavoriteEntry> ParseStoredEntry(TFavoriteKind kind, std::string_view value);

} // namespace core
