/*
 * Checks a stored entry against the collection's current shape: first that its section index is in
 * range, then that its bare file name names an existing text under the collection folder. Only
 * then does it build the path to open, carrying the entry's scroll position.
 */
#include "core/favorites/go_decision.h"

#include "core/layout/layout_fields.h"
#include "core/text_window/text_path.h"

namespace core {
namespace {

bool IsBareFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

TGoDecision Refused(std::string_view message) {
    TGoDecision d;
    d.Message = std::string(message);
    return d;
}

} // namespace

TGoDecision DecideGoTo(const TFavoriteEntry &entry, int sectionCount, const std::string &collectionFolder,
                       const std::function<bool(const std::string &path)> &textExists) {
    // Sections count from 0: with 3 sections, 0 to 2 pass.
    if (entry.Section < 0 || entry.Section >= sectionCount)
        return Refused(kGoSectionMissing);
    const std::string file = KeyOf(entry.FileName);
    // An empty textExists refuses the entry instead of being called.
    if (!IsBareFileName(file) || !textExists || !textExists(collectionFolder + file))
        return Refused(kGoTextMissing);
    TGoDecision d;
    d.MayOpen = true;
    d.TextPath = collectionFolder + file;
    // A scroll part that does not read opens the text at its top rather than not at all.
    if (const auto split = SplitTextPath(entry.FileName); split && split->Scroll != 0)
        d.TextPath += "=" + std::to_string(split->Scroll);
    return d;
}

} // namespace core
