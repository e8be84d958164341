// The title page wizard's fields: defaults and how they are kept in the settings store.
#include "titul_test_util.h"

#include "core/settings/settings_store.h"
#include "core/titul/titul_fields.h"

#include <gtest/gtest.h>

namespace {

using titul_test::T;
using titul_test::U;

// Defaults(year) fills fixed texts and captions, the given year as text and Master true, and
// leaves the names, faculty and group empty. WorkTypeNames has four entries and GroupCaptionNames
// two, so indices 3 and 1 are their last entries.
TEST(TitulFields, Defaults) {
    const core::TTitulFields f = core::TTitulFields::Defaults(2025);
    EXPECT_EQ(T(f.Ministry), "Министерство образования Российской Федерации");
    EXPECT_EQ(f.NameVUS, "");
    EXPECT_EQ(T(f.Depart), "Кафедра");
    EXPECT_EQ(f.City, "");
    EXPECT_EQ(f.Year, "2025");
    EXPECT_EQ(T(f.WorkType), "Реферат");
    EXPECT_EQ(f.WorkName, "");
    EXPECT_TRUE(f.Master);
    EXPECT_EQ(T(f.GroupCaption), "Группа");
    for (const std::string *s : {&f.MFN, &f.MLN, &f.MSN, &f.MDegree, &f.FN, &f.LN, &f.SN, &f.Fac, &f.Group})
        EXPECT_EQ(*s, "");
    ASSERT_EQ(core::WorkTypeNames().size(), 4u);
    EXPECT_EQ(T(core::WorkTypeNames()[3]), "Курсовая работа");
    ASSERT_EQ(core::GroupCaptionNames().size(), 2u);
    EXPECT_EQ(T(core::GroupCaptionNames()[1]), "Класс");
}

// These values differ from Defaults(2025) in every field, including Master false and Year "2026",
// so a round trip checks each one.
core::TTitulFields Entered() {
    core::TTitulFields f = core::TTitulFields::Defaults(2025);
    f.Ministry = T("Министерство просвещения");
    f.NameVUS = T("Школа № 5");
    f.Depart = T("Кафедра физики");
    f.City = T("Тверь");
    f.Year = "2026";
    f.WorkType = T("Доклад");
    f.WorkName = T("Закон Ома");
    f.MFN = T("Орлова");
    f.MLN = T("Вера");
    f.MSN = T("Ильинична");
    f.MDegree = T("учитель");
    f.Master = false;
    f.FN = T("Зайцев");
    f.LN = T("Олег");
    f.SN = T("Юрьевич");
    f.Fac = T("естественный");
    f.GroupCaption = T("Класс");
    f.Group = T("9Б");
    return f;
}

// WriteTitulFields stores the fields under keys such as TitulCity and TitulMaster, the city as
// text and Master as a bool. It returns true when the store accepts the writes. Reading into fresh
// defaults must then give back exactly the fields written.
TEST(TitulFields, writtenValues_readBackIntoANewRun) {
    core::TMemorySettingsStore store;
    ASSERT_TRUE(core::WriteTitulFields(store, Entered(), 2025));
    EXPECT_EQ(store.ReadText("TitulCity"), "Тверь");
    EXPECT_EQ(store.ReadBool("TitulMaster"), false);

    core::TTitulFields read = core::TTitulFields::Defaults(2025);
    core::ReadTitulFields(store, read);
    EXPECT_EQ(read, Entered());
}

// A field equal to its default for the year passed to WriteTitulFields is removed rather than
// stored. "2026" written with 2026 is absent, "2024" is kept, and going back to "2026" removes it
// again. A run with Defaults(2027) then gets "2027".
TEST(TitulFields, fieldsAtTheirDefaults_areNotStored_soNextYearStartsWithItsOwn) {
    core::TMemorySettingsStore store;
    core::TTitulFields f = Entered();
    core::WriteTitulFields(store, f, 2026);
    EXPECT_FALSE(store.ValueExists("TitulYear"));

    f.Year = "2024";
    core::WriteTitulFields(store, f, 2026);
    EXPECT_EQ(store.ReadText("TitulYear"), "2024");
    f.Year = "2026";
    core::WriteTitulFields(store, f, 2026);
    EXPECT_FALSE(store.ValueExists("TitulYear"));

    core::TTitulFields read = core::TTitulFields::Defaults(2027);
    core::ReadTitulFields(store, read);
    EXPECT_EQ(read.Year, "2027");

    // Back to every default: nothing of the wizard is left in the store.
    core::WriteTitulFields(store, core::TTitulFields::Defaults(2026), 2026);
    EXPECT_TRUE(store.Values().empty());
}

// ReadTitulFields keeps a field's default when its value is missing or of the wrong kind, so the
// integer TitulCity and the string TitulMaster are ignored. A TitulFN stored in Windows-1251 still
// reads back as the same name.
TEST(TitulFields, missingOrMistypedValues_keepTheDefaults) {
    core::TMemorySettingsStore store;
    store.WriteInteger("TitulCity", 5);
    store.WriteString("TitulMaster", "no");
    store.WriteString("TitulFN", core::Utf8ToCp1251("Зайцев")); // as an earlier run stored it
    core::TTitulFields read = core::TTitulFields::Defaults(2025);
    core::ReadTitulFields(store, read);
    core::TTitulFields expected = core::TTitulFields::Defaults(2025);
    expected.FN = T("Зайцев");
    EXPECT_EQ(read, expected);
}

// DeleteTitulFields removes only the wizard's values and leaves "Other". When the store is
// read-only, WriteTitulFields returns false.
TEST(TitulFields, Delete_removesEveryValue_andAFailingStoreIsReported) {
    core::TMemorySettingsStore store;
    store.WriteString("Other", "kept");
    core::WriteTitulFields(store, Entered(), 2025);
    core::DeleteTitulFields(store);
    EXPECT_EQ(store.Values().size(), 1u);
    EXPECT_TRUE(store.ValueExists("Other"));

    store.SetReadOnly(true);
    EXPECT_FALSE(core::WriteTitulFields(store, Entered(), 2025));
}

} // namespace
