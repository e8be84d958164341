#pragma once
// Navigation over a section's entries in tree order (parents before children), as the chapter
// steps and the caption search walk them.
#include "core/contents/contents_list.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace core {

// True when every ancestor of the entry is expanded.
bool EntryVisible(const TContentsEntries &entries, int index, const std::function<bool(int)> &expanded);

// The next (step +1) or previous (step -1) visible entry after `from`; nullopt at the end.
std::optional<int> StepVisibleEntry(const TContentsEntries &entries, int from, int step,
                                    const std::function<bool(int)> &expanded);

// The first entry with that caption, searching from `start` to the end and then from the start.
std::optional<int> FindCaptionFrom(const TContentsEntries &entries, int start, std::string_view caption);

// The tree shape of a section's entries, as a view over them walks it: the children of an entry (of
// the top level for parent -1) in file order, and an entry's row among its parent's children.
// Four integers an entry, made in one pass.
class TContentsShape {
public:
    TContentsShape() = default;
    explicit TContentsShape(const TContentsEntries &entries);

    // 0 for an entry out of range.
    int ChildCount(int parent) const;
    // -1 when the row or the parent is out of range.
    int Child(int parent, int row) const;
    // -1 for an entry out of range.
    int Row(int entry) const;
    // The parent as the shape places the entry: -1 at the top level or out of range.
    int Parent(int entry) const;

private:
    // Children of parent p in m_children[m_start[p + 1] .. m_start[p + 2]).
    std::vector<int> m_start;
    std::vector<int> m_children;
    std::vector<int> m_row;
    std::vector<int> m_parent;
};

} // namespace core
