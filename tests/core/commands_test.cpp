// The dispatcher's reading of command names, and the general options' read and write rules.
#include "core/commands/commands.h"
#include "core/settings/general_options.h"

#include <gtest/gtest.h>

using core::TDispatch;

// ClassifyCommand returns a dispatch kind and a number, with names matched in any case. For
// ShowTree the number is read from the name: showtree12 gives 12, a bare showtree gives -1000, and
// xxshowtreexx-2 gives -2.
TEST(ClassifyCommand, namesInAnyCase_inTheDispatchOrder) {
    struct Case {
        const char *name;
        core::TCommandMatch expected;
    };
    // Only the showtree form is found inside a longer name; every other name must match whole, so
    // "showtext " with a trailing space gives None.
    const Case cases[] = {
        {"showtext", {TDispatch::ShowText, 0}},
        {"SHOWTEXT", {TDispatch::ShowText, 0}},
        {"ShowHelp", {TDispatch::ShowHelp, 0}},
        {"showtree3", {TDispatch::ShowTree, 3}},
        {"ShowTree12", {TDispatch::ShowTree, 12}},
        {"showtree", {TDispatch::ShowTree, -1000}},
        {"xxshowtreexx-2", {TDispatch::ShowTree, -2}},
        // Tested before "showtree", so never read as a section.
        {"nextchapter", {TDispatch::NextChapter, 0}},
        {"PrevChapter", {TDispatch::PrevChapter, 0}},
        {"showfonttreetext", {TDispatch::ShowFontTreeText, 0}},
        {"backtext", {TDispatch::BackText, 0}},
        {"forwardtext", {TDispatch::ForwardText, 0}},
        {"showhistory", {TDispatch::ShowHistory, 0}},
        {"showfavorite", {TDispatch::ShowFavorite, 0}},
        {"deletefromfavorite", {TDispatch::DeleteFromFavorite, 0}},
        {"printtext", {TDispatch::PrintText, 0}},
        {"titulwizard", {TDispatch::TitulWizard, 0}},
        {"showinfo", {TDispatch::ShowInfo, 0}},
        {"showabout", {TDispatch::ShowAbout, 0}},
        {"showoptions", {TDispatch::ShowOptions, 0}},
        {"showfind", {TDispatch::ShowFind, 0}},
        {"ShowComments", {TDispatch::ShowComments, 0}},
        // Names that buttons may carry but nothing handles, and unknown names.
        {"zoom", {TDispatch::None, 0}},
        {"appendtofavorite", {TDispatch::None, 0}},
        {"showtext ", {TDispatch::None, 0}},
        {"", {TDispatch::None, 0}},
        {"nonsense", {TDispatch::None, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ClassifyCommand(c.name), c.expected);
    }
}

// On an empty store the defaults apply. At exit the eight SaveDasktop values are written as -1 for
// odd i and 0 for even i, DefFontSize is written, and StartLastWin is not.
TEST(GeneralOptions, firstRun_givesTheDefaults_andWritesThePairsAsMinusOneZero) {
    core::TMemorySettingsStore store;
    core::TGeneralOptions o;
    core::ReadGeneralOptions(store, o);
    EXPECT_FALSE(o.StartLastWin);
    EXPECT_TRUE(o.SaveHistory);
    EXPECT_EQ(o.DefFontSize, 12);
    EXPECT_EQ(o.DefBackGround, 0xFFFFFFu);
    EXPECT_EQ(o.FindTextSelection, 0xFFFFFFu);
    EXPECT_EQ(o.FindBackSelection, 0u);
    core::WriteOptionsAtExit(store, o);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(store.ReadInteger("SaveDasktop" + std::to_string(i)), i % 2 ? -1 : 0) << i;
    EXPECT_FALSE(store.ValueExists("StartLastWin")); // written by OK only
    EXPECT_EQ(store.ReadInteger("DefFontSize"), 12);
}

// The stored font size is clamped to 8..48, including at both extremes of a 32-bit int.
TEST(GeneralOptions, storedFontSize_isHeldToTheTextWindowsRange) {
    struct Case {
        const char *name;
        int stored;
        int expected;
    } const cases[] = {
        {"the largest integer", 2147483647, 48},
        {"49", 49, 48},
        {"48 stays", 48, 48},
        {"8 stays", 8, 8},
        {"7", 7, 8},
        {"0", 0, 8},
        {"negative", -2147483647 - 1, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        core::TMemorySettingsStore store;
        store.WriteInteger("DefFontSize", c.stored);
        core::TGeneralOptions o;
        core::ReadGeneralOptions(store, o);
        EXPECT_EQ(o.DefFontSize, c.expected);
    }
}

// The saved window pairs are read only when StartLastWin is true; otherwise the defaults -1 and 0
// stay and are written back at exit. DefFontColor stored as a string has the wrong type, so its
// default 0 is kept.
TEST(GeneralOptions, savedWindowPairs_areReadOnlyWithStartLastWin) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        core::TMemorySettingsStore store;
        store.WriteBool("StartLastWin", on);
        store.WriteInteger("SaveDasktop1", 2);
        store.WriteInteger("SaveDasktop2", 7);
        store.WriteInteger("DefFontSize", 20);
        store.WriteString("DefFontColor", "red"); // wrong type: default kept
        core::TGeneralOptions o;
        core::ReadGeneralOptions(store, o);
        EXPECT_EQ(o.SaveDasktop[0], on ? 2 : -1);
        EXPECT_EQ(o.SaveDasktop[1], on ? 7 : 0);
        EXPECT_EQ(o.DefFontSize, 20);
        EXPECT_EQ(o.DefFontColor, 0u);
        core::WriteOptionsAtExit(store, o);
        EXPECT_EQ(store.ReadInteger("SaveDasktop1"), on ? 2 : -1);
    }
}
