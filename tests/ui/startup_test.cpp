// Start-up of the reader on fixture collections written into a temporary folder.
#include "collection_fixture.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/layout/read_struct.h"
#include "core/settings/settings_store.h"
#include "core/text/codepage.h"

#include "platform/qt_text.h"

#include "ui/main/form_main.h"
#include "ui/startup/form_start.h"
#include "ui/startup/startup.h"
#include "ui/text/form_text_control.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testfx::Fixture;
using testfx::ReaderRun;
using testfx::W;

// Creates the shared QApplication through TestApp before asking for the primary screen, which
// needs a running application; every centring check below derives its expected point from this
// size.
QSize Screen() {
    TestApp();
    return QGuiApplication::primaryScreen()->geometry().size();
}

} // namespace

// A first run has nothing saved, so the window takes 800 by 500 and is centred: on a 1920 by 1080
// screen it lands at 960 - 400 = 560, 540 - 250 = 290.
TEST(Startup, fixtureCollection_opensWithTitleAndClientSize) {
    Fixture f;
    f.Write();
    ReaderRun r;
    ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running) << r.startup->Error().toStdString();
    auto *w = r.startup->MainWindow();
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Проверочная коллекция ")))
        << w->windowTitle().toStdString();
    EXPECT_EQ(w->size(), QSize(800, 500));
    EXPECT_EQ(r.startup->Collection()->CollectionCode, "QT");
    EXPECT_EQ(r.startup->Collection()->MainOpt.RegistryName, "FixtureReg");
    EXPECT_TRUE(r.messages.isEmpty());
    // Centred when StartLastWin is off (first run).
    EXPECT_EQ(w->pos(), QPoint(Screen().width() / 2 - 400, Screen().height() / 2 - 250));
}

// Both runs use the same fixture folder, so the second Start finds the first reader and returns
// SecondInstance with exit code 0 and no message, unlike a failed start, which exits with 1.
TEST(Startup, secondInstanceOfTheSameCollection_endsAtOnce) {
    Fixture f;
    f.Write();
    ReaderRun first;
    ASSERT_EQ(first.Start(f), ui::TStartup::TStatus::Running);
    ReaderRun second;
    EXPECT_EQ(second.Start(f), ui::TStartup::TStatus::SecondInstance);
    EXPECT_EQ(second.startup->ExitCode(), 0);
    EXPECT_TRUE(second.messages.isEmpty());
}

TEST(Startup, damagedOrMissingArchive_reportsAndExitsWithOne) {
    struct Case {
        const char *name;
        QByteArray bytes; // empty: no archive at all
        QString expected;
    };
    // Header words that promise a compressed directory of 100 bytes, followed by garbage.
    QByteArray damaged(8 + 20, 'x');
    // The first header word holds u - p = 80 and the second holds p = 20, each masked with its
    // core header mask, so the file carries exactly the 20 bytes after the 8-byte header that the
    // header promises, all of them garbage; memcpy stores the words in host byte order.
    const uint32_t p = 20, u = 100;
    const uint32_t w1 = (u - p) ^ core::kHeaderMask1, w2 = p ^ core::kHeaderMask2;
    memcpy(damaged.data(), &w1, 4);
    memcpy(damaged.data() + 4, &w2, 4);
    const Case cases[] = {
        {"damaged directory", damaged, QStringLiteral("Файл испорчен: ")},
        {"no archive", QByteArray(), QString()},
    };
    // Each case gets a fresh fixture; in the no-archive case the empty expected text matches any
    // message through startsWith, so only the count of one message is really checked there.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (!c.bytes.isEmpty()) {
            // f.Write is not called in this loop, so the archive is the case's bytes alone.
            QFile file(f.Folder() + QStringLiteral("QT_bin.dat"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        ReaderRun r;
        EXPECT_EQ(r.Start(f), ui::TStartup::TStatus::Failed);
        EXPECT_EQ(r.startup->ExitCode(), 1);
        ASSERT_EQ(r.messages.size(), 1);
        EXPECT_TRUE(r.messages[0].startsWith(c.expected)) << r.messages[0].toStdString();
        EXPECT_EQ(r.startup->MainWindow(), nullptr);
    }
}

// A saved coordinate outside the screen is reset to 0 on that axis rather than pulled back to fit:
// with a 1920-wide screen a left of 1911 becomes 0 while a top of 50 stays. When StartLastWin is
// off, the saved values are ignored and the default 800 by 500 is centred.
TEST(Startup, startLastWin_restoresAndClampsThePlace) {
    struct Case {
        const char *name;
        bool startLastWin;
        int left, top;
        QPoint expected; // (-1,-1): centred
    };
    const QSize s = Screen();
    const Case cases[] = {
        {"restored as saved", true, 40, 50, {40, 50}},
        {"negative left and top", true, -5, -5, {0, 0}},
        {"left beyond the screen", true, s.width() - 9, 50, {0, 50}},
        {"top beyond the screen", true, 40, s.height() - 29, {40, 0}},
        {"off: centred whatever is saved", false, 40, 50, {-1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.Write();
        ReaderRun r;
        // All five place values are written so that cases differ only in StartLastWin and the
        // coordinates; MainState 0 is the normal window, as the maximised test below stores 1.
        r.store->WriteBool("StartLastWin", c.startLastWin);
        r.store->WriteInteger("MainLeft", c.left);
        r.store->WriteInteger("MainTop", c.top);
        r.store->WriteInteger("MainWidth", 750);
        r.store->WriteInteger("MainHeight", 400);
        r.store->WriteInteger("MainState", 0);
        ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running);
        auto *w = r.startup->MainWindow();
        if (c.expected == QPoint(-1, -1)) {
            EXPECT_EQ(w->size(), QSize(800, 500));
            EXPECT_EQ(w->pos(), QPoint(s.width() / 2 - 400, s.height() / 2 - 250));
        } else {
            EXPECT_EQ(w->size(), QSize(750, 400));
            EXPECT_EQ(w->pos(), c.expected);
        }
    }
}

// One unreadable value drops the whole saved place: the expected point uses 400 and 250, the
// halves of the default 800 by 500, not of the saved 750 by 400.
TEST(Startup, missingSavedValue_centresTheWindow) {
    Fixture f;
    f.Write();
    ReaderRun r;
    r.store->WriteBool("StartLastWin", true);
    r.store->WriteInteger("MainLeft", 10);
    r.store->WriteString("MainTop", "ten"); // a wrong type counts as missing
    r.store->WriteInteger("MainWidth", 750);
    r.store->WriteInteger("MainHeight", 400);
    r.store->WriteInteger("MainState", 0);
    ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running);
    const QSize s = Screen();
    EXPECT_EQ(r.startup->MainWindow()->pos(), QPoint(s.width() / 2 - 400, s.height() / 2 - 250));
}

// Without MainState the saved size still applies but not the position; centring then uses the
// saved size, so on a 1920 by 1080 screen the window sits at 960 - 375 = 585, 540 - 200 = 340.
TEST(Startup, missingStateOnly_keepsTheSavedSizeButCentres) {
    Fixture f;
    f.Write();
    ReaderRun r;
    r.store->WriteBool("StartLastWin", true);
    r.store->WriteInteger("MainLeft", 10);
    r.store->WriteInteger("MainTop", 20);
    r.store->WriteInteger("MainWidth", 750);
    r.store->WriteInteger("MainHeight", 400);
    ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running);
    const QSize s = Screen();
    EXPECT_EQ(r.startup->MainWindow()->size(), QSize(750, 400));
    EXPECT_EQ(r.startup->MainWindow()->pos(), QPoint(s.width() / 2 - 375, s.height() / 2 - 200));
}

// Closing the main window is what writes the place; with StartLastWin off not even defaults are
// written. Width 800 is the first-run default, since only the position was changed.
TEST(Startup, exitWithStartLastWin_storesThePlace_andWithoutItStoresNothing) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Fixture f;
        f.Write();
        ReaderRun r;
        r.store->WriteBool("StartLastWin", on);
        ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running);
        r.startup->MainWindow()->move(33, 44);
        r.startup->MainWindow()->close();
        if (on) {
            EXPECT_EQ(r.store->ReadInteger("MainLeft"), 33);
            EXPECT_EQ(r.store->ReadInteger("MainTop"), 44);
            EXPECT_EQ(r.store->ReadInteger("MainWidth"), 800);
            EXPECT_EQ(r.store->ReadInteger("MainState"), 0);
        } else {
            for (const char *name : {"MainLeft", "MainTop", "MainWidth", "MainHeight", "MainState"})
                EXPECT_FALSE(r.store->ValueExists(name)) << name;
        }
    }
}

// The window is shown and exposed first so the move and resize take effect before maximising; the
// wait also needs the size to change, so the maximised geometry has really arrived.
TEST(Startup, exitWhileMaximised_storesTheNormalPlace) {
    Fixture f;
    f.Write();
    ReaderRun r;
    r.store->WriteBool("StartLastWin", true);
    ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running);
    auto *w = r.startup->MainWindow();
    w->move(33, 44);
    w->resize(760, 420);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isMaximized() && w->size() != QSize(760, 420); }));
    // On a real desktop the window manager restores the normal place only later, after the values
    // are written: the place must come from the normal geometry while the window is still maximised.
    EXPECT_EQ(w->NormalPlace(), QRect(33, 44, 760, 420));
    w->close();
    EXPECT_EQ(r.store->ReadInteger("MainState"), 1);
    EXPECT_EQ(r.store->ReadInteger("MainLeft"), 33);
    EXPECT_EQ(r.store->ReadInteger("MainTop"), 44);
    EXPECT_EQ(r.store->ReadInteger("MainWidth"), 760) << "the normal size, not the screen's";
    EXPECT_EQ(r.store->ReadInteger("MainHeight"), 420);
}

// Start with true goes through the splash, which reports itself to splashSeen; the fixture title
// is held in Windows-1251 bytes, hence the conversion before comparing.
TEST(Startup, splashWithoutItsPicture_showsTheCollectionTitle) {
    Fixture f;
    f.Write();
    ReaderRun r;
    QString shown;
    bool picture = true;
    r.splashSeen = [&](const ui::TfStart &splash) {
        shown = splash.Title();
        picture = splash.HasPicture();
    };
    ASSERT_EQ(r.Start(f, true), ui::TStartup::TStatus::Running);
    EXPECT_FALSE(picture);
    EXPECT_EQ(shown, QString::fromStdString(core::Cp1251ToUtf8(f.title)));
}

// Each folder name holds characters that Windows-1251 cannot encode, so ProgramFolder must survive
// the round trip through platform::QtPath, and a text named by its backslash path must still open.
TEST(Startup, programFolderNamedOutsideWindows1251_opens) {
    for (const QString &name : {QStringLiteral("Sammlung-é"), QStringLiteral("論文集"), QStringLiteral("zbiór-ł")}) {
        SCOPED_TRACE(name.toStdString());
        Fixture f;
        f.sub = name;
        f.Write({{"Works\\b.htm", "<html><title>B</title>b</html>"}});
        ReaderRun r;
        ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running) << r.startup->Error().toStdString();
        EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join(QLatin1Char('\n')).toStdString();
        auto *w = r.startup->MainWindow();
        EXPECT_EQ(QDir::cleanPath(platform::QtPath(r.startup->Collection()->ProgramFolder)),
                  QDir::cleanPath(f.Folder()));
        w->OpenText("Works\\b.htm", {});
        EXPECT_EQ(w->TextWindows()->ShownFileName(), "b.htm");
    }
}

// With no argument, the executable folder is used and gets a trailing slash; a given argument
// comes back as it is.
TEST(Startup, programFolder_isTheArgumentOrTheExecutableFolder) {
    EXPECT_EQ(ui::TStartup::ProgramFolderFor({}, QStringLiteral("/opt/qm/bin")), QStringLiteral("/opt/qm/bin/"));
    EXPECT_EQ(ui::TStartup::ProgramFolderFor({QStringLiteral("/data/coll/")}, QStringLiteral("/opt/qm/bin")),
              QStringLiteral("/data/coll/"));
}
