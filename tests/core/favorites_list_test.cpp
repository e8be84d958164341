// The favourites and history lists: adding, the caption rule, recycling, deleting and the
// start-up entry of the history.
#include "core/favorites/favorite_list.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::TFavoriteEntry;
using core::TFavoriteKind;
using core::TFavoriteList;

// Builds an entry with Idnf 0, so the list tests vary only the file name, title and section.
TFavoriteEntry Entry(const std::string &file, const std::string &title = "t", int section = 0) {
    return TFavoriteEntry{0, section, title, file};
}

// Gives the file names in list order, top entry first.
std::vector<std::string> Files(const TFavoriteList &list) {
    std::vector<std::string> out;
    for (const auto &e : list.Entries())
        out.push_back(e.FileName);
    return out;
}

// CaptionOf keeps a title of up to 70 bytes whole; a longer one is cut to its first 70 bytes plus
// "...". Add applies the same rule to the stored title. Worked example: 69 'a' then "bc" makes 71
// bytes, so 69 'a' and "b" are kept and "..." follows.
TEST(FavoriteCaption, cases_titlesLongerThan70GetTheirFirst70AndDots) {
    const std::string cyr71(71, '\xC0'); // 71 Cyrillic capital A: one byte each
    struct Case {
        const char *name;
        std::string title;
        std::string expected;
    } const cases[] = {
        {"empty", "", ""},
        {"69 characters stay", std::string(69, 'a'), std::string(69, 'a')},
        {"exactly 70 stay whole", std::string(70, 'a'), std::string(70, 'a')},
        {"71 are cut to 70 and dots", std::string(69, 'a') + "bc", std::string(69, 'a') + "b..."},
        {"Cyrillic counts one character a byte", cyr71, std::string(70, '\xC0') + "..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::CaptionOf(c.title), c.expected);
        TFavoriteList list(TFavoriteKind::Favorite);
        list.Add(Entry("a.htm=0", c.title));
        EXPECT_EQ(list.At(0).Title, c.expected);
    }
}

// Add puts the new entry at the top and returns the slot it gave, the lowest number no entry
// holds. After b leaves, slot 1 is free, so d gets 1 although it shows at index 0. The arguments 3
// and -1 name no entry, so Delete returns -1 and the count stays 3.
TEST(FavoriteList, newEntriesGoToTheTop_inTheLowestFreeSlot) {
    TFavoriteList list(TFavoriteKind::Favorite);
    EXPECT_EQ(list.Add(Entry("a.htm=1")), 0);
    EXPECT_EQ(list.Add(Entry("b.htm=2")), 1);
    EXPECT_EQ(list.Add(Entry("c.htm=3")), 2);
    EXPECT_EQ(Files(list), (std::vector<std::string>{"c.htm=3", "b.htm=2", "a.htm=1"}));
    EXPECT_EQ(list.Delete(1), 1); // b leaves, its slot is free again
    EXPECT_EQ(list.IndexOfSlot(1), -1);
    EXPECT_EQ(list.Add(Entry("d.htm=4")), 1);
    EXPECT_EQ(Files(list), (std::vector<std::string>{"d.htm=4", "c.htm=3", "a.htm=1"}));
    EXPECT_EQ(list.IndexOfSlot(1), 0);
    EXPECT_EQ(list.Delete(3), -1);
    EXPECT_EQ(list.Delete(-1), -1);
    EXPECT_EQ(list.Count(), 3);
}

// The list holds at most 15 entries. The 16th takes over the slot of the bottom entry, the oldest
// (f1 with slot 0), removes it, and shows at the top, so f2 becomes the bottom entry.
TEST(FavoriteList, sixteenthEntry_recyclesTheBottomEntrysSlot_andTheListKeeps15) {
    TFavoriteList list(TFavoriteKind::Favorite);
    for (int i = 1; i <= 15; ++i)
        ASSERT_EQ(list.Add(Entry("f" + std::to_string(i) + ".htm=0", "T" + std::to_string(i))), i - 1);
    ASSERT_EQ(list.Count(), 15);
    EXPECT_EQ(list.At(14).FileName, "f1.htm=0");
    const int slot = list.Add(TFavoriteEntry{0, 4, "Sixteen", "f16.htm=77"});
    EXPECT_EQ(slot, 0); // f1 held slot 0
    EXPECT_EQ(list.Count(), 15);
    EXPECT_EQ(list.At(0), (TFavoriteEntry{0, 4, "Sixteen", "f16.htm=77"}));
    EXPECT_EQ(list.At(14).FileName, "f2.htm=0");
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_NE(list.At(i).FileName, "f1.htm=0");
    // And again: the 17th takes f2's slot.
    EXPECT_EQ(list.Add(Entry("f17.htm=0")), 1);
}

// An entry whose name before '=' matches an existing one, ignoring letter case, is not added: Add
// returns -1. The old entry is neither moved to the top nor updated.
TEST(FavoriteList, sameTextAgain_changesNothing) {
    struct Case {
        const char *name;
        TFavoriteKind kind;
        std::string first, again;
    } const cases[] = {
        {"favourite at another scroll position", TFavoriteKind::Favorite, "paper.htm=120", "paper.htm=900"},
        {"favourite in other letter case", TFavoriteKind::Favorite, "Paper.HTM=120", "pAPER.htm=5"},
        {"Cyrillic name in other letter case", TFavoriteKind::Favorite, "\xF0\xE5\xF4.htm=1", "\xD0\xC5\xD4.HTM=2"},
        {"revisited text", TFavoriteKind::Visited, "paper.htm", "paper.htm"},
        {"revisited text with a scroll part", TFavoriteKind::Visited, "paper.htm", "PAPER.htm=3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFavoriteList list(c.kind);
        list.Add(Entry(c.first, "Old title", 2));
        list.Add(Entry("other.htm"));
        const auto before = list.Entries();
        EXPECT_EQ(list.Add(Entry(c.again, "New title", 5)), -1);
        EXPECT_EQ(list.Entries(), before); // the entry keeps its place, title, section and position
        // other.htm was added last and sits at the top, so the first entry is still at index 1
        // with its first spelling.
        EXPECT_EQ(list.At(1).FileName, c.first);
    }
}

// Names are compared whole up to the '=', so a shared start does not make a duplicate.
TEST(FavoriteList, differentNamesWithTheSameStart_areNoDuplicates) {
    TFavoriteList list(TFavoriteKind::Favorite);
    list.Add(Entry("paper.htm=1"));
    EXPECT_GE(list.Add(Entry("paper.html=1")), 0);
    EXPECT_GE(list.Add(Entry("pape.htm=1")), 0);
    EXPECT_EQ(list.Count(), 3);
}

// A history list sets Idnf to 0 whatever the entry brought; a favourites list keeps it.
TEST(FavoriteList, historyEntriesCarryNoIdentifier) {
    TFavoriteList list(TFavoriteKind::Visited);
    list.Add(TFavoriteEntry{7, 1, "t", "a.htm"});
    EXPECT_EQ(list.At(0).Idnf, 0);
    TFavoriteList favorites(TFavoriteKind::Favorite);
    favorites.Add(TFavoriteEntry{7, 1, "t", "a.htm=0"});
    EXPECT_EQ(favorites.At(0).Idnf, 7);
}

// DropStartupEntry removes the entry second from the top only when history is not saved, the last
// window is restored and at least two entries exist. It returns a slot of 0 or more only when it
// removes one.
TEST(FavoriteList, dropStartupEntry_onlyWithoutSaveHistoryAndWithStartLastWin) {
    struct Case {
        const char *name;
        bool saveHistory, startLastWin;
        int entries;
        std::vector<std::string> expected;
    } const cases[] = {
        {"history off, last window on: the second from the top goes", false, true, 3, {"last.htm", "first.htm"}},
        {"two entries: the lower goes", false, true, 2, {"last.htm"}},
        {"one entry: nothing to drop", false, true, 1, {"last.htm"}},
        {"history on", true, true, 2, {"last.htm", "start.htm"}},
        {"last window off", false, false, 2, {"last.htm", "start.htm"}},
        {"both on the defaults", true, false, 2, {"last.htm", "start.htm"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFavoriteList list(TFavoriteKind::Visited);
        const char *files[] = {"first.htm", "start.htm", "last.htm"};
        // Adds the last c.entries names in array order, so last.htm is always the top entry and
        // start.htm, when present, is second.
        for (int i = 3 - c.entries; i < 3; ++i)
            list.Add(Entry(files[i]));
        // The expected drop decision, worked out from the case's flags and entry count.
        const bool drops = !c.saveHistory && c.startLastWin && c.entries >= 2;
        const int slot = list.DropStartupEntry(c.saveHistory, c.startLastWin);
        EXPECT_EQ(slot >= 0, drops);
        EXPECT_EQ(Files(list), c.expected);
    }
}

} // namespace
