// "printtext": printing a text at once through the print dialog, with a printer list of our own and
// through the machine's real CUPS queue.
#include "../platform/print_fixture.h"
#include "test_app.h"

#include "core/archive/fileinput.h"
#include "core/common/messages.h"
#include "core/print/print_texts.h"
#include "core/text/codepage.h"

#include "ui/print/print_text.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using printtest::TFakePrinters;

class PrintDirectTest : public ::testing::Test {
protected:
    // Fixture for PrintDirect. The fake printers write a PDF into a temporary directory. The fake
    // dialog records what it is handed and replies with m_answer, so each test sets the answer
    // before printing and reads the recorded setup afterwards.
    void SetUp() override {
        // The test application has to exist before any printer or widget is made. Messages shown
        // by earlier tests are cleared, so each test sees only its own.
        TestApp();
        ShownMessages().clear();
        ASSERT_TRUE(m_dir.isValid());
        // The printout goes into m_dir, so it is removed with the directory, and a missing file
        // shows that nothing was printed.
        m_printers.File = m_dir.filePath(QStringLiteral("printed.pdf"));
        // The dialog counts its calls and keeps the setup and the printer name it was given.
        // Returning an empty optional acts as Cancel.
        m_dialog = [this](QPrinter &printer, const ui::TPrintDialogSetup &setup, QWidget *) {
            ++m_dialogs;
            m_setup = setup;
            m_printerName = printer.printerName();
            return m_answer;
        };
    }

    ui::TPrintSource Source(const QString &html) {
        ui::TPrintSource source;
        source.HtmlText = html;
        source.DocumentPath = "Works\\text.htm";
        return source;
    }

    QTemporaryDir m_dir;
    TFakePrinters m_printers;
    ui::TPrintDialogRunner m_dialog;
    int m_dialogs = 0;
    ui::TPrintDialogSetup m_setup;
    QString m_printerName;
    // A default-built answer prints every page, as the first test shows. Resetting it makes the
    // dialog report Cancel.
    std::optional<ui::TPrintDialogAnswer> m_answer = ui::TPrintDialogAnswer{};
};

// Five sections give five pages. The setup offers pages 1 to 5, but ToPage is kAllPagesLast rather
// than 5. PrintDirect adds no page-number header, so no page word appears in the PDF text.
TEST_F(PrintDirectTest, allPagesPrintToTheLastPageWithoutPageNumbers) {
    ui::PrintDirect(Source(printtest::SectionsHtml(5)), nullptr, m_printers, m_dialog);
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_EQ(m_setup.MinPage, 1);
    EXPECT_EQ(m_setup.MaxPage, 5);
    EXPECT_EQ(m_setup.FromPage, 1);
    EXPECT_EQ(m_setup.ToPage, core::kAllPagesLast);
    ASSERT_EQ(printtest::PdfPageCount(m_printers.File), 5);
    const QString text = printtest::PdfText(m_printers.File);
    EXPECT_TRUE(text.contains(QStringLiteral("Раздел 5")));
    EXPECT_FALSE(text.contains(QStringLiteral("Страница")));
    EXPECT_TRUE(ShownMessages().isEmpty());
}

TEST_F(PrintDirectTest, aRangePrintsExactlyThosePages) {
    m_answer = ui::TPrintDialogAnswer{true, 2, 3};
    ui::PrintDirect(Source(printtest::SectionsHtml(5)), nullptr, m_printers, m_dialog);
    ASSERT_EQ(printtest::PdfPageCount(m_printers.File), 2);
    // Reading the text one page at a time checks the order of the pages as well as which pages are
    // there.
    EXPECT_TRUE(printtest::PdfText(m_printers.File, 1, 1).contains(QStringLiteral("Раздел 2")));
    EXPECT_TRUE(printtest::PdfText(m_printers.File, 2, 2).contains(QStringLiteral("Раздел 3")));
    EXPECT_FALSE(printtest::PdfText(m_printers.File).contains(QStringLiteral("Раздел 4")));
}

// Even empty HTML lays out to one page, so MaxPage is 1 and not 0.
TEST_F(PrintDirectTest, emptyTextPrintsOneEmptyPage) {
    ui::PrintDirect(Source(QString()), nullptr, m_printers, m_dialog);
    EXPECT_EQ(m_setup.MaxPage, 1);
    EXPECT_EQ(printtest::PdfPageCount(m_printers.File), 1);
}

TEST_F(PrintDirectTest, cancelledDialogPrintsNothing) {
    // The dialog is still shown once, but on Cancel nothing is written and no message appears.
    m_answer.reset();
    ui::PrintDirect(Source(printtest::SectionsHtml(2)), nullptr, m_printers, m_dialog);
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_FALSE(QFileInfo::exists(m_printers.File));
    EXPECT_TRUE(ShownMessages().isEmpty());
}

TEST_F(PrintDirectTest, failuresAreTold_table) {
    struct Case {
        const char *name;
        QStringList names;
        bool reachable;
        QString file;
        bool dialogShown;
        QString message; // its start
    };
    // The third case points the output into a directory that does not exist. Its failure therefore
    // comes only after the dialog has been answered, and its message carries the error text after
    // the prefix.
    const Case cases[] = {
        {"no printer installed",
         {},
         true,
         m_printers.File,
         false,
         QStringLiteral("Не найдено установленных принтеров!")},
        {"default printer unreachable",
         {QStringLiteral("Office")},
         true,
         m_printers.File,
         false,
         QStringLiteral("Принтер, установленный по умолчанию, сейчас недоступен!")},
        {"the printer refuses the job",
         {QStringLiteral("Office")},
         true,
         m_dir.filePath(QStringLiteral("no/dir.pdf")),
         true,
         QStringLiteral("Не удалось напечатать текст: ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShownMessages().clear();
        m_dialogs = 0;
        m_printers.Names = c.names;
        // Reachable follows from the expected message: it is false only for the
        // unreachable-default case.
        m_printers.Reachable = c.message != QStringLiteral("Принтер, установленный по умолчанию, сейчас недоступен!");
        m_printers.File = c.file;
        ui::PrintDirect(Source(printtest::SectionsHtml(2)), nullptr, m_printers, m_dialog);
        // A missing or unreachable printer is found before the dialog opens, so the count is 0 for
        // those two cases and 1 for the refused job.
        EXPECT_EQ(m_dialogs, c.dialogShown ? 1 : 0);
        ASSERT_EQ(ShownMessages().size(), 1);
        EXPECT_TRUE(ShownMessages().first().startsWith(c.message)) << ShownMessages().first().toStdString();
        EXPECT_GT(ShownMessages().first().size(), c.message.size() - 1);
    }
}

// A core error raised while printing reaches PrintDirect, which shows exactly one message: the
// print-failure prefix followed by the error's own text. The CP1251 path comes back as readable
// text.
TEST_F(PrintDirectTest, aFailureOfCore_isToldInItsRussianWords) {
    m_printers.Names = {QStringLiteral("Office")};
    m_dialog = [](QPrinter &, const ui::TPrintDialogSetup &, QWidget *) -> std::optional<ui::TPrintDialogAnswer> {
        // Throwing from the dialog runner makes a core error happen in the middle of PrintDirect.
        throw core::ELoadError(core::messages::DamagedFile(core::Utf8ToCp1251("Работы\\текст.htm")));
    };
    ui::PrintDirect(Source(printtest::SectionsHtml(2)), nullptr, m_printers, m_dialog);
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_EQ(ShownMessages().first(), QStringLiteral("Не удалось напечатать текст: Файл испорчен: Работы\\текст.htm"));
}

// Through the CUPS queue that scripts/cups_setup.sh makes: the cups-pdf driver writes each job as
// a PDF into QM_CUPS_PDF_DIR.
TEST_F(PrintDirectTest, realQueuePrintsTheRangeAsSelectableText) {
    const QString queue = QStringLiteral("QuillPDF");
    // The test needs that queue to be the default printer; on any other machine it is skipped, not
    // failed.
    if (QPrinterInfo::defaultPrinter().printerName() != queue)
        GTEST_SKIP() << "no CUPS queue " << queue.toStdString() << " as the default printer (scripts/cups_setup.sh)";
    const QString outDir = qEnvironmentVariable("QM_CUPS_PDF_DIR", QStringLiteral("/var/spool/cups-pdf/quill"));
    // The millisecond timestamp makes the title unique, so the output can be told apart from
    // earlier jobs by its file name.
    const QString title = QStringLiteral("quill-test-%1").arg(QDateTime::currentMSecsSinceEpoch());
    // The system printers replace the fake list, so the job goes to the real default queue.
    platform::TSystemPrinters printers;
    ui::TPrintSource source = Source(printtest::SectionsHtml(4));
    source.Title = title;
    m_answer = ui::TPrintDialogAnswer{true, 2, 3};
    ui::PrintDirect(source, nullptr, printers, m_dialog);
    EXPECT_EQ(m_printerName, queue);
    EXPECT_TRUE(ShownMessages().isEmpty()) << ShownMessages().join(QLatin1Char('\n')).toStdString();

    QString pdf;
    // The output file appears some time after the job is sent. The poll waits up to 90000 ms for a
    // file named after the title whose pages can already be read.
    const bool arrived = QTest::qWaitFor(
        [&] {
            const QStringList found = QDir(outDir).entryList({QStringLiteral("*%1*.pdf").arg(title)}, QDir::Files);
            if (found.isEmpty())
                return false;
            pdf = QDir(outDir).filePath(found.first());
            return printtest::PdfPageCount(pdf) > 0; // written to the end
        },
        90000);
    ASSERT_TRUE(arrived) << "no PDF for " << title.toStdString() << " in " << outDir.toStdString();
    EXPECT_EQ(printtest::PdfPageCount(pdf), 2);
    const QString text = printtest::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Раздел 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Раздел 3")));
    EXPECT_FALSE(text.contains(QStringLiteral("Раздел 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Страница")));
    // Removing the output keeps the directory from filling up across runs.
    QFile::remove(pdf);
}

} // namespace
