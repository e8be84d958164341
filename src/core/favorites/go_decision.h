#pragma once
// Whether an entry of the favourites or the history may be opened. A stored entry can outlive its
// collection's shape: its section may be gone (or unreadable, kNoNumber) and its text may have
// left the archive. Such an entry opens nothing and the reader is told why.
#include "core/favorites/favorite_entry.h"

#include <functional>
#include <string>
#include <string_view>

namespace core {

// Texts for the reader, Windows-1251.
// "Раздел, к которому относится эта запись, в коллекции отсутствует."
inline constexpr std::string_view kGoSectionMissing =
    "\xD0\xE0\xE7\xE4\xE5\xEB, \xEA \xEA\xEE\xF2\xEE\xF0\xEE\xEC\xF3 \xEE\xF2\xED\xEE\xF1\xE8\xF2\xF1\xFF "
    "\xFD\xF2\xE0 \xE7\xE0\xEF\xE8\xF1\xFC, \xE2 \xEA\xEE\xEB\xEB\xE5\xEA\xF6\xE8\xE8 "
    "\xEE\xF2\xF1\xF3\xF2\xF1\xF2\xE2\xF3\xE5\xF2.";
// "Текста этой записи больше нет в коллекции."
inline constexpr std::string_view kGoTextMissing =
    "\xD2\xE5\xEA\xF1\xF2\xE0 \xFD\xF2\xEE\xE9 \xE7\xE0\xEF\xE8\xF1\xE8 \xE1\xEE\xEB\xFC\xF8\xE5 \xED\xE5\xF2 "
    "\xE2 \xEA\xEE\xEB\xEB\xE5\xEA\xF6\xE8\xE8.";

struct TGoDecision {
    bool MayOpen = false;
    // The text path to open: collection folder + file name, and "=" + scroll position when the
    // entry gives a readable one.
    std::string TextPath;
    // Why nothing opens; empty when the entry may open.
    std::string Message;
};

// textExists is asked about collectionFolder + the entry's file name (without its scroll part).
// A file name with a folder in it, or "." or "..", is no text of the collection: the lists store
// bare names.
TGoDecision DecideGoTo(const TFavoriteEntry &entry, int sectionCount, const std::string &collectionFolder,
                       const std::function<bool(const std::string &path)> &textExists);

} // namespace core
