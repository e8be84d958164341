/*
 * Holds up to 15 entries in the fixed array m_slots, with m_order listing the slots in list order,
 * newest first. Add, Delete and Load change only which slots m_order names, so each slot keeps its
 * index for the whole run.
 */
#include "core/favorites/favorite_list.h"

#include <algorithm>

namespace core {

int TFavoriteList::IndexOfSlot(int slot) const {
    const auto it = std::find(m_order.begin(), m_order.end(), slot);
    return it == m_order.end() ? -1 : static_cast<int>(it - m_order.begin());
}

std::vector<TFavoriteEntry> TFavoriteList::Entries() const {
    std::vector<TFavoriteEntry> out;
    for (int slot : m_order)
        out.push_back(m_slots[static_cast<size_t>(slot)]);
    return out;
}

int TFavoriteList::FreeSlot() const {
    for (int slot = 0; slot < kFavoritePoolSize; ++slot)
        if (IndexOfSlot(slot) < 0)
            return slot;
    return -1;
}

// The duplicate test goes by SameFileReference, which ignores the scroll part, so the same text at
// another position is refused.
int TFavoriteList::Add(const TFavoriteEntry &entry) {
    for (int slot : m_order)
        if (SameFileReference(m_slots[static_cast<size_t>(slot)].FileName, entry.FileName))
            return -1;
    int slot = -1;
    // A full list recycles the bottom entry's slot: that entry drops out and the new one takes its
    // slot at the top.
    if (Count() >= kFavoritePoolSize) {
        slot = m_order.back();
        m_order.pop_back();
    } else {
        slot = FreeSlot();
        if (slot < 0)
            return -1;
    }
    TFavoriteEntry &target = m_slots[static_cast<size_t>(slot)];
    target = entry;
    target.Title = CaptionOf(entry.Title);
    if (m_kind == TFavoriteKind::Visited)
        target.Idnf = 0;
    m_order.insert(m_order.begin(), slot);
    return slot;
}

int TFavoriteList::Delete(int index) {
    if (index < 0 || index >= Count())
        return -1;
    // The slot keeps its old contents but counts as free from now on, since IndexOfSlot no longer
    // finds it.
    const int slot = m_order[static_cast<size_t>(index)];
    m_order.erase(m_order.begin() + index);
    return slot;
}

void TFavoriteList::Load(const TSettingsStore &store) {
    m_order.clear();
    for (int i = 0; i < kFavoritePoolSize; ++i) {
        const std::optional<std::string> value = store.ReadString(StoredValueName(m_kind, i));
        if (!value || value->empty())
            continue;
        const std::optional<TFavoriteEntry> entry = ParseStoredEntry(m_kind, *value);
        if (!entry)
            continue;
        // Never -1: the list was cleared and each of the fifteen passes adds at most one slot, so
        // right after a Load slot k holds list index k.
        const int slot = FreeSlot();
        m_slots[static_cast<size_t>(slot)] = *entry;
        m_order.push_back(slot);
    }
}

void TFavoriteList::Save(TSettingsStore &store, bool keep) const {
    int first = 0;
    if (keep) {
        for (int i = 0; i < Count(); ++i)
            store.WriteString(StoredValueName(m_kind, i), FormatStoredEntry(m_kind, At(i)));
        first = Count();
    }
    for (int i = first; i < kFavoritePoolSize; ++i)
        store.DeleteValue(StoredValueName(m_kind, i));
}

int TFavoriteList::DropStartupEntry(bool saveHistory, bool startLastWin) {
    if (saveHistory || !startLastWin)
        return -1;
    return Delete(1);
}

} // namespace core
