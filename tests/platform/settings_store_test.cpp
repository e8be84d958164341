// The QSettings store: typed reads and one group per collection.
#include "core/text/codepage.h"

#include "platform/qt_settings_store.h"
#include "platform/qt_text.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Every test gets a configuration folder of its own.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The third argument 1 overwrites any XDG_CONFIG_HOME already set; together with the
        // QSettings user path, this sends every store into the test's own folder.
        setenv("XDG_CONFIG_HOME", m_dir.path().toUtf8().constData(), 1);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }
    // Deleted along with the fixture, and the written settings files go with it.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SettingsStoreTest, valuesSurviveANewStore_andAWrongTypeCountsAsMissing) {
    {
        platform::TQtSettingsStore s("Coll");
        EXPECT_TRUE(s.WriteInteger("MainLeft", -5));
        EXPECT_TRUE(s.WriteBool("StartLastWin", true));
        EXPECT_TRUE(s.WriteString("TextVisited", core::Utf8ToCp1251("работа.htm")));
        // A string under a key that is later read as an integer.
        EXPECT_TRUE(s.WriteString("MainTop", "abc"));
        s.Sync();
    }
    platform::TQtSettingsStore s("Coll");
    EXPECT_EQ(s.ReadInteger("MainLeft"), -5);
    EXPECT_EQ(s.ReadBool("StartLastWin"), true);
    EXPECT_EQ(s.ReadString("TextVisited"), core::Utf8ToCp1251("работа.htm"));
    // "abc" under MainTop does not read as an integer, so the result is nullopt, not 0.
    EXPECT_EQ(s.ReadInteger("MainTop"), std::nullopt);
    EXPECT_EQ(s.ReadBool("MainLeft"), std::nullopt);
    EXPECT_EQ(s.ReadInteger("Missing"), std::nullopt);
    EXPECT_TRUE(s.DeleteValue("MainLeft"));
    EXPECT_FALSE(s.ValueExists("MainLeft"));
}

TEST_F(SettingsStoreTest, twoCollections_keepTheirValuesApart) {
    platform::TQtSettingsStore a("FirstColl");
    platform::TQtSettingsStore b("SecondColl");
    a.WriteInteger("DefFontSize", 14);
    // The value written to the first collection is not visible in the second.
    EXPECT_EQ(b.ReadInteger("DefFontSize"), std::nullopt);
    b.WriteInteger("DefFontSize", 20);
    a.Sync();
    b.Sync();
    // Fresh stores made after both Syncs read each collection's own value back.
    EXPECT_EQ(platform::TQtSettingsStore("FirstColl").ReadInteger("DefFontSize"), 14);
    EXPECT_EQ(platform::TQtSettingsStore("SecondColl").ReadInteger("DefFontSize"), 20);
}

TEST(QtText, cp1251RoundTripThroughQString) {
    std::string all;
    // Every byte from 1 to 255 except 0x98, which has no character in Windows-1251, must come back
    // unchanged through QString.
    for (int b = 1; b < 256; ++b)
        if (b != 0x98)
            all += static_cast<char>(b);
    EXPECT_EQ(platform::ToCp1251(platform::FromCp1251(all)), all);
    EXPECT_EQ(platform::FromCp1251(core::Utf8ToCp1251("Ёжик в тумане")), QStringLiteral("Ёжик в тумане"));
    EXPECT_EQ(platform::ToCp1251(QStringLiteral("日本")), "??");
}
