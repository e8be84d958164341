// The about window: the page beside the program, read from the disk; Esc closes it; a missing page
// is a message in the window; links lead nowhere outside the program folder.
#include "collection_fixture.h"

#include "platform/html_viewer.h"

#include "ui/main/form_about.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testfx::Fixture;
using testfx::ReaderRun;
using testfx::W;

// Writes the bytes at a path relative to the fixture's folder, creating missing parent folders;
// the path may climb out with "..", and a failed ASSERT here returns from this function only.
void WriteDisk(const Fixture &f, const QString &relative, const std::string &bytes) {
    const QString path = f.Folder() + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Returns the first visible about window among the top-level widgets, or null.
ui::TFormAbout *OpenAbout() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *about = qobject_cast<ui::TFormAbout *>(w); about && about->isVisible())
            return about;
    return nullptr;
}

TEST(AboutWindow, showAbout_showsTheDiskPageOverTheMainWindow_escClosesAndDestroysIt) {
    Fixture f;
    // The fixture's own page says "archive copy"; the test later checks that this text is not what
    // the window shows.
    f.Write({{"HtmlStart\\About\\index.htm", "<html><body>archive copy</body></html>"}});
    // Folders written in lower case, as a collection made on Windows may have them; the page is
    // Windows-1251 and its picture sits beside it.
    WriteDisk(f, QStringLiteral("htmlstart/about/index.htm"),
              W("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                "<title>О программе</title></head><body><p>Проверочная коллекция, выпуск 1</p>"
                "<img src=\"pic.png\"></body></html>"));
    // An odd 7 × 5 size, so LastPictureSize can show that this very picture was loaded.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(f.Folder() + QStringLiteral("htmlstart/about/pic.png"));
    ReaderRun r;
    ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running);
    ui::TFormMain *w = r.startup->MainWindow();
    w->move(100, 80);
    w->show();

    QPointer<ui::TFormAbout> seen;
    bool checked = false;
    // A zero timer runs once ExecuteCommand is inside the modal window's event loop, so the checks
    // see the open window; a failed ASSERT in the lambda ends only the lambda.
    QTimer::singleShot(0, w, [&] {
        seen = OpenAbout();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->windowTitle(), QStringLiteral("О программе"));
        EXPECT_EQ(seen->size(), QSize(400, 320));
        EXPECT_TRUE(seen->isModal());
        // The window's centre must be within 40 pixels (horizontal plus vertical distance) of the
        // main window's centre.
        EXPECT_LE((seen->frameGeometry().center() - w->frameGeometry().center()).manhattanLength(), 40);
        EXPECT_EQ(seen->MissingLabel(), nullptr);
        EXPECT_TRUE(seen->Browser()->toPlainText().contains(QStringLiteral("Проверочная коллекция, выпуск 1")))
            << seen->Browser()->toPlainText().toStdString();
        EXPECT_FALSE(seen->Browser()->toPlainText().contains(QStringLiteral("archive copy")));
        EXPECT_EQ(seen->Browser()->LastPictureSize(), QSize(7, 5));
        checked = true;
        // Esc is the window's shortcut: it works once the window is the active one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen->isActiveWindow(); }));
        QTest::keyClick(seen->Browser(), Qt::Key_Escape);
        // If Esc did not close it, the window is closed by hand so that the modal loop ends and
        // the test does not hang.
        if (seen && seen->isVisible()) {
            ADD_FAILURE() << "Esc left the window open";
            seen->close();
        }
    });
    // The command shows the window modally and returns only after it has closed, so checked is set
    // by then.
    w->ExecuteCommand("showabout");
    EXPECT_TRUE(checked);
    // A QPointer turns null once its object is deleted, so a null pointer means the window was
    // destroyed when it closed.
    EXPECT_TRUE(seen.isNull()) << "the window goes when it closes";
}

TEST(AboutWindow, missingPage_isAPlainMessageInTheWindow) {
    Fixture f;
    f.Write({{"HtmlStart\\About\\index.htm", "<html><body>archive copy</body></html>"}});
    // ShownMessages collects the message boxes shown in the process; clearing it leaves only what
    // this test shows.
    ShownMessages().clear(); // what earlier tests of the process left
    // Only the fixture's Write has run, which puts no page on the disk under HtmlStart/About, so
    // the window finds none.
    ui::TFormAbout about(platform::FsPath(f.Folder()));
    ASSERT_NE(about.MissingLabel(), nullptr);
    EXPECT_TRUE(about.MissingLabel()->text().contains(QStringLiteral("HtmlStart/About/index.htm")))
        << about.MissingLabel()->text().toStdString();
    EXPECT_TRUE(about.MissingLabel()->text().startsWith(QStringLiteral("Страница о программе не найдена")));
    EXPECT_TRUE(ShownMessages().isEmpty()) << "no message box";
    // Triggering Action1 from the loop ends ShowModal, and the result must be mrCancel.
    QTimer::singleShot(0, &about, [&] { about.Action1()->trigger(); });
    EXPECT_EQ(about.ShowModal(), ui::TMSForm::mrCancel);
}

TEST(AboutWindow, links_stayInsideTheProgramFolder) {
    Fixture f;
    // With the program one folder down, "../outside.htm" lands beside the program folder, outside
    // it.
    f.sub = QStringLiteral("program");
    f.Write();
    WriteDisk(f, QStringLiteral("HtmlStart/About/index.htm"),
              "<html><body><a href=\"more.htm\">more</a> <a href=\"http://example.org/\">web</a></body></html>");
    WriteDisk(f, QStringLiteral("HtmlStart/About/more.htm"), "<html><body>second page</body></html>");
    WriteDisk(f, QStringLiteral("../outside.htm"), "<html><body>outside</body></html>");

    ui::TFormAbout about(platform::FsPath(f.Folder()));
    platform::THtmlViewer *b = about.Browser();
    ASSERT_EQ(about.MissingLabel(), nullptr);
    const std::string page = b->CurrentFile();
    // A web address leaves the current page as it was.
    b->FollowLink(QUrl(QStringLiteral("http://example.org/")));
    EXPECT_EQ(b->CurrentFile(), page) << "no web page";
    // Three levels of ".." point above the program folder, and the link is not followed.
    b->FollowLink(QUrl(QStringLiteral("../../../outside.htm")));
    EXPECT_EQ(b->CurrentFile(), page) << "nothing above the program folder";
    EXPECT_FALSE(b->toPlainText().contains(QStringLiteral("outside")));
    // A relative link within the program folder is followed.
    b->FollowLink(QUrl(QStringLiteral("more.htm")));
    EXPECT_TRUE(b->toPlainText().contains(QStringLiteral("second page")));
}

} // namespace
