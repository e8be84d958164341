/*
 * Walks a section's entries through their parent links, to decide visibility, to step between
 * visible entries and to search captions in a cycle. TContentsShape turns the parent links into a
 * compact child index. It counts children for each parent, makes the counts into start offsets,
 * and then fills each parent's range in file order. Views can then ask for child counts, children
 * and rows without scanning the list.
 */
#include "core/contents/contents_nav.h"

#include "core/text/codepage.h"

namespace core {

// The index must be in range, because it is not checked. The cost grows with the entry's depth;
// expanded is asked about entry indices.
bool EntryVisible(const TContentsEntries &entries, int index, const std::function<bool(int)> &expanded) {
    for (int p = entries[index].Parent; p >= 0; p = entries[p].Parent)
        if (!expanded(p))
            return false;
    return true;
}

std::optional<int> StepVisibleEntry(const TContentsEntries &entries, int from, int step,
                                    const std::function<bool(int)> &expanded) {
    const int n = static_cast<int>(entries.size());
    // Hidden entries are passed over; leaving either end of the list gives nullopt.
    for (int i = from + step; i >= 0 && i < n; i += step)
        if (EntryVisible(entries, i, expanded))
            return i;
    return std::nullopt;
}

std::optional<int> FindCaptionFrom(const TContentsEntries &entries, int start, std::string_view caption) {
    const int n = static_cast<int>(entries.size());
    if (n == 0)
        return std::nullopt;
    // A start out of range begins at 0. For example, with n = 5 and start 3, entries are checked
    // in the order 3, 4, 0, 1, 2.
    if (start < 0 || start >= n)
        start = 0;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (SameTextNoCase(entries[i].Caption, caption))
            return i;
    }
    return std::nullopt;
}

TContentsShape::TContentsShape(const TContentsEntries &entries) {
    const int n = static_cast<int>(entries.size());
    // Slot 0 is the top level, slot p + 1 entry p; a parent that does not come before its child
    // (never so in a list that was read) puts the child at the top level.
    const auto slot = [&](int i) {
        const int p = entries[static_cast<size_t>(i)].Parent;
        return p >= 0 && p < i ? p + 1 : 0;
    };
    // There are n + 2 counters for n + 1 slots: slot s is counted at s + 1, so after the prefix
    // sum m_start[s] is where slot s begins. For example, parents -1, 0, 0 count to [0,1,2,0,0]
    // and sum to [0,1,3,3,3], so the top level owns [0,1) and entry 0 owns [1,3).
    m_start.assign(static_cast<size_t>(n) + 2, 0);
    for (int i = 0; i < n; ++i)
        ++m_start[static_cast<size_t>(slot(i)) + 1];
    for (size_t k = 1; k < m_start.size(); ++k)
        m_start[k] += m_start[k - 1];
    m_children.resize(static_cast<size_t>(n));
    m_row.resize(static_cast<size_t>(n));
    m_parent.resize(static_cast<size_t>(n));
    // Counts the children already placed in each slot. This gives each entry its row, and it keeps
    // file order within a parent.
    std::vector<int> filled(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        const auto s = static_cast<size_t>(slot(i));
        m_row[static_cast<size_t>(i)] = filled[s];
        // The slot minus one, so a parent that is rejected by slot() shows as -1 here too.
        m_parent[static_cast<size_t>(i)] = static_cast<int>(s) - 1;
        const int at = m_start[s] + filled[s]++;
        m_children[static_cast<size_t>(at)] = i;
    }
}

int TContentsShape::ChildCount(int parent) const {
    const int slot = parent + 1;
    // Parent -1 is slot 0. A parent below -1 or past the last entry gives 0, because slot + 1 must
    // index a real end offset.
    if (slot < 0 || static_cast<size_t>(slot) + 1 >= m_start.size())
        return 0;
    return m_start[static_cast<size_t>(slot) + 1] - m_start[static_cast<size_t>(slot)];
}

int TContentsShape::Child(int parent, int row) const {
    if (row < 0 || row >= ChildCount(parent))
        return -1;
    const int slot = parent + 1;
    const int at = m_start[static_cast<size_t>(slot)] + row;
    return m_children[static_cast<size_t>(at)];
}

int TContentsShape::Row(int entry) const {
    return entry >= 0 && static_cast<size_t>(entry) < m_row.size() ? m_row[static_cast<size_t>(entry)] : -1;
}

int TContentsShape::Parent(int entry) const {
    return entry >= 0 && static_cast<size_t>(entry) < m_parent.size() ? m_parent[static_cast<size_t>(entry)] : -1;
}

} // namespace core
