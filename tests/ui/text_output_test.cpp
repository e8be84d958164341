// Printing, the print preview, the export and the title page from the reader's own buttons.
#include "collection_fixture.h"

#include "platform/html_viewer.h"
#include "platform/office/document_converter.h"
#include "platform/print/printer_provider.h"

#include "ui/main/main_control.h"
#include "ui/print/preview_form.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"
#include "ui/text/text_output.h"
#include "ui/titul/titul_wizard.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testfx::Fixture;
using testfx::ReaderRun;
using testfx::W;

// The main panel gets one button that runs titulwizard, and the text window gets buttons whose
// actions printtext, previewtext and exporttext are what TextButton looks for; the tree reads its
// entries from t1.lst, which each test writes.
const char *kLayout =
    "*panel idnf=mainpanelbtn; wboundtogether=[0;0;800;60] aligntogether=top;\r\n"
    "*btn idnf=mainbtn; wboundtogether=[4;4;80;50] caption=Title; hint=; gfnglyph=; wfnglyph=; action=titulwizard;\r\n"
    "*tree idnf=htmltree; width=200; selectcolor=1,2,3; selectcolortext=4,5,6; fnlist=t1.lst; number=1;\r\n"
    "*panel idnf=treepanelbtn; wboundtogether=[0;0;800;30] aligntogether=top;\r\n"
    "*panel idnf=treepaneltree; wboundtogether=[0;0;800;400] aligntogether=client;\r\n"
    "*panel idnf=textpanelbtn; wboundtogether=[0;0;0;0] aligntogether=none;\r\n"
    "*btn idnf=textbtn; wboundtogether=[400;10;30;30] caption=P; hint=; gfnglyph=; wfnglyph=; action=printtext;\r\n"
    "*btn idnf=textbtn; wboundtogether=[430;10;30;30] caption=V; hint=; gfnglyph=; wfnglyph=; "
    "action=previewtext;\r\n"
    "*btn idnf=textbtn; wboundtogether=[460;10;30;30] caption=E; hint=; gfnglyph=; wfnglyph=; "
    "action=exporttext;\r\n"
    "*html idnf=texthtml; left=4; top=4; right=4; bottom=4;\r\n";

// Writes the prepared HTML where the target goes, as a word processor would write its document.
class TCopyingOffice : public platform::TDocumentConverter {
public:
    // Reports itself available so that export goes on to Convert.
    bool Available() const override { return true; }
    QString UnavailableMessage() const override { return {}; }
    // Any earlier file at the target is removed first because QFile::copy does not overwrite; the
    // copy is the HTML the reader prepared, so tests can search it for text, and the message goes
    // with a false result.
    platform::TOfficeResult Convert(const QString &html, const QString &target, core::TExportFormat) override {
        QFile::remove(target);
        return {QFile::copy(html, target), QStringLiteral("copy failed")};
    }
};

// Members are built in order, fixture and run before the output folder; w stays null until Start
// or a test sets it.
struct TOutputRun {
    Fixture f;
    ReaderRun r;
    ui::TFormMain *w = nullptr;
    QTemporaryDir out;

    // The list entry points the tree at essay.htm, and essay.txt beside it holds the note that the
    // print and export checks expect after the text; the window must be shown and exposed before
    // its buttons are clicked.
    void Start() {
        f.layout = kLayout;
        f.Write({{"Works\\t1.lst", "Works\\essay.htm;Essay\r\n"},
                 {"Works\\essay.htm", W("<html><head><title>Эссе</title></head><body><p>Первая глава.</p>"
                                        "<p>Вторая глава.</p></body></html>")},
                 {"Works\\essay.txt", W("0;5;Заметка к первой главе\r\n")}});
        ASSERT_EQ(r.Start(f), ui::TStartup::TStatus::Running) << r.startup->Error().toStdString();
        w = r.startup->MainWindow();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    // Searches only the active text window and returns null when no button has that action.
    QAbstractButton *TextButton(const char *action) {
        for (auto *b : w->TextWindows()->ActiveWindow()->Buttons())
            if (b->Action == action)
                return b;
        return nullptr;
    }
    // pdftotext with "-" writes to standard output; if the tool is missing or fails, the result is
    // empty, which the tests treat as a reason to skip rather than fail.
    QString PdfText(const QString &pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// PrintDialog is replaced by one that answers with a default answer at once, so printing goes to
// the PDF without a modal dialog; in the order check a missing note has index -1 and fails too.
TEST(TextOutput, printButton_printsTheTextWithItsNotes) {
    TOutputRun t;
    t.Start();
    const QString pdf = t.out.filePath(QStringLiteral("printed.pdf"));
    t.w->TextOutput()->SetPrinters(std::make_unique<platform::TPdfPrinters>(pdf));
    t.w->TextOutput()->PrintDialog = [](QPrinter &, const ui::TPrintDialogSetup &, QWidget *) {
        return std::optional<ui::TPrintDialogAnswer>(ui::TPrintDialogAnswer{});
    };
    QTest::mouseClick(t.TextButton("printtext"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = t.PdfText(pdf);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(text.contains(QStringLiteral("Вторая глава.")));
    EXPECT_GT(text.indexOf(QStringLiteral("Заметка к первой главе")), text.indexOf(QStringLiteral("Вторая глава.")))
        << "the notes after the text";
}

// Skips Start because it needs its own long text: 150 paragraphs run past one page, and pdftotext
// ends each page with a form feed, so two or more form feeds show several pages. The program named
// by QM_QUILL prints the same file from the same folder, and its text must equal the reader's page
// for page.
TEST(TextOutput, quillPrint_writesThePagesTheReaderPrints) {
    TOutputRun t;
    std::string body;
    for (int i = 0; i < 150; ++i)
        body += W("<p>Абзац длинного текста номер ") + std::to_string(i) + "</p>";
    t.f.layout = kLayout;
    t.f.Write({{"Works\\t1.lst", "Works\\long.htm;Long\r\n"},
               {"Works\\long.htm", "<html><head><title>Long</title></head><body>" + body + "</body></html>"},
               {"Works\\long.txt", W("0;9;Заметка\r\n")}});
    ASSERT_EQ(t.r.Start(t.f), ui::TStartup::TStatus::Running);
    t.w = t.r.startup->MainWindow();
    t.w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.w));
    const QString printed = t.out.filePath(QStringLiteral("reader.pdf"));
    t.w->TextOutput()->SetPrinters(std::make_unique<platform::TPdfPrinters>(printed));
    t.w->TextOutput()->PrintDialog = [](QPrinter &, const ui::TPrintDialogSetup &, QWidget *) {
        return std::optional<ui::TPrintDialogAnswer>(ui::TPrintDialogAnswer{});
    };
    QTest::mouseClick(t.TextButton("printtext"), Qt::LeftButton);

    const QString written = t.out.filePath(QStringLiteral("quill.pdf"));
    QProcess quill;
    quill.start(QStringLiteral(QM_QUILL), {QStringLiteral("print"), t.f.Folder(), QStringLiteral("long.htm"), written});
    // Up to a minute is allowed; a timeout fails here before any comparison.
    ASSERT_TRUE(quill.waitForFinished(60000));
    ASSERT_EQ(quill.exitCode(), 0) << quill.readAllStandardError().toStdString();
    const QString reader = t.PdfText(printed);
    if (reader.isEmpty())
        GTEST_SKIP() << "pdftotext is missing";
    EXPECT_GE(reader.count(QLatin1Char('\f')), 2) << "several pages";
    EXPECT_EQ(t.PdfText(written), reader) << "the same text on the same pages";
}

// The preview runs its own modal loop, so the click returns only once it closes; a 20 ms timer
// finds it as the active modal widget, records its title and closes it. If it never appears, the
// title stays empty and the check fails.
TEST(TextOutput, previewButton_opensThePreviewOfTheText) {
    TOutputRun t;
    t.Start();
    t.w->TextOutput()->SetPrinters(std::make_unique<platform::TPdfPrinters>(t.out.filePath(QStringLiteral("x.pdf"))));
    QString seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *preview = qobject_cast<ui::TPreviewForm *>(QApplication::activeModalWidget())) {
            seen = preview->windowTitle();
            preview->close();
        }
    });
    poll.start(20);
    QTest::mouseClick(t.TextButton("previewtext"), Qt::LeftButton);
    EXPECT_FALSE(seen.isEmpty()) << "the preview came up";
}

// SaveDialog stands in for the file dialog by choosing the target and accepting; with the copying
// converter the written file is the prepared HTML, holding both the text and its note.
TEST(TextOutput, exportButton_writesTheChosenFile) {
    TOutputRun t;
    t.Start();
    t.w->TextOutput()->SetConverter(std::make_unique<TCopyingOffice>());
    const QString target = t.out.filePath(QStringLiteral("essay.doc"));
    t.w->TextOutput()->SaveDialog = [&](QFileDialog &dialog) {
        dialog.selectFile(target);
        return true;
    };
    QTest::mouseClick(t.TextButton("exporttext"), Qt::LeftButton);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Первая глава.")));
    EXPECT_TRUE(html.contains(QStringLiteral("Заметка к первой главе")));
}

// A picture in the text window, and a text that links another text and the web: each exported as
// the reader shows it.
TEST(TextOutput, exportButton_pictureWindowAndLinks_table) {
    // A 40 by 30 PNG is built in memory so the fixture can hold a real picture file.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    struct Case {
        const char *name;
        std::string open;
        QStringList present;
        QStringList absent;
    };
    // A picture must be embedded as a base64 data URL; in the linked text the link to the other
    // text keeps its words but loses its essay.htm target, while the web link keeps its href.
    const Case cases[] = {
        {"a picture", "Works\\img\\photo.png", {QStringLiteral("<img src=\"data:image/png;base64,")}, {}},
        {"links",
         "Works\\linked.htm",
         {QStringLiteral("другую работу"), QStringLiteral("href=\"http://example.org/\"")},
         {QStringLiteral("essay.htm")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TOutputRun t;
        t.f.layout = kLayout;
        t.f.Write({{"Works\\t1.lst", "Works\\essay.htm;Essay\r\n"},
                   {"Works\\essay.htm", W("<html><head><title>Эссе</title></head><body><p>Глава.</p></body></html>")},
                   {"Works\\linked.htm", W("<html><head><title>Ссылки</title></head><body><p>См. <a href=\"essay.htm\">"
                                           "другую работу</a> и <a href=\"http://example.org/\">сайт</a>.</p>"
                                           "</body></html>")},
                   {"Works\\img\\photo.png", png.toStdString()}});
        ASSERT_EQ(t.r.Start(t.f), ui::TStartup::TStatus::Running) << t.r.startup->Error().toStdString();
        t.w = t.r.startup->MainWindow();
        t.w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t.w));
        // Opens the case's file in the text window so that the export button exports that file.
        t.w->TextWindows()->OpenText(c.open);
        t.w->TextOutput()->SetConverter(std::make_unique<TCopyingOffice>());
        const QString target = t.out.filePath(QStringLiteral("exported.doc"));
        t.w->TextOutput()->SaveDialog = [&](QFileDialog &dialog) {
            dialog.selectFile(target);
            return true;
        };
        // Messages are cleared so that only those raised by the export are counted.
        ShownMessages().clear();
        QTest::mouseClick(t.TextButton("exporttext"), Qt::LeftButton);
        EXPECT_TRUE(ShownMessages().isEmpty()) << ShownMessages().join(QLatin1Char('\n')).toStdString();
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(written.readAll());
        for (const QString &p : c.present)
            EXPECT_TRUE(html.contains(p)) << p.toStdString() << " in " << html.left(300).toStdString();
        for (const QString &a : c.absent)
            EXPECT_FALSE(html.contains(a)) << a.toStdString() << " in " << html.left(300).toStdString();
    }
}

// With no printer names and no default printer, the title page command stops with exactly one
// message; with the PDF printer the wizard appears, and the polling timer rejects it so that
// ExecuteCommand can return.
TEST(TextOutput, titlePage_wantsAPrinter) {
    TOutputRun t;
    t.Start();
    struct TNoPrinters : platform::TPrinterProvider {
        QStringList PrinterNames() const override { return {}; }
        std::unique_ptr<QPrinter> DefaultPrinter() const override { return nullptr; }
    };
    t.w->TextOutput()->SetPrinters(std::make_unique<TNoPrinters>());
    ShownMessages().clear();
    t.w->ExecuteCommand("titulwizard");
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_EQ(ShownMessages()[0], QStringLiteral("Не найдено установленных принтеров!"));

    t.w->TextOutput()->SetPrinters(std::make_unique<platform::TPdfPrinters>(t.out.filePath(QStringLiteral("t.pdf"))));
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (t.w->TitulWizard()->isVisible()) {
            shown = true;
            t.w->TitulWizard()->reject();
        }
    });
    poll.start(20);
    t.w->ExecuteCommand("titulwizard");
    EXPECT_TRUE(shown);
}

} // namespace
