// Going to a favourite or history entry: a section or text the collection no longer has opens
// nothing and tells the reader.
#include "core/archive/content_source.h"
#include "core/favorites/favorite_list.h"
#include "core/favorites/go_decision.h"
#include "core/layout/layout_fields.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::TFavoriteEntry;

// Text paths are this prefix plus the file name with a backslash separator, as the source stores
// them.
const std::string kFolder = "Coll\\";

// The call passes three sections, so only sections 0 to 2 may open. The entry's file name is
// "name" or "name=position". Existence is asked for the name alone, and TextPath keeps "=position"
// only when it reads as a nonzero number. A name that is empty, holds '/', '\' or is ".." gives
// the text-missing message.
TEST(FavoriteGo, cases) {
    core::TMemoryContentSource source;
    source.Add("Coll\\paper.htm", "<html></html>");
    source.Add("Coll\\other.htm", "<html></html>");
    struct Case {
        const char *name;
        TFavoriteEntry entry;
        bool mayOpen;
        std::string textPath;
        std::string_view message;
    } const cases[] = {
        {"favourite opens at its position", {0, 1, "T", "paper.htm=120"}, true, "Coll\\paper.htm=120", {}},
        {"history entry opens at the top", {0, 0, "T", "other.htm"}, true, "Coll\\other.htm", {}},
        {"position 0 opens at the top", {0, 2, "T", "paper.htm=0"}, true, "Coll\\paper.htm", {}},
        {"a tail after a second '=' is ignored", {0, 2, "T", "paper.htm=40=x"}, true, "Coll\\paper.htm=40", {}},
        {"an unreadable position opens at the top", {0, 2, "T", "paper.htm=abc"}, true, "Coll\\paper.htm", {}},
        {"the name in another letter case", {0, 0, "T", "PAPER.HTM=5"}, true, "Coll\\PAPER.HTM=5", {}},
        {"last section", {0, 2, "T", "paper.htm"}, true, "Coll\\paper.htm", {}},
        {"section past the last", {0, 3, "T", "paper.htm"}, false, "", core::kGoSectionMissing},
        {"negative section", {0, -1, "T", "paper.htm"}, false, "", core::kGoSectionMissing},
        {"unreadable section", {0, core::kNoNumber, "T", "paper.htm"}, false, "", core::kGoSectionMissing},
        {"text gone from the archive", {0, 0, "T", "gone.htm=10"}, false, "", core::kGoTextMissing},
        {"empty file name", {0, 0, "T", "=10"}, false, "", core::kGoTextMissing},
        {"a name with a folder", {0, 0, "T", "..\\Coll\\paper.htm"}, false, "", core::kGoTextMissing},
        {"a name with a slash", {0, 0, "T", "sub/paper.htm"}, false, "", core::kGoTextMissing},
        {"the parent folder", {0, 0, "T", ".."}, false, "", core::kGoTextMissing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> asked;
        // The callback records every path it is asked about, so the loop below can check that no
        // position part ever reached it.
        const auto d = core::DecideGoTo(c.entry, 3, kFolder, [&](const std::string &path) {
            asked.push_back(path);
            return source.Exists(path);
        });
        EXPECT_EQ(d.MayOpen, c.mayOpen);
        EXPECT_EQ(d.TextPath, c.textPath);
        EXPECT_EQ(d.Message, std::string(c.message));
        for (const auto &path : asked)
            EXPECT_EQ(path.find('='), std::string::npos) << path; // asked without the scroll part
    }
}

// With zero sections any section is missing, even when every text exists. With a null existence
// callback the text counts as missing.
TEST(FavoriteGo, noSectionsOrNoExistenceTest_opensNothing) {
    const TFavoriteEntry entry{0, 0, "T", "paper.htm"};
    EXPECT_EQ(core::DecideGoTo(entry, 0, kFolder, [](const std::string &) { return true; }).Message,
              core::kGoSectionMissing);
    EXPECT_EQ(core::DecideGoTo(entry, 1, kFolder, nullptr).Message, core::kGoTextMissing);
}

// The list loads entries from the stored strings without checking them. DecideGoTo then refuses
// section 9 against 2 sections and the absent gone.htm, and opens only the third, keeping its
// position 7.
TEST(FavoriteGo, storedEntriesLoad_butOnlyTheSoundOneMayOpen) {
    core::TMemorySettingsStore store;
    store.WriteString("Favorite0", "idnf=0;section=9;title=Far;filename=paper.htm=5");
    store.WriteString("Favorite1", "idnf=0;section=0;title=Gone;filename=gone.htm=5");
    store.WriteString("Favorite2", "idnf=0;section=0;title=Fine;filename=paper.htm=7");
    core::TMemoryContentSource source;
    source.Add("Coll\\paper.htm", "x");
    core::TFavoriteList list(core::TFavoriteKind::Favorite);
    list.Load(store);
    ASSERT_EQ(list.Count(), 3); // the lists accept all three
    const auto exists = [&](const std::string &path) { return source.Exists(path); };
    EXPECT_EQ(core::DecideGoTo(list.At(0), 2, kFolder, exists).Message, core::kGoSectionMissing);
    EXPECT_EQ(core::DecideGoTo(list.At(1), 2, kFolder, exists).Message, core::kGoTextMissing);
    const auto fine = core::DecideGoTo(list.At(2), 2, kFolder, exists);
    EXPECT_TRUE(fine.MayOpen);
    EXPECT_EQ(fine.TextPath, "Coll\\paper.htm=7");
}

} // namespace
