// The title page on paper: fonts measured at the printer's resolution, and a filled page printed
// through Qt's PDF output, read back with pdftotext to see that its Cyrillic text is text and
// stands where the layout put it. QM_TITUL_PDF=<file> keeps the PDF for a look.
#include "html_viewer_fixture.h"

#include "core/titul/work_document.h"

#include "platform/report/report_metrics.h"
#include "platform/report/report_painter.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A title page with every field filled, including a long work title that has to be broken into
// lines; the 2024 given to Defaults is the year the PDF is later expected to show.
core::TTitulFields Filled() {
    core::TTitulFields f = core::TTitulFields::Defaults(2024);
    f.NameVUS = std::string("Северный государственный университет");
    f.Depart = std::string("Кафедра отечественной истории");
    f.City = std::string("Архангельск");
    f.WorkType = std::string("Курсовая работа");
    f.WorkName = std::string("Реформы Петра Первого и их влияние на развитие государственного управления в России "
                             "первой четверти XVIII века");
    f.MFN = std::string("Смирнова");
    f.MLN = std::string("Анна");
    f.MSN = std::string("Викторовна");
    f.MDegree = std::string("доцент, к.и.н.");
    f.FN = std::string("Иванов");
    f.LN = std::string("Пётр");
    f.SN = std::string("Сергеевич");
    f.Fac = std::string("исторический");
    f.GroupCaption = std::string("Группа");
    f.Group = std::string("ИС-21");
    return f;
}

// One word of pdftotext's bbox output, its box in points with y growing downwards from the page's
// top.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of `pdftotext -bbox`, in points from the page's top left corner.
std::vector<Word> Words(const QString &html) {
    // Static, so the pattern is compiled once; captures 1 to 4 are the box and capture 5 is the
    // text, which is why the push_back below puts capture 5 first.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// Returns the first word with exactly this text, or null; the pointer points into the vector, so
// it is valid only while that vector lives.
const Word *FindWord(const std::vector<Word> &words, const QString &text) {
    for (const Word &w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

TEST(ReportMetrics, measureAtThePrintersResolution_inReportPixels) {
    viewertest::App();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // 96 dots per inch is 96 / 0.0254 ≈ 3779.5 dots per metre, rounded to 3780, which gives the 96
    // dpi resolution the printer is compared with.
    QImage screen(10, 10, QImage::Format_RGB32);
    screen.setDotsPerMeterX(qRound(96 / 0.0254));
    screen.setDotsPerMeterY(qRound(96 / 0.0254));
    ASSERT_EQ(screen.logicalDpiX(), 96);

    const platform::TReportMetrics onPrinter(printer);
    const platform::TReportMetrics onScreen(screen);
    const core::TReportFont font{"Arial", 12, true, 0};
    const std::string text = std::string("Выполнил: Иванов П.С.");
    // Metrics are in report pixels whatever the device, so text measured at the printer's high
    // resolution must match the 96 dpi width within 2 pixels.
    EXPECT_NEAR(onPrinter.TextWidth(font, text), onScreen.TextWidth(font, text), 2);
    // 12 points at 96 dpi is 12 * 96 / 72 = 16 pixels, and with a 1.15 line factor the expected
    // height is 18.4 pixels.
    EXPECT_NEAR(onPrinter.TextHeight(font), 12 * 96 / 72 * 1.15, 1.5);
    EXPECT_GT(onPrinter.TextWidth(font, text), onPrinter.TextWidth(core::TReportFont{"Arial", 12, false, 0}, text));
    EXPECT_EQ(onPrinter.TextWidth(font, ""), 0);
}

TEST(ReportPdf, filledTitlePage_printsSelectableCyrillicWhereTheLayoutPutIt) {
    viewertest::App();
    // Looked up first, but a missing pdftotext only skips the test after the PDF has been printed
    // and kept.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("titul.pdf"));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(false); // the painter must still start at the paper's corner

    core::TWorkDocument doc;
    doc.Fill(Filled());
    const platform::TReportMetrics metrics(printer);
    const QSize page = platform::ReportPageSize(printer);
    // A4 is 210 × 297 mm; at 96 pixels per inch that is 210 / 25.4 * 96 ≈ 793.7 → 794 by 297 /
    // 25.4 * 96 ≈ 1122.5 → 1123.
    EXPECT_EQ(page, QSize(794, 1123));
    core::TNoWord report = doc.MakeReport(metrics, page.width(), page.height());
    ASSERT_TRUE(platform::PrintReport(report, printer));
    ASSERT_TRUE(QFile::exists(pdf));
    // The old copy is removed first because QFile::copy does not overwrite a file that already
    // exists.
    if (const QByteArray keep = qgetenv("QM_TITUL_PDF"); !keep.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(keep));
        QFile::copy(pdf, QString::fromLocal8Bit(keep));
    }
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";

    QProcess run;
    // -bbox gives HTML with a box for each word, and "-" sends that HTML to standard output.
    run.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
    const std::vector<Word> words = Words(QString::fromUtf8(run.readAllStandardOutput()));

    QStringList all;
    for (const Word &w : words)
        all << w.text;
    // The words are joined by single spaces, so phrases that the layout spread over several lines
    // can still be found as phrases.
    const QString text = all.join(QLatin1Char(' '));
    for (const char *expected :
         {"МИНИСТЕРСТВО ОБРАЗОВАНИЯ РОССИЙСКОЙ ФЕДЕРАЦИИ", "Северный государственный университет",
          "Кафедра отечественной истории", "Курсовая работа", "Реформы Петра Первого", "Выполнил: Иванов П.С.",
          "Факультет исторический", "Группа ИС-21", "Научный руководитель: доцент, к.и.н. Смирнова А.В.", "Архангельск",
          "2024"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // One report pixel is 0.75 point.
    const auto &labels = report.Labels();
    // A label's centre in points is its centre in pixels times 0.75; for example, Left 115 and
    // Width 564 give (115 + 282) * 0.75 = 297.75.
    auto centreOf = [&](int slot) { return (labels[slot].Left + labels[slot].Width / 2.0) * 0.75; };
    const Word *org = FindWord(words, QStringLiteral("МИНИСТЕРСТВО"));
    const Word *fed = FindWord(words, QStringLiteral("ФЕДЕРАЦИИ"));
    ASSERT_TRUE(org && fed);
    // The heading's first and last words bound its line, and their midpoint must lie within 2 pt
    // of the A4 middle, 595.28 / 2 = 297.64.
    EXPECT_NEAR((org->xMin + fed->xMax) / 2, 595.28 / 2, 2.0) << "centred";
    // 70 pixels from the top is 52.5 pt; the 4 pt of slack allows for where the font's ascent puts
    // the top of the box.
    EXPECT_NEAR(org->yMin, 70 * 0.75, 4.0);
    EXPECT_NEAR((org->xMin + fed->xMax) / 2, centreOf(core::slOrganisation), 2.0);

    const Word *student = FindWord(words, QStringLiteral("Выполнил:"));
    ASSERT_TRUE(student);
    // The student label is left-aligned, so its first word starts at the label's left edge.
    EXPECT_NEAR(student->xMin, labels[core::slStudent].Left * 0.75, 1.5);
    EXPECT_NEAR(student->yMin, labels[core::slStudent].Top * 0.75, 4.0);

    const Word *city = FindWord(words, QStringLiteral("Архангельск"));
    const Word *year = FindWord(words, QStringLiteral("2024"));
    ASSERT_TRUE(city && year);
    EXPECT_NEAR((city->xMin + city->xMax) / 2, 595.28 / 2, 2.0);
    EXPECT_NEAR(city->yMin, labels[core::slCity].Top * 0.75, 4.0);
    // Of the page's 1123 * 0.75 ≈ 842 pt height, anything below 700 pt is in the bottom part.
    EXPECT_GT(city->yMin, 700) << "at the bottom";
    // The year is on a line of its own below the city.
    EXPECT_GT(year->yMin, city->yMax);

    // The long title is broken into centred lines none of which leaves its 564 pixel column.
    ASSERT_GE(labels[core::slWorkTitle].Lines.size(), 2u);
    // Words whose boxes fall within the title label's height (with 2 pt of slack) are counted as
    // title words; each must stay between 115 pixels and 794 − 115 = 679 pixels, that is between
    // 86.25 and 509.25 pt.
    for (const Word &w : words)
        if (w.yMin >= labels[core::slWorkTitle].Top * 0.75 - 2 &&
            w.yMax <= (labels[core::slWorkTitle].Top + labels[core::slWorkTitle].Height) * 0.75 + 2) {
            EXPECT_GE(w.xMin, 115 * 0.75 - 1) << w.text.toStdString();
            EXPECT_LE(w.xMax, (794 - 115) * 0.75 + 1) << w.text.toStdString();
        }
}

} // namespace
