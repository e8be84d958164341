// The print document, the page recorder, the page formatting and the PDF of a text.
#include "html_viewer_fixture.h"
#include "print_fixture.h"

#include "core/archive/content_source.h"
#include "core/print/print_texts.h"
#include "core/viewer/viewer_paths.h"

#include "platform/message_sink.h"
#include "platform/print/page_formatter.h"
#include "platform/print/page_recorder.h"
#include "platform/print/pdf_export.h"
#include "platform/print/print_document.h"
#include "platform/qt_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using printtest::TFakePrinters;
using viewertest::W;

// Each test collects platform messages in m_messages and points the fake default printer's PDF
// into its temporary folder. TearDown puts the previous handler back, so later tests do not write
// into a fixture that is gone.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewertest::App();
        ASSERT_TRUE(m_dir.isValid());
        m_previous =
            platform::SetMessageHandler([this](platform::TMessageKind, const QString &text) { m_messages << text; });
        m_printers.File = Path(QStringLiteral("printer.pdf"));
    }
    void TearDown() override { platform::SetMessageHandler(m_previous); }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // Builds a print document for a text at Works\text.htm, which reads pictures and style sheets
    // from m_source; tests fill that source with Add.
    std::unique_ptr<platform::TPrintDocument> Doc(const QString &html) {
        return platform::CreatePrintViewer(html, platform::ReaderOf(m_source), "Works\\text.htm");
    }

    QTemporaryDir m_dir;
    QStringList m_messages;
    platform::TMessageHandler m_previous;
    TFakePrinters m_printers;
    core::TMemoryContentSource m_source;
};

TEST_F(PrintTest, printDocumentReadsPicturesAndStyleSheetsThroughTheReader) {
    m_source.Add("Works\\img\\pic.png", viewertest::PictureBytes(120, 80, "PNG"));
    m_source.Add("Works\\style.css", "p.note { color: #FF0000; }");
    std::vector<std::string> asked;
    const platform::TResourceReader source = platform::ReaderOf(m_source);
    // Wraps the source so every path asked for is recorded before it is passed on.
    const platform::TResourceReader reader = [&](const std::string &path) {
        asked.push_back(path);
        return source(path);
    };
    const std::string html = W("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"></head><body>"
                               "<p class=\"note\">Красный</p><img src=\"img/pic.png\"><img src=\"img/none.gif\">"
                               "</body></html>");
    auto doc = platform::CreatePrintViewer(html, reader, "Works\\hist01.htm");
    // Getting the size makes the layout run, and the checks below rely on what it loaded.
    doc->documentLayout()->documentSize();

    // The picture size is that of the 120x80 PNG. none.gif is not in the source but must still be
    // asked for, and every path is resolved against Works\hist01.htm just as the document's links
    // are.
    EXPECT_EQ(doc->LastPictureSize(), QSize(120, 80));
    const std::vector<std::string> expected = {core::ResolveLink("Works\\hist01.htm", "style.css"),
                                               core::ResolveLink("Works\\hist01.htm", "img/pic.png"),
                                               core::ResolveLink("Works\\hist01.htm", "img/none.gif")};
    for (const std::string &path : expected)
        EXPECT_NE(std::find(asked.begin(), asked.end(), path), asked.end()) << path;
    // The style sheet's p.note rule must colour the first fragment red.
    EXPECT_EQ(doc->begin().begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(doc->toPlainText().left(7), QStringLiteral("Красный"));
}

TEST_F(PrintTest, smallCapitalsBecomeCapitalsOfTwoSizes) {
    // Small capitals turn into real capitals: the first letter keeps 20 pt and the rest drop to 14
    // pt (0.7 of it), with capitalization set back to MixedCase. The plain text is therefore all
    // capitals.
    auto doc = Doc(QStringLiteral("<p style=\"font-variant: small-caps; font-size: 20pt\">Реферат по истории</p>"));
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("РЕФЕРАТ ПО ИСТОРИИ"));
    std::vector<std::pair<QString, qreal>> runs;
    for (auto it = doc->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        EXPECT_EQ(f.fontCapitalization(), QFont::MixedCase);
        runs.emplace_back(it.fragment().text(), f.fontPointSize());
    }
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, QStringLiteral("Р"));
    EXPECT_DOUBLE_EQ(runs[0].second, 20);
    EXPECT_TRUE(runs[1].first.startsWith(QStringLiteral("ЕФЕРАТ")));
    EXPECT_DOUBLE_EQ(runs[1].second, 14);
}

// The recorder asks the provider as it is built. With no printers it posts one message, with an
// unreachable default another, and with a working printer none. Metrics exist only in the last
// case; orientation and page numbers keep their defaults in all three.
TEST_F(PrintTest, recorderTellsWhenThereIsNoPrinter_table) {
    struct Case {
        const char *name;
        QStringList names;
        bool reachable;
        QString message;
    };
    const Case cases[] = {
        {"no printer installed", {}, true, QStringLiteral("Не найдено установленных принтеров!")},
        {"default printer unreachable",
         {QStringLiteral("Office")},
         false,
         QStringLiteral("Принтер, установленный по умолчанию, сейчас недоступен!")},
        {"a printer", {QStringLiteral("Office")}, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        m_printers.Names = c.names;
        m_printers.Reachable = c.reachable;
        platform::TPageRecorder recorder(m_printers);
        EXPECT_EQ(m_messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(recorder.Metrics().has_value(), c.message.isEmpty());
        EXPECT_EQ(recorder.PageOrientation(), core::TPageOrientation::Portrait);
        EXPECT_TRUE(recorder.PrintPageNumbers);
    }
}

TEST_F(PrintTest, recorderMetricsFollowTheOrientationAndThePrinter) {
    platform::TPageRecorder recorder(m_printers);
    ASSERT_TRUE(recorder.Metrics());
    const core::TPrinterMetrics portrait = *recorder.Metrics();
    // The fake printer is a 1200 dpi PDF printer: 210 mm is 210/25.4*1200 ≈ 9921 dots, 297 mm ≈
    // 14031 and 5 mm ≈ 236. The page width is the paper less two offsets.
    EXPECT_EQ(portrait.ResX, 1200);
    // 210 x 297 mm and 5 mm margins, which the printer keeps in whole points.
    EXPECT_NEAR(portrait.PaperWidth, 9921, 5);
    EXPECT_NEAR(portrait.PaperHeight, 14031, 5);
    EXPECT_NEAR(portrait.OffsetX, 236, 4);
    EXPECT_NEAR(portrait.PageWidth, portrait.PaperWidth - 2 * portrait.OffsetX, 2);

    // Landscape swaps the width and the height. MetricsIn for portrait must still equal the first
    // reading.
    recorder.SetPageOrientation(core::TPageOrientation::Landscape);
    ASSERT_TRUE(recorder.Metrics());
    EXPECT_GT(recorder.Metrics()->PaperWidth, recorder.Metrics()->PaperHeight);
    EXPECT_NEAR(recorder.Metrics()->PaperWidth, 14031, 3); // the sheet in whole points
    EXPECT_NEAR(recorder.Metrics()->PaperHeight, 9921, 5);
    EXPECT_EQ(recorder.Printer()->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(*recorder.MetricsIn(core::TPageOrientation::Portrait), portrait);

    // Asked again, the device is gone: nothing, and no message.
    m_printers.Reachable = false;
    // DeviceMetrics asks the provider again, so once the default is unreachable it gives nothing
    // and Printer becomes null.
    EXPECT_FALSE(recorder.DeviceMetrics());
    EXPECT_EQ(recorder.Printer(), nullptr);
    EXPECT_TRUE(m_messages.isEmpty());
}

// RecordPages returns false when it finishes and true when it is stopped. The callback gets 0
// first and then each page number, so count pages make count+1 calls with the values 0..count.
TEST_F(PrintTest, recordingCallsTheProgressForEveryPageAndStopsWhenAsked) {
    auto doc = Doc(printtest::LongHtml(120));
    platform::TPageRecorder recorder(m_printers);
    std::vector<int> progress;
    EXPECT_FALSE(platform::RecordPages(*doc, recorder, 1.0f, [&](int n, bool &) { progress.push_back(n); }));
    const int count = recorder.PageCount();
    ASSERT_GT(count, 3);
    ASSERT_EQ(static_cast<int>(progress.size()), count + 1);
    for (int i = 0; i <= count; ++i)
        EXPECT_EQ(progress[static_cast<size_t>(i)], i);
    // LayOutPages with the same metrics and zoom must give the same page count.
    EXPECT_EQ(platform::LayOutPages(*doc, *recorder.Metrics(), 1.0f), count);

    // Twice the print zoom: more pages.
    EXPECT_FALSE(platform::RecordPages(*doc, recorder, 2.0f, {}));
    EXPECT_GT(recorder.PageCount(), count);

    // Cancelled while page 2 is done: the pages so far stay.
    EXPECT_TRUE(platform::RecordPages(*doc, recorder, 1.0f, [](int n, bool &abort) { abort = n == 2; }));
    EXPECT_EQ(recorder.PageCount(), 2);

    // With the default printer gone, RecordPages also returns true.
    m_printers.Reachable = false;
    EXPECT_TRUE(platform::RecordPages(*doc, recorder, 1.0f, {}));
}

// An empty text still gives one page, both in the recorder and in the PDF.
TEST_F(PrintTest, emptyTextHasOneEmptyPage) {
    auto doc = Doc(QString());
    platform::TPageRecorder recorder(m_printers);
    EXPECT_FALSE(platform::RecordPages(*doc, recorder, 1.0f, {}));
    EXPECT_EQ(recorder.PageCount(), 1);

    const QString pdf = Path(QStringLiteral("empty.pdf"));
    const platform::TPdfResult result = platform::WritePrintPdf(*doc, pdf, {});
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(printtest::PdfPageCount(pdf), 1);
}

// NotesHtml is Windows-1251 bytes. pdftotext must find the body text, then the first note, then
// the second as real text; without PageNumbers no "Страница" header may appear.
TEST_F(PrintTest, pdfHasTheNotesAfterTheTextAsSelectableCyrillicWithoutPageNumbers) {
    auto doc = platform::CreatePrintViewer(printtest::NotesHtml(), platform::ReaderOf(m_source), "Works\\a.htm");
    const QString pdf = Path(QStringLiteral("notes.pdf"));
    const platform::TPdfResult result = platform::WritePrintPdf(*doc, pdf, {});
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const QString text = printtest::PdfText(pdf);
    const qsizetype body = text.indexOf(QStringLiteral("Основной текст работы."));
    const qsizetype first = text.indexOf(QStringLiteral("Первое примечание."));
    const qsizetype second = text.indexOf(QStringLiteral("Второе примечание."));
    ASSERT_GE(body, 0) << text.toStdString();
    EXPECT_GT(first, body);
    EXPECT_GT(second, first);
    EXPECT_FALSE(text.contains(QStringLiteral("Страница"))) << text.toStdString();
}

// SectionsHtml(5) breaks the page before every section after the first, so five pages. With the
// range 2..4, PageCount still counts the whole text while PagesWritten is 3, and page p of the
// part holds section p+1 alone.
TEST_F(PrintTest, pdfPageRangeHoldsExactlyThosePages) {
    auto doc = Doc(printtest::SectionsHtml(5));
    const QString all = Path(QStringLiteral("all.pdf"));
    ASSERT_TRUE(platform::WritePrintPdf(*doc, all, {}).Ok);
    EXPECT_EQ(printtest::PdfPageCount(all), 5);

    platform::TPdfOptions options;
    options.Range = {2, 4};
    const QString part = Path(QStringLiteral("part.pdf"));
    const platform::TPdfResult result = platform::WritePrintPdf(*doc, part, options);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.PageCount, 5);
    EXPECT_EQ(result.PagesWritten, 3);
    ASSERT_EQ(printtest::PdfPageCount(part), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString text = printtest::PdfText(part, page, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Раздел %1").arg(page + 1))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Раздел ")), 1);
    }

    // All pages from the fourth: the range ends at the text's end.
    options.Range = {4, core::kAllPagesLast};
    // From page 4 to kAllPagesLast on five pages gives pages 4 and 5.
    EXPECT_EQ(platform::WritePrintPdf(*doc, part, options).PagesWritten, 2);
    EXPECT_EQ(printtest::PdfPageCount(part), 2);
}

TEST_F(PrintTest, pdfRefusesARangeWithoutPagesAndKeepsTheOldFile) {
    auto doc = Doc(printtest::SectionsHtml(2));
    const QString pdf = Path(QStringLiteral("kept.pdf"));
    ASSERT_TRUE(platform::WritePrintPdf(*doc, pdf, {}).Ok);
    const qint64 size = QFileInfo(pdf).size();
    // With two pages, 3..9 starts past the end, 0..1 starts below 1 and 2..1 ends before it
    // starts. Each must fail with a message and leave the earlier file at its old size.
    const core::TPageRange bad[] = {{3, 9}, {0, 1}, {2, 1}};
    for (const core::TPageRange &range : bad) {
        SCOPED_TRACE(range.First);
        platform::TPdfOptions options;
        options.Range = range;
        const platform::TPdfResult result = platform::WritePrintPdf(*doc, pdf, options);
        EXPECT_FALSE(result.Ok);
        EXPECT_FALSE(result.Error.isEmpty());
        EXPECT_EQ(QFileInfo(pdf).size(), size);
    }
    // A target in a folder that does not exist also fails, with a message.
    const platform::TPdfResult unwritable = platform::WritePrintPdf(*doc, Path(QStringLiteral("no/such/dir.pdf")), {});
    EXPECT_FALSE(unwritable.Ok);
    EXPECT_FALSE(unwritable.Error.isEmpty());
}

TEST_F(PrintTest, pageNumbersAtTheTopRightWhenAskedAndLandscape) {
    auto doc = Doc(printtest::SectionsHtml(3));
    platform::TPdfOptions options;
    options.PageNumbers = true;
    const QString pdf = Path(QStringLiteral("numbers.pdf"));
    ASSERT_TRUE(platform::WritePrintPdf(*doc, pdf, options).Ok);
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(printtest::PdfText(pdf, page, page).contains(QStringLiteral("Страница %1").arg(page)));

    // A4 without margins at 1200 dpi: 12.5 dots a document pixel, the printable width 793.68 pixels;
    // the header ends at 743.68 px = 557.76 pt, its top at 40 px = 30 pt.
    const QString boxes = printtest::Run(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // pdftotext -bbox gives each word's box in points. The regex takes the word "1", the first
    // page's number, and checks its right edge and top against the values above, within
    // tolerances.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">1</word>"))
            .match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.toStdString();
    EXPECT_NEAR(m.captured(2).toDouble(), 557.76, 1.5);
    EXPECT_NEAR(m.captured(1).toDouble(), 30, 2.5);

    options.PageNumbers = false;
    options.Orientation = core::TPageOrientation::Landscape;
    ASSERT_TRUE(platform::WritePrintPdf(*doc, pdf, options).Ok);
    // Landscape A4 shows in pdfinfo as 842 x 595 points.
    EXPECT_TRUE(printtest::Run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("842 x 595 pts")));
}

// Paragraphs of one line with headings between them: whatever the paper, a page starts and ends
// with a block. Each line carries a marker ("L007", "H02") that must be on exactly one page.
QString MarkedLinesHtml(int lines) {
    QString html = QStringLiteral("<html><body>");
    for (int i = 1; i <= lines; ++i) {
        if (i % 15 == 1)
            html += QStringLiteral("<h2>Глава H%1</h2>").arg(i / 15 + 1, 2, 10, QLatin1Char('0'));
        html += QStringLiteral("<p>Строка L%1 текста</p>").arg(i, 3, 10, QLatin1Char('0'));
    }
    return html + QStringLiteral("</body></html>");
}

// At both zooms every marker must be found on exactly one page: none lost and none printed twice
// across a page break.
TEST_F(PrintTest, eachPdfPageHoldsOnlyItsOwnLines) {
    auto doc = Doc(MarkedLinesHtml(150));
    for (const float zoom : {1.0f, 1.3f}) {
        SCOPED_TRACE(zoom);
        platform::TPdfOptions options;
        options.Zoom = zoom;
        const QString pdf = Path(QStringLiteral("own.pdf"));
        const platform::TPdfResult result = platform::WritePrintPdf(*doc, pdf, options);
        ASSERT_TRUE(result.Ok) << result.Error.toStdString();
        ASSERT_GT(result.PageCount, 2);
        std::map<QString, std::vector<int>> pagesOf;
        const QRegularExpression marker(QStringLiteral("\\b[LH]\\d{2,3}\\b"));
        for (int page = 1; page <= result.PageCount; ++page) {
            const QString text = printtest::PdfText(pdf, page, page);
            for (auto it = marker.globalMatch(text); it.hasNext();)
                pagesOf[it.next().captured()].push_back(page);
        }
        EXPECT_EQ(pagesOf.size(), 150u + 10u);
        for (const auto &[mark, pages] : pagesOf)
            EXPECT_EQ(pages.size(), 1u) << mark.toStdString() << " is on " << pages.size() << " pages, the first "
                                        << pages.front();
    }
}

TEST_F(PrintTest, previewPrinterAndPdfBreakPagesAlike) {
    auto doc = Doc(printtest::LongHtml(90));
    // Zero margins give the recorder's printer and the PDF export the same printable area. At each
    // zoom their page counts must agree.
    m_printers.MarginsMm = {0, 0, 0, 0};
    for (const float zoom : {1.0f, 1.5f, 0.75f}) {
        SCOPED_TRACE(zoom);
        platform::TPageRecorder recorder(m_printers);
        ASSERT_FALSE(platform::RecordPages(*doc, recorder, zoom, {}));

        platform::TPdfOptions options;
        options.Zoom = zoom;
        const QString pdf = Path(QStringLiteral("same.pdf"));
        ASSERT_TRUE(platform::WritePrintPdf(*doc, pdf, options).Ok);
        ASSERT_EQ(printtest::PdfPageCount(pdf), recorder.PageCount());

        // The printer of the recorder prints the same page texts.
        QPrinter &printer = *recorder.Printer();
        // PrintPages sends every page to the fake printer's PDF file, and each page's text must
        // then match the page of the same number in the exported PDF.
        ASSERT_EQ(platform::PrintPages(*doc, printer, printer.resolution(), zoom, {1, core::kAllPagesLast}, false, {}),
                  platform::TPrintResult::Printed);
        ASSERT_EQ(printtest::PdfPageCount(m_printers.File), recorder.PageCount());
        for (int page = 1; page <= recorder.PageCount(); ++page)
            EXPECT_EQ(printtest::PdfText(m_printers.File, page, page), printtest::PdfText(pdf, page, page));
    }
}

} // namespace
