// The stored form of the favourites and the history: reading values back, closing gaps, and
// writing and deleting values at exit.
#include "core/favorites/favorite_list.h"
#include "core/layout/layout_fields.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using core::kNoNumber;
using core::TFavoriteEntry;
using core::TFavoriteKind;
using core::TFavoriteList;
using core::TMemorySettingsStore;

using Stored = std::map<std::string, std::string>;

// Writes each pair as a string value. The map hands the pairs over in name order, so the order in
// which a case lists them has no effect on the store.
void Put(TMemorySettingsStore &store, const Stored &values) {
    for (const auto &[name, value] : values)
        store.WriteString(name, value);
}

// Gathers only the values that hold a std::string, keyed by name. Integer and bool values that
// some tests write never appear in an expected map, and a deleted value simply drops out of it.
std::map<std::string, std::string> StringsOf(const TMemorySettingsStore &store) {
    std::map<std::string, std::string> out;
    for (const auto &[name, value] : store.Values())
        if (const auto *s = std::get_if<std::string>(&value))
            out[name] = *s;
    return out;
}

// Each case seeds a store with string values, loads one kind of list from it and compares the
// whole entry list; each entry is given as idnf number, section number, title and file reference.
// Favorite lists read Favorite0 to Favorite14 and Visited lists read TextVisited0 to
// TextVisited14, and a favourite's file reference keeps its "=120" tail. Worked trace: "title=War;
// and peace;filename=w.htm=0" gives the title "War", because the title stops at the first ';', yet
// the file reference is still found after it.
TEST(FavoriteStore, load_cases) {
    struct Case {
        const char *name;
        TFavoriteKind kind;
        Stored stored;
        std::vector<TFavoriteEntry> expected;
    } const cases[] = {
        {"a favourite",
         TFavoriteKind::Favorite,
         {{"Favorite0", "idnf=0;section=2;title=Paper;filename=p.htm=120"}},
         {{0, 2, "Paper", "p.htm=120"}}},
        {"indexes 0 and 2 without 1 load in order",
         TFavoriteKind::Favorite,
         {{"Favorite0", "idnf=0;section=0;title=A;filename=a.htm=1"},
          {"Favorite2", "idnf=0;section=1;title=C;filename=c.htm=3"}},
         {{0, 0, "A", "a.htm=1"}, {0, 1, "C", "c.htm=3"}}},
        {"a ';' in the title cuts it",
         TFavoriteKind::Favorite,
         {{"Favorite0", "idnf=0;section=1;title=War; and peace;filename=w.htm=0"}},
         {{0, 1, "War", "w.htm=0"}}},
        {"'filename=' inside the title does not take the file's place",
         TFavoriteKind::Favorite,
         {{"Favorite0", "idnf=0;section=1;title=On filename=x.htm;filename=real.htm=9"}},
         {{0, 1, "On filename=x.htm", "real.htm=9"}}},
        {"a title holding ';filename=' is cut, and the written file reference counts",
         TFavoriteKind::Favorite,
         {{"Favorite0", "idnf=0;section=1;title=A;filename=x.htm;filename=real.htm=9"}},
         {{0, 1, "A", "real.htm=9"}}},
        {"a history entry",
         TFavoriteKind::Visited,
         {{"TextVisited0", ";section=3;title=Essay;filename=e.htm"}},
         {{0, 3, "Essay", "e.htm"}}},
        {"negative numbers",
         TFavoriteKind::Favorite,
         {{"Favorite0", "idnf=-2;section=-1;title=N;filename=n.htm=-5"}},
         {{-2, -1, "N", "n.htm=-5"}}},
        {"unreadable numbers give -1000 and the entry still loads",
         TFavoriteKind::Favorite,
         {{"Favorite0", "idnf=x;section=--1;title=Odd;filename=o.htm=1"}},
         {{kNoNumber, kNoNumber, "Odd", "o.htm=1"}}},
        {"a number reads on past ';' into the next field",
         TFavoriteKind::Visited,
         {{"TextVisited0", ";section=x;title=S;filename=s7.htm"}},
         {{0, 7, "S", "s7.htm"}}},
        {"missing keys give -1000 and an empty title",
         TFavoriteKind::Favorite,
         {{"Favorite0", "filename=bare.htm"}},
         {{kNoNumber, kNoNumber, "", "bare.htm"}}},
        {"blanks and control characters around fields are trimmed, a tab ends a field",
         TFavoriteKind::Visited,
         {{"TextVisited0", ";section= 4 ;title=  Spaced  ;filename= s.htm\tjunk"}},
         {{0, 4, "Spaced", "s.htm"}}},
        {"empty values, values without a file and garbage are skipped, the rest load",
         TFavoriteKind::Favorite,
         {{"Favorite0", ""},
          {"Favorite1", "idnf=0;section=1;title=No file;filename="},
          {"Favorite2", "complete nonsense"},
          {"Favorite3", "idnf=0;section=1;title=Good;filename=g.htm=2"}},
         {{0, 1, "Good", "g.htm=2"}}},
        {"index 15, the unnumbered value and the other list are not read",
         TFavoriteKind::Visited,
         {{"TextVisited", "last.htm"},
          {"TextVisited15", ";section=0;title=X;filename=x.htm"},
          {"Favorite0", "idnf=0;section=0;title=F;filename=f.htm=0"},
          {"TextVisited14", ";section=0;title=Y;filename=y.htm"}},
         {{0, 0, "Y", "y.htm"}}},
        {"Windows-1251 titles load as bytes",
         TFavoriteKind::Visited,
         {{"TextVisited0", ";section=0;title=\xCA\xF3\xF0\xF1\xEE\xE2\xE0\xFF;filename=k.htm"}},
         {{0, 0, "\xCA\xF3\xF0\xF1\xEE\xE2\xE0\xFF", "k.htm"}}},
    };
    // Every case gets a fresh store and list, so no value or entry from an earlier case can reach
    // a later comparison.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMemorySettingsStore store;
        Put(store, c.stored);
        TFavoriteList list(c.kind);
        list.Load(store);
        EXPECT_EQ(list.Entries(), c.expected);
    }
}

// The integer under Favorite0 and the bool under Favorite1 are not strings, so Load passes over
// them. The string under Favorite2 then becomes entry 0, which is why the list counts one entry
// and At(0) holds that string's file.
TEST(FavoriteStore, valueOfAnotherType_isSkipped_andTheRestLoad) {
    TMemorySettingsStore store;
    store.WriteInteger("Favorite0", 5);
    store.WriteBool("Favorite1", true);
    store.WriteString("Favorite2", "idnf=0;section=0;title=T;filename=t.htm=0");
    TFavoriteList list(TFavoriteKind::Favorite);
    list.Load(store);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0).FileName, "t.htm=0");
}

// Load packs Favorite0 and Favorite2 into entries 0 and 1. Save with true then writes them under
// Favorite0 and Favorite1 and removes Favorite2, so exactly two values remain.
TEST(FavoriteStore, gapsClose_atExitTheEntriesAreRenumbered_andTheOldIndexDeleted) {
    TMemorySettingsStore store;
    Put(store, {{"Favorite0", "idnf=0;section=0;title=A;filename=a.htm=1"},
                {"Favorite2", "idnf=0;section=1;title=C;filename=c.htm=3"}});
    TFavoriteList list(TFavoriteKind::Favorite);
    list.Load(store);
    list.Save(store, true);
    EXPECT_EQ(StringsOf(store), (Stored{{"Favorite0", "idnf=0;section=0;title=A;filename=a.htm=1"},
                                        {"Favorite1", "idnf=0;section=1;title=C;filename=c.htm=3"}}));
}

// Add puts each new entry first, so the entry added second is written under Favorite0. A
// 70-character title is written whole, while a 71-character one is written as its first 70
// characters and "...". The favourite form begins with "idnf=", and the history form begins with
// ";section=" and has no idnf.
TEST(FavoriteStore, save_writesEachForm_withTheCaptionAsShown) {
    TMemorySettingsStore store;
    TFavoriteList favorites(TFavoriteKind::Favorite);
    favorites.Add({0, 2, std::string(70, 'a'), "seventy.htm=10"});
    favorites.Add({0, 3, std::string(71, 'b'), "seventyone.htm=20"});
    favorites.Save(store, true);
    TFavoriteList history(TFavoriteKind::Visited);
    history.Add({0, 1, "Visited", "v.htm"});
    history.Save(store, true);
    EXPECT_EQ(
        StringsOf(store),
        (Stored{{"Favorite0", "idnf=0;section=3;title=" + std::string(70, 'b') + "...;filename=seventyone.htm=20"},
                {"Favorite1", "idnf=0;section=2;title=" + std::string(70, 'a') + ";filename=seventy.htm=10"},
                {"TextVisited0", ";section=1;title=Visited;filename=v.htm"}}));
    // What was written reads back the same.
    TFavoriteList again(TFavoriteKind::Favorite);
    again.Load(store);
    // The test expects the reloaded entries to equal the list's own entries. So the title the list
    // holds for the second entry is the written caption of 70 letters and "...", not the 71
    // letters passed to Add.
    EXPECT_EQ(again.Entries(), favorites.Entries());
}

// Fifteen stale values sit at Favorite0 to Favorite14 and the list holds one entry. Save
// overwrites Favorite0 and deletes Favorite1 to Favorite14, while Favorite15 and the unnumbered
// TextVisited are left alone.
TEST(FavoriteStore, save_deletesSurplusValuesUpTo14_andLeavesOtherValues) {
    TMemorySettingsStore store;
    for (int i = 0; i < 15; ++i)
        store.WriteString("Favorite" + std::to_string(i), "stale");
    store.WriteString("TextVisited", "last.htm");
    store.WriteString("Favorite15", "not ours");
    TFavoriteList list(TFavoriteKind::Favorite);
    list.Add({0, 0, "One", "one.htm=0"});
    list.Save(store, true);
    EXPECT_EQ(StringsOf(store), (Stored{{"Favorite0", "idnf=0;section=0;title=One;filename=one.htm=0"},
                                        {"Favorite15", "not ours"},
                                        {"TextVisited", "last.htm"}}));
}

// With false as the second argument, a history list deletes TextVisited0 to TextVisited14 and
// writes none of its fifteen entries; the unnumbered TextVisited value stays.
TEST(FavoriteStore, historyWithoutSaveHistory_deletesAllFifteenValues_evenWithAFullList) {
    TMemorySettingsStore store;
    TFavoriteList list(TFavoriteKind::Visited);
    for (int i = 0; i < 15; ++i) {
        store.WriteString("TextVisited" + std::to_string(i), ";section=0;title=T;filename=s" + std::to_string(i));
        list.Add({0, 0, "T", "v" + std::to_string(i) + ".htm"});
    }
    store.WriteString("TextVisited", "last.htm");
    ASSERT_EQ(list.Count(), 15);
    list.Save(store, false);
    EXPECT_EQ(StringsOf(store), (Stored{{"TextVisited", "last.htm"}}));

    list.Save(store, true); // with SaveHistory all fifteen are written
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(store.ValueExists("TextVisited" + std::to_string(i))) << i;
}

// A store that refuses some names, as a registry value that cannot be written.
class TRefusingStore : public TMemorySettingsStore {
public:
    // Names for which WriteString fails and stores nothing.
    std::set<std::string> refused;
    // Returns false for a refused name without storing anything; any other name goes on to the
    // in-memory store, so afterwards only the refused value is missing.
    bool WriteString(const std::string &name, const std::string &value) override {
        return refused.count(name) ? false : TMemorySettingsStore::WriteString(name, value);
    }
};

// Adding C, B, A leaves the order A, B, C, since each Add goes first. The write of B under
// Favorite1 is refused, and the other two keep indexes 0 and 2: the failed entry leaves a gap
// instead of moving C down.
TEST(FavoriteStore, aValueThatCannotBeWritten_skipsThatEntryOnly) {
    TRefusingStore store;
    store.refused = {"Favorite1"};
    TFavoriteList list(TFavoriteKind::Favorite);
    list.Add({0, 0, "C", "c.htm=0"});
    list.Add({0, 0, "B", "b.htm=0"});
    list.Add({0, 0, "A", "a.htm=0"});
    list.Save(store, true);
    EXPECT_EQ(StringsOf(store), (Stored{{"Favorite0", "idnf=0;section=0;title=A;filename=a.htm=0"},
                                        {"Favorite2", "idnf=0;section=0;title=C;filename=c.htm=0"}}));
}

} // namespace
