#include "core/contents/contents_nav.h"

#include "core/text/codepage.h"

namespace core {

bool EntryVisible(const TContentsEntries &entries, int index, const std::function<bool(int)> &expanded) {
    for (int p = entries[index].Parent; p >= 0; p = entries[p].Parent)
        if (!expanded(p))
            return false;
    return true;
}

std::optional<int> StepVisibleEntry(const TContentsEntries &entries, int from, int step,
                                    const std::function<bool(int)> &expanded) {
    const int n = static_cast<int>(entries.size());
    for (int i = from + step; i >= 0 && i < n; i += step)
        if (EntryVisible(entries, i, expanded))
            return i;
    return std::nullopt;
}

std::optional<int> FindCaptionFrom(const TContentsEntries &entries, int start, std::string_view caption) {
    const int n = static_cast<int>(entries.size());
    if (n == 0)
        return std::nullopt;
    if (start < 0 || start >= n)
        start = 0;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (SameTextNoCase(entries[i].Caption, caption))
            return i;
    }
    return std::nullopt;
}

} // namespace core
