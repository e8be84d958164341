#pragma once
// The favourites or the history: at most 15 entries, newest first. The entries live in a fixed
// pool of 15 slots so that a menu can keep one item per slot for the whole run: adding takes the
// lowest free slot or recycles the bottom entry's, deleting frees a slot, and no slot is made or
// lost.
#include "core/favorites/favorite_entry.h"
#include "core/settings/settings_store.h"

#include <array>
#include <vector>

namespace core {

inline constexpr int kFavoritePoolSize = 15;

class TFavoriteList {
public:
    explicit TFavoriteList(TFavoriteKind kind) : m_kind(kind) {}

    TFavoriteKind Kind() const { return m_kind; }
    int Count() const { return static_cast<int>(m_order.size()); }
    // The entry at a list index (0 is the top).
    const TFavoriteEntry &At(int index) const { return m_slots[static_cast<size_t>(SlotAt(index))]; }
    int SlotAt(int index) const { return m_order.at(static_cast<size_t>(index)); }
    // List index of the entry held in a slot, or -1 when the slot is free.
    int IndexOfSlot(int slot) const;
    const TFavoriteEntry &Slot(int slot) const { return m_slots.at(static_cast<size_t>(slot)); }
    std::vector<TFavoriteEntry> Entries() const;

    // Puts a new entry at the top, its title shortened to a caption. When an entry of the same
    // file is listed already nothing changes (it keeps its place, title and position) and the
    // result is -1; otherwise the slot that now holds the entry.
    int Add(const TFavoriteEntry &entry);
    // Removes the entry at a list index; its slot, or -1 when there is no such entry.
    int Delete(int index);

    // Replaces the list by the stored values 0 to 14 in order; missing, empty and unreadable ones
    // are skipped, so gaps in the numbering close up.
    void Load(const TSettingsStore &store);
    // keep: writes the entries under 0, 1, ... and deletes the values after them up to 14.
    // Otherwise deletes all fifteen values. A value that cannot be written is skipped.
    void Save(TSettingsStore &store, bool keep) const;

    // The history at the end of start-up: without SaveHistory but with StartLastWin the list holds
    // the first text shown under the reopened last text, and that first one goes. The slot freed,
    // or -1.
    int DropStartupEntry(bool saveHistory, bool startLastWin);

private:
    int FreeSlot() const;

    TFavoriteKind m_kind;
    std::array<TFavoriteEntry, kFavoritePoolSize> m_slots;
    std::vector<int> m_order; // slots in list order
};

} // namespace core
