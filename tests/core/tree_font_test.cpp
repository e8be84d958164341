// The tree font settings: value names, style texts, defaults from the layout, reading and writing.
#include "core/commands/commands.h"
#include "core/layout/rdata.h"
#include "core/settings/settings_store.h"
#include "core/text/codepage.h"
#include "core/tree/tree_font.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::fsBold;
using core::fsItalic;
using core::fsStrikeOut;
using core::fsUnderline;
using core::TFontStyles;
using core::TTreeFontProperties;

// Turns a UTF-8 literal into Windows-1251, the code page the style names are compared and stored
// in; the same word in UTF-8 bytes does not match.
std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

// Value name for the text target, for example N("Size") is "TreeTextFontSize".
std::string N(const char *suffix) {
    return core::TreeFontValueName("Text", suffix);
}

// A layout record carrying only a kind and the two selection colours; by default it is a contents
// (HTML) tree.
core::RData Tree(core::TColor select, core::TColor selectText, int32_t kind = core::kKindHtmlTree) {
    core::RData r;
    r.Kind = kind;
    r.SelectColor = select;
    r.SelectTextColor = selectText;
    return r;
}

// Records every write in order and refuses writes from a given one on.
class TRecordingStore : public core::TMemorySettingsStore {
public:
    // Record refuses once the count of accepted writes reaches this index: with 2, the first two
    // writes are recorded and stored, and the third and every later one return false.
    int RefuseFrom = -1; // index of the first refused write; -1 refuses none
    std::vector<std::string> Written;

    bool WriteInteger(const std::string &n, int v) override {
        // Record runs first and && stops at a refusal, so a refused write never reaches the memory
        // store and is not recorded either.
        return Record(n) && TMemorySettingsStore::WriteInteger(n, v);
    }
    bool WriteString(const std::string &n, const std::string &v) override {
        return Record(n) && TMemorySettingsStore::WriteString(n, v);
    }
    bool WriteBool(const std::string &n, bool v) override { return Record(n) && TMemorySettingsStore::WriteBool(n, v); }

private:
    // Appends the value name of each accepted write, so Written shows both which values were
    // written and in what order.
    bool Record(const std::string &n) {
        if (RefuseFrom >= 0 && static_cast<int>(Written.size()) >= RefuseFrom)
            return false;
        Written.push_back(n);
        return true;
    }
};

TEST(TreeFontNames, textTarget_hasTheNineValueNamesInWritingOrder) {
    std::vector<std::string> names;
    // The order of the suffix table is the order WriteTreeFont writes in, as the writing test
    // checks against the recording store.
    for (auto suffix : core::kTreeFontValueSuffixes)
        names.push_back(core::TreeFontValueName(core::kTreeFontTargetText, suffix));
    const std::vector<std::string> expected = {
        "TreeTextFontName",     "TreeTextFontColor",         "TreeTextFontSize",
        "TreeTextFontStyle",    "TreeTextFontSelectColor",   "TreeTextFontSelectedColor",
        "TreeTextFontHotTrack", "TreeTextFontHotTrackColor", "TreeTextFontPreview"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(core::TreeFontValueName("Pictures", "Size"), "TreePicturesFontSize");
}

// Style names are found as substrings anywhere in the text, in any order and case-sensitive, on
// Windows-1251 bytes, and each name found adds its flag.
TEST(TreeFontStyle, styleText_addsTheStyleOfEveryNameItContains) {
    struct Case {
        const char *name;
        std::string text;
        TFontStyles expected;
    };
    const Case cases[] = {
        {"empty text", "", 0},
        {"normal", W("Нормальный"), 0},
        {"bold", W("Жирный"), fsBold},
        {"italic", W("Курсив"), fsItalic},
        {"bold italic", W("Жирный курсив"), fsBold | fsItalic},
        {"underline", W("Подчеркнутый"), fsUnderline},
        {"bold and underline", W("Жирный Подчеркнутый"), fsBold | fsUnderline},
        {"bold italic underline", W("Жирный курсив Подчеркнутый"), fsBold | fsItalic | fsUnderline},
        {"names run together, any order", W("ПодчеркнутыйКурсивЖирный"), fsBold | fsItalic | fsUnderline},
        {"names inside other text", W("очень Жирный шрифт"), fsBold},
        {"lower-case name is no name (case-sensitive)", W("жирный"), 0},
        {"UTF-8 bytes are not the Windows-1251 name", "Жирный", 0},
        {"Latin text", "Bold", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::StyleOfText(c.text), c.expected);
    }
}

// Names come out in the order bold, italic, underline, joined by single spaces; no flag, or only
// strike-out, gives "Нормальный", since strike-out has no name.
TEST(TreeFontStyle, style_becomesTheTextOfItsNamesAndDropsStrikeOut) {
    struct Case {
        const char *name;
        TFontStyles style;
        const char *expected; // UTF-8
    };
    const Case cases[] = {
        {"none", 0, "Нормальный"},
        {"bold", fsBold, "Жирный"},
        {"italic", fsItalic, "Курсив"},
        {"underline", fsUnderline, "Подчеркнутый"},
        {"bold italic", fsBold | fsItalic, "Жирный курсив"},
        {"bold underline", fsBold | fsUnderline, "Жирный Подчеркнутый"},
        {"italic underline", fsItalic | fsUnderline, "Курсив Подчеркнутый"},
        {"bold italic underline", fsBold | fsItalic | fsUnderline, "Жирный курсив Подчеркнутый"},
        {"strike-out alone", fsStrikeOut, "Нормальный"},
        {"bold strike-out", fsBold | fsStrikeOut, "Жирный"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::TextOfStyle(c.style), W(c.expected));
    }
}

TEST(TreeFontStyle, everyStyleSet_readsBackFromItsTextWithoutStrikeOut) {
    // Runs over the style values 0 to 15; after the round trip through the text, the strike-out
    // bit must be gone and every other bit kept.
    for (TFontStyles s = 0; s < 16; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(core::StyleOfText(core::TextOfStyle(s)), s & ~fsStrikeOut);
    }
}

// The selection colours of the default come from the last contents-tree record in the layout;
// picture trees are passed over, and with no contents tree the colours are 0x800000 behind
// 0xFFFFFF.
TEST(TreeFontDefaults, selectionColours_comeFromTheLastHtmlTreeRecord) {
    struct Case {
        const char *name;
        core::TDynamicDataArray layout;
        core::TColor select, selected;
    };
    const Case cases[] = {
        {"one tree", {Tree(0x112233, 0x445566)}, 0x112233, 0x445566},
        {"last of three trees", {Tree(1, 2), Tree(3, 4), Tree(0x52'5A'6E, 0xD5'E1'F6)}, 0x52'5A'6E, 0xD5'E1'F6},
        {"a picture tree after the last contents tree does not count",
         {Tree(5, 6), Tree(7, 8, core::kKindImgTree)},
         5,
         6},
        {"a black-on-black record is taken as it is", {Tree(0, 0)}, 0, 0},
        {"no tree: navy behind white", {Tree(7, 8, core::kKindImgTree)}, 0x800000, 0xFFFFFF},
        {"empty layout: navy behind white", {}, 0x800000, 0xFFFFFF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TTreeFontProperties p = core::TreeFontDefaults(core::kTreeFontTargetText, c.layout);
        EXPECT_EQ(p.SelectColor, c.select);
        EXPECT_EQ(p.SelectedColor, c.selected);
        EXPECT_EQ(p.FontName, "Arial");
        EXPECT_EQ(p.FontColor, 0u);
        EXPECT_EQ(p.FontSize, 10);
        EXPECT_EQ(p.FontStyle, 0u);
        EXPECT_FALSE(p.HotTrack);
        // 32896 is the value that the colour table below names clOlive.
        EXPECT_EQ(p.HotTrackColor, 32896u);
        EXPECT_TRUE(p.Preview);
    }
}

// A default-constructed property set holds everything a first run should give except the selection
// colours, which the expectation takes from the layout's tree record.
TEST(TreeFontRead, firstRun_givesArialTenPointsBlackTheLayoutsSelectionNoHotTrackPreviewOn) {
    const core::TMemorySettingsStore empty;
    const TTreeFontProperties p = core::LoadTreeFontSettings(empty, {Tree(0x112233, 0x445566)});
    TTreeFontProperties expected;
    expected.SelectColor = 0x112233;
    expected.SelectedColor = 0x445566;
    EXPECT_EQ(p, expected);
}

// Every one of the nine values is stored with its own type, so each must replace its default.
TEST(TreeFontRead, storedValues_overrideTheDefaults) {
    core::TMemorySettingsStore store;
    store.WriteString(N("Name"), "Tahoma");
    store.WriteInteger(N("Color"), 0x0000FF);
    store.WriteInteger(N("Size"), 14);
    store.WriteString(N("Style"), W("Курсив Подчеркнутый"));
    store.WriteInteger(N("SelectColor"), 0x00FF00);
    store.WriteInteger(N("SelectedColor"), 0xFF0000);
    store.WriteBool(N("HotTrack"), true);
    store.WriteInteger(N("HotTrackColor"), 0x808080);
    store.WriteBool(N("Preview"), false);
    const TTreeFontProperties p = core::LoadTreeFontSettings(store, {Tree(1, 2)});
    EXPECT_EQ(p.FontName, "Tahoma");
    EXPECT_EQ(p.FontColor, 0x0000FFu);
    EXPECT_EQ(p.FontSize, 14);
    EXPECT_EQ(p.FontStyle, fsItalic | fsUnderline);
    EXPECT_EQ(p.SelectColor, 0x00FF00u);
    EXPECT_EQ(p.SelectedColor, 0xFF0000u);
    EXPECT_TRUE(p.HotTrack);
    EXPECT_EQ(p.HotTrackColor, 0x808080u);
    EXPECT_FALSE(p.Preview);
}

// Each case stores one value of the wrong type or out of range; the read must equal the defaults,
// with only the field named in the case changed, so a bad value never spoils the others.
TEST(TreeFontRead, malformedValues_keepTheirDefaultsOneByOne) {
    struct Case {
        const char *name;
        void (*put)(core::TMemorySettingsStore &);
        void (*change)(TTreeFontProperties &); // what the read differs in from the defaults
    };
    const Case cases[] = {
        {"empty font name gives Arial", [](auto &s) { s.WriteString(N("Name"), ""); }, [](auto &) {}},
        {"font name stored as a number", [](auto &s) { s.WriteInteger(N("Name"), 5); }, [](auto &) {}},
        {"colour stored as text", [](auto &s) { s.WriteString(N("Color"), "255"); }, [](auto &) {}},
        {"size stored as a boolean", [](auto &s) { s.WriteBool(N("Size"), true); }, [](auto &) {}},
        {"style stored as a number", [](auto &s) { s.WriteInteger(N("Style"), 1); }, [](auto &) {}},
        {"style Нормальный", [](auto &s) { s.WriteString(N("Style"), W("Нормальный")); }, [](auto &) {}},
        {"empty style", [](auto &s) { s.WriteString(N("Style"), ""); }, [](auto &) {}},
        {"hot track stored as a number", [](auto &s) { s.WriteInteger(N("HotTrack"), 1); }, [](auto &) {}},
        {"preview stored as text", [](auto &s) { s.WriteString(N("Preview"), "false"); }, [](auto &) {}},
        {"a value of another target is not read", [](auto &s) { s.WriteInteger("TreePicturesFontSize", 20); },
         [](auto &) {}},
        {"a size of the largest integer is held to the field's largest",
         [](auto &s) { s.WriteInteger(N("Size"), 2147483647); }, [](TTreeFontProperties &p) { p.FontSize = 72; }},
        {"a size of 0 is held to the field's smallest", [](auto &s) { s.WriteInteger(N("Size"), 0); },
         [](TTreeFontProperties &p) { p.FontSize = 6; }},
        {"one good value among bad ones",
         [](auto &s) {
             s.WriteString(N("Color"), "x");
             s.WriteInteger(N("Size"), 12);
         },
         [](TTreeFontProperties &p) { p.FontSize = 12; }},
    };
    // Distinct selection colours make sure the defaults the reads fall back on are those of this
    // layout.
    const core::TDynamicDataArray layout = {Tree(0x010203, 0x040506)};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        core::TMemorySettingsStore store;
        c.put(store);
        TTreeFontProperties expected = core::TreeFontDefaults("Text", layout);
        c.change(expected);
        EXPECT_EQ(core::LoadTreeFontSettings(store, layout), expected);
    }
}

// Writes a property set whose fields all differ from the defaults, including a strike-out bit that
// the style text cannot carry.
TEST(TreeFontWrite, allNineValues_areWrittenInTheirOrderWithTheStyleAsText) {
    TRecordingStore store;
    TTreeFontProperties p;
    p.FontName = W("Шрифт");
    p.FontColor = 0x0000FF;
    p.FontSize = 12;
    p.FontStyle = fsBold | fsUnderline | fsStrikeOut;
    p.SelectColor = 0x525A6E;
    p.SelectedColor = 0xD5E1F6;
    p.HotTrack = true;
    p.HotTrackColor = 0xFFFFFF;
    p.Preview = false;
    ASSERT_TRUE(core::WriteTreeFont(store, "Text", p));

    std::vector<std::string> expectedOrder;
    for (auto suffix : core::kTreeFontValueSuffixes)
        expectedOrder.push_back(N(std::string(suffix).c_str()));
    EXPECT_EQ(store.Written, expectedOrder);
    EXPECT_EQ(store.ReadString(N("Style")), W("Жирный Подчеркнутый"));
    EXPECT_EQ(store.ReadString(N("Name")), W("Шрифт"));
    EXPECT_EQ(store.ReadInteger(N("SelectedColor")), 0xD5E1F6);
    EXPECT_EQ(store.ReadBool(N("Preview")), false);

    // Read back over different defaults: everything but strike-out survives.
    TTreeFontProperties back = core::ReadTreeFont(store, "Text", core::TreeFontDefaults("Text", {Tree(1, 2)}));
    p.FontStyle &= ~fsStrikeOut;
    EXPECT_EQ(back, p);
}

TEST(TreeFontWrite, refusedWrite_endsTheStoringAndReportsFalse) {
    // Refuses each of the nine writes in turn, from the first to the last.
    for (int refuse = 0; refuse < 9; ++refuse) {
        SCOPED_TRACE(refuse);
        TRecordingStore store;
        store.RefuseFrom = refuse;
        // A refused write must make WriteTreeFont report false, and the store must hold only the
        // values accepted before the refusal.
        EXPECT_FALSE(core::WriteTreeFont(store, "Text", TTreeFontProperties{}));
        EXPECT_EQ(store.Written.size(), static_cast<size_t>(refuse));
        EXPECT_EQ(store.Values().size(), static_cast<size_t>(refuse));
    }
}

// Names match one of the table's names without regard to case but otherwise exactly: a trailing
// blank, a missing "cl", an empty text or "clNone" gives no colour.
TEST(TreeFontColors, colourNames_matchTheTwentyNamesWithoutRegardToCase) {
    struct Case {
        const char *name;
        std::optional<core::TColor> expected;
    };
    const Case cases[] = {
        {"clBlack", 0x000000u},   {"clOlive", 32896u}, {"CLWHITE", 0xFFFFFFu},     {"clskyblue", 0xF0CAA6u},
        {"clNone", std::nullopt}, {"", std::nullopt},  {"clBlack ", std::nullopt}, {"Black", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ColorOfName(c.name), c.expected);
    }
    // Each table value must give back its own name, and a value in no entry gives an empty name.
    for (const auto &c : core::kColorNames)
        EXPECT_EQ(core::NameOfColor(c.Value), c.Name);
    EXPECT_EQ(core::NameOfColor(0x525A6E), ""); // RGB 110, 90, 82: a layout colour without a name
}

} // namespace
