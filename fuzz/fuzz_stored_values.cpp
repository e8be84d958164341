// Any bytes as values stored in the settings: the favourites and the history (fifteen string
// values, any of them of the wrong type) and the tree font settings. What is read is written and
// read again unchanged, and the lists keep their pool of fifteen slots whole. The first byte
// chooses the kind of values and the types of the values that are not strings.
#include "fuzz_util.h"

#include "core/favorites/favorite_entry.h"
#include "core/favorites/favorite_list.h"
#include "core/layout/layout_fields.h"
#include "core/settings/settings_store.h"
#include "core/tree/tree_font.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The count must lie in the pool's range. Each position maps to its own slot in range, IndexOfSlot
// inverts SlotAt, and every unused slot reports -1.
void CheckPool(const core::TFavoriteList &list) {
    QM_FUZZ_CHECK(list.Count() >= 0 && list.Count() <= core::kFavoritePoolSize);
    std::set<int> slots;
    for (int i = 0; i < list.Count(); ++i) {
        const int slot = list.SlotAt(i);
        QM_FUZZ_CHECK(slot >= 0 && slot < core::kFavoritePoolSize && slots.insert(slot).second);
        QM_FUZZ_CHECK(list.IndexOfSlot(slot) == i);
    }
    for (int slot = 0; slot < core::kFavoritePoolSize; ++slot)
        QM_FUZZ_CHECK(slots.count(slot) || list.IndexOfSlot(slot) == -1);
}

// Bit i % 8 of types makes value i an integer, so bits repeat past eight values. For example,
// types 0b101 turns values 0, 2, 8 and 10 into integers.
void Favorites(core::TFavoriteKind kind, uint8_t types, const std::vector<std::string_view> &values) {
    core::TMemorySettingsStore store;
    std::vector<core::TFavoriteEntry> expected;
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string name = core::StoredValueName(kind, static_cast<int>(i));
        if (types >> (i % 8) & 1) {
            // The length of the value is stored in place of its text.
            store.WriteInteger(name, static_cast<int>(values[i].size())); // of the wrong type: skipped
            continue;
        }
        store.WriteString(name, std::string(values[i]));
        // Only values that ParseStoredEntry accepts go into expected, in stored order, and Load
        // must reproduce that list.
        if (const auto entry = core::ParseStoredEntry(kind, values[i])) {
            QM_FUZZ_CHECK(!entry->FileName.empty());
            // What the writer makes of an entry reads back as that entry.
            QM_FUZZ_CHECK(core::ParseStoredEntry(kind, core::FormatStoredEntry(kind, *entry)) == entry);
            expected.push_back(*entry);
        }
    }
    core::TFavoriteList list(kind);
    list.Load(store);
    CheckPool(list);
    QM_FUZZ_CHECK(list.Entries() == expected);

    core::TMemorySettingsStore saved;
    // Saved into an empty store: the entries must reload unchanged, and no value may exist under a
    // name past the count.
    list.Save(saved, true);
    core::TFavoriteList reloaded(kind);
    reloaded.Load(saved);
    QM_FUZZ_CHECK(reloaded.Entries() == list.Entries());
    for (int i = list.Count(); i < core::kFavoritePoolSize; ++i)
        QM_FUZZ_CHECK(!saved.ValueExists(core::StoredValueName(kind, i)));

    // Entries of listed files change nothing; new files go to the top, recycling the bottom slot
    // once all fifteen are taken.
    for (const core::TFavoriteEntry &entry : expected)
        QM_FUZZ_CHECK(reloaded.Add(entry) == -1);
    // Adding entries already listed must leave order and contents as they were.
    QM_FUZZ_CHECK(reloaded.Entries() == list.Entries());
    // Each add puts a distinct "newN.htm=N" name at position 0. The count grows by one until it
    // reaches the pool size, then stays there.
    for (size_t i = 0; i < values.size() + 2; ++i) {
        core::TFavoriteEntry entry;
        entry.FileName = "new" + std::to_string(i) + ".htm=" + std::to_string(i);
        entry.Title = std::string(values[i % values.size()]);
        const int before = reloaded.Count();
        const int slot = reloaded.Add(entry);
        QM_FUZZ_CHECK(slot >= 0 && reloaded.SlotAt(0) == slot);
        QM_FUZZ_CHECK(reloaded.At(0).FileName == entry.FileName);
        // The stored title is CaptionOf the typed title, not the typed text itself.
        QM_FUZZ_CHECK(reloaded.At(0).Title == core::CaptionOf(entry.Title));
        QM_FUZZ_CHECK(reloaded.Count() == std::min(before + 1, core::kFavoritePoolSize));
        CheckPool(reloaded);
    }
    // Deletes from the bottom until the list is empty, then checks that the empty pool is whole.
    while (reloaded.Count() > 0)
        QM_FUZZ_CHECK(reloaded.Delete(reloaded.Count() - 1) >= 0);
    CheckPool(reloaded);
    // Called on the emptied list.
    reloaded.DropStartupEntry(false, true);
}

void TreeFont(uint8_t types, const std::vector<std::string_view> &values) {
    core::TMemorySettingsStore store;
    const std::string_view target = core::kTreeFontTargetText;
    for (size_t i = 0; i < values.size() && i < core::kTreeFontValueSuffixes.size(); ++i) {
        const std::string name = core::TreeFontValueName(target, core::kTreeFontValueSuffixes[i]);
        const std::string_view v = values[i];
        // The type rotates with (types + i) % 3: a string, an integer made from up to four raw
        // bytes of the value, or a bool from the low bit of its first byte. With types = 1, value
        // 0 is an integer.
        switch ((types + i) % 3) {
        case 0:
            store.WriteString(name, std::string(v));
            break;
        case 1: {
            int32_t number = 0;
            if (!v.empty())
                std::memcpy(&number, v.data(), std::min(v.size(), sizeof number));
            store.WriteInteger(name, number);
            break;
        }
        default:
            store.WriteBool(name, !v.empty() && (v[0] & 1));
        }
    }
    core::TTreeFontProperties defaults;
    // A non-zero colour in the defaults, for values that are missing or of the wrong type.
    defaults.SelectColor = 0x123456;
    const core::TTreeFontProperties read = core::ReadTreeFont(store, target, defaults);
    QM_FUZZ_CHECK(!read.FontName.empty());
    // Whatever types were stored, only the bold, italic and underline bits may be set.
    QM_FUZZ_CHECK((read.FontStyle & ~(core::fsBold | core::fsItalic | core::fsUnderline)) == 0);

    core::TMemorySettingsStore written;
    QM_FUZZ_CHECK(core::WriteTreeFont(written, target, read));
    // Read back with default-constructed defaults, every field must come from the written values,
    // not from fallbacks.
    QM_FUZZ_CHECK(core::ReadTreeFont(written, target, core::TTreeFontProperties{}) == read);

    // The dialog's fields take whatever was typed.
    for (const std::string_view v : values) {
        // The size text is either the old size or a number within the allowed range.
        const std::string size = core::TreeFontSizeText(v, read.FontSize);
        const auto number = core::ParseInt32(size);
        QM_FUZZ_CHECK(size == std::to_string(read.FontSize) ||
                      (number && *number >= core::kMinTreeFontSize && *number <= core::kMaxTreeFontSize));
        // A colour name that parses must survive the round trip through its name, and so must a
        // style through its text.
        if (const auto color = core::ColorOfName(v))
            QM_FUZZ_CHECK(core::ColorOfName(core::NameOfColor(*color)) == color);
        const core::TFontStyles style = core::StyleOfText(v);
        QM_FUZZ_CHECK(core::StyleOfText(core::TextOfStyle(style)) == style);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // choice % 3 picks favourites, history or tree font, and choice >> 2 gives the types. Choice
    // 7, for example, gives history with types 1.
    const uint8_t choice = data[0];
    const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    // The rest is split into as many parts as the pool has slots.
    const std::vector<std::string_view> values = qm_fuzz::SplitParts(rest, core::kFavoritePoolSize);
    switch (choice % 3) {
    case 0:
        Favorites(core::TFavoriteKind::Favorite, static_cast<uint8_t>(choice >> 2), values);
        break;
    case 1:
        Favorites(core::TFavoriteKind::Visited, static_cast<uint8_t>(choice >> 2), values);
        break;
    default:
        TreeFont(static_cast<uint8_t>(choice >> 2), values);
    }
    return 0;
}
