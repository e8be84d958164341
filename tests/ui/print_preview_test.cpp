// The print preview, its go-to-page dialog and the status window of formatting and printing.
#include "../platform/print_fixture.h"
#include "test_app.h"

#include "core/print/print_texts.h"
#include "core/print/printer_metrics.h"
#include "core/text/codepage.h"
#include "core/viewer/viewer_paths.h"

#include "platform/print/page_formatter.h"
#include "platform/print/page_recorder.h"
#include "platform/print/print_document.h"

#include "ui/print/go_page_form.h"
#include "ui/print/preview_form.h"
#include "ui/print/preview_images.h"
#include "ui/print/print_text.h"
#include "ui/print/prn_status_form.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using printtest::TFakePrinters;
using ui::TPreviewForm;

// Runs `act` on the modal window of type T once it is up.
template <typename T> void WhenModal(std::function<void(T *)> act) {
    // The timer has no parent and lives on the heap, so it outlives this call. WhenModal is armed
    // before the call that opens the window and then blocks. The poll runs every 5 ms until that
    // window is the active modal widget.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // qobject_cast yields null when no modal is up or the modal is of another type, and
        // polling then goes on.
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // The timer is stopped before act runs, so act runs only once, even if it starts a
            // nested event loop.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// Encodes a solid image of the given size as PNG bytes, for registering as an in-memory picture
// file. Only its dimensions matter to the tests.
std::string PngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Fixture for the preview and status forms. The fake printers write to m_dir, and m_source holds
// the files that the HTML refers to.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ShownMessages().clear();
        ASSERT_TRUE(m_dir.isValid());
        m_printers.File = m_dir.filePath(QStringLiteral("printed.pdf"));
    }

    std::unique_ptr<platform::TPrintDocument> Doc(const QString &html, const std::string &path = "Works\\text.htm") {
        // Files that the HTML refers to, such as pictures, are read from m_source.
        return platform::CreatePrintViewer(html, platform::ReaderOf(m_source), path);
    }

    // The form lays out its pages while being built and sets aborted there; tests check aborted
    // right after construction, before Show. The dialog lambda keeps the setup. It applies
    // m_dialogChanges only when an answer is given, as a user's edits count only on confirm.
    std::unique_ptr<TPreviewForm> Preview(platform::TPrintDocument &doc, bool &aborted, int picH = 0, int picW = 0,
                                          bool picture = false) {
        auto form =
            std::make_unique<TPreviewForm>(nullptr, picH, picW, picture, aborted, doc, m_printers,
                                           [this](QPrinter &printer, const ui::TPrintDialogSetup &setup, QWidget *) {
                                               m_setup = setup;
                                               if (m_answer && m_dialogChanges)
                                                   m_dialogChanges(printer);
                                               return m_answer;
                                           });
        return form;
    }

    // An ASSERT inside this helper returns only from Show itself, not from the calling test.
    static void Show(TPreviewForm &form) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    static QString Label(TPreviewForm &form, const char *name) {
        return form.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    static QToolButton *Button(TPreviewForm &form, const char *name) {
        return form.findChild<QToolButton *>(QString::fromLatin1(name));
    }

    QTemporaryDir m_dir;
    TFakePrinters m_printers;
    core::TMemoryContentSource m_source;
    ui::TPrintDialogSetup m_setup;
    std::optional<ui::TPrintDialogAnswer> m_answer = ui::TPrintDialogAnswer{};
    // What the user changes on the printer in the dialog before confirming it.
    std::function<void(QPrinter &)> m_dialogChanges;
};

TEST_F(PreviewTest, onePageText_navigationAndTwoPagesDisabled) {
    auto doc = Doc(QStringLiteral("<p>Одна страница.</p>"));
    // aborted starts true, so the assertion proves the constructor cleared it.
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Предварительный просмотр"));
    EXPECT_EQ(Label(*form, "PageLabel"), QStringLiteral("Страница 1 из 1"));
    // With a single page there is nowhere to go, and two-page view has no second page to show.
    for (const char *name : {"FirstPageBut", "PrevPageBut", "NextPageBut", "LastPageBut", "GoToPageBut", "TwoPageBut"})
        EXPECT_FALSE(Button(*form, name)->isEnabled()) << name;
    EXPECT_TRUE(Button(*form, "OnePageBut")->isChecked());
    // Start state: fit page, the view-zoom tool, page numbers off.
    EXPECT_EQ(form->ZoomBox()->currentIndex(), 0);
    EXPECT_EQ(form->ZoomBox()->currentText(), QStringLiteral("Страница целиком"));
    EXPECT_EQ(form->Tool(), TPreviewForm::TTool::ViewZoom);
    EXPECT_FALSE(form->Recorder().PrintPageNumbers);
    EXPECT_EQ(Button(*form, "PrintBut")->toolTip(), QStringLiteral("Печать"));
    EXPECT_EQ(form->PaintBox(0)->toolTip(),
              QStringLiteral("Просмотр страницы. Используйте правую/левую кнопку мыши для уменьшения/увеличения."));
}

// Each click with the print-zoom tool raises the print zoom. The expected labels match 1.1 to the
// power n, rounded: 1.1^3 ≈ 1.331 shows 133%, and 1.1^12 ≈ 3.138 shows 314%.
TEST_F(PreviewTest, printZoomToolClicksStopAt314Percent) {
    auto doc = Doc(printtest::LongHtml(20));
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    const int pagesAt100 = form->PageCount();
    QTest::mouseClick(Button(*form, "ZoomCursorPrintBut"), Qt::LeftButton);
    EXPECT_EQ(form->Tool(), TPreviewForm::TTool::PrintZoom);
    EXPECT_EQ(form->ScreenCursor(), ui::crZoom);
    EXPECT_EQ(form->PaintBox(0)->cursor().shape(), ui::PreviewCursor(ui::crZoom).shape());

    const char *const expected[] = {"110%", "121%", "133%", "146%", "161%", "177%",
                                    "195%", "214%", "236%", "259%", "285%", "314%"};
    for (const char *percent : expected) {
        QTest::mouseClick(form->PaintBox(0), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(Label(*form, "PrintZoomLabel"), QStringLiteral(" Масштаб печати: ") + QString::fromLatin1(percent));
    }
    // A higher print zoom puts less text on each page, so the page count grows.
    EXPECT_GT(form->PageCount(), pagesAt100);
    // Pressed, the cursor tells which way the zoom went; released, it is the tool's again.
    EXPECT_EQ(form->ScreenCursor(), ui::crZoom);
    // A thirteenth click leaves the zoom where it is, so 314% is the ceiling.
    const float top = form->PrintZoom();
    QTest::mouseClick(form->PaintBox(0), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(form->PrintZoom(), top);
    EXPECT_EQ(Label(*form, "PrintZoomLabel"), QStringLiteral(" Масштаб печати: 314%"));

    // The right button zooms out by one step already on press: the label drops to 285% before the
    // release. While it is held, the cursor shows crZoomOut.
    QTest::mousePress(form->PaintBox(0), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(Label(*form, "PrintZoomLabel"), QStringLiteral(" Масштаб печати: 285%"));
    EXPECT_EQ(form->ScreenCursor(), ui::crZoomOut);
    QTest::mouseRelease(form->PaintBox(0), Qt::RightButton, {}, QPoint(20, 20));
    QTest::mousePress(form->PaintBox(0), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(form->ScreenCursor(), ui::crZoomIn);
    QTest::mouseRelease(form->PaintBox(0), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(form->ScreenCursor(), ui::crZoom);

    // Restoring the start zoom lays the pages out again, and the page count returns exactly to its
    // value at 100%.
    QTest::mouseClick(Button(*form, "RestoreStartPrintZoomBut"), Qt::LeftButton);
    EXPECT_EQ(form->PrintZoom(), 1.0f);
    EXPECT_EQ(form->PageCount(), pagesAt100);
}

// View zoom starts at 400% and grows by 1.25 per click while it is below 20. After seven clicks it
// is 4×1.25^7 ≈ 19.07, so an eighth gives ≈ 23.84, shown as 2384% grouped with a no-break space. A
// ninth click does nothing, and a right click divides by 1.25.
TEST_F(PreviewTest, viewZoomToolStopsAtTwentyTimes) {
    auto doc = Doc(printtest::LongHtml(4));
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    form->ZoomBox()->setCurrentIndex(11); // 400%
    // Setting the index from code does not emit activated, so ZoomChange is called directly to
    // apply 400%.
    form->ZoomChange();
    EXPECT_DOUBLE_EQ(form->ViewZoom(), 4.0);
    double zoom = 4.0;
    while (zoom < 20) {
        QTest::mouseClick(form->PaintBox(0), Qt::LeftButton, {}, QPoint(10, 10));
        zoom *= 1.25;
        ASSERT_DOUBLE_EQ(form->ViewZoom(), zoom);
    }
    // Once a click has changed the zoom, the box shows its manual entry instead of a preset.
    EXPECT_EQ(form->ZoomBox()->currentText(), QStringLiteral("Вручную"));
    QTest::mouseClick(form->PaintBox(0), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(form->ViewZoom(), zoom);
    EXPECT_EQ(Label(*form, "ViewZoomLabel"),
              QStringLiteral(" Масштаб просмотра: 2") + QChar(0xA0) + QStringLiteral("384%"));
    QTest::mouseClick(form->PaintBox(0), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(form->ViewZoom(), zoom / 1.25);
}

TEST_F(PreviewTest, fourHundredPercentKeepsTwoPagesTwentyApart) {
    auto doc = Doc(printtest::SectionsHtml(4));
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    ASSERT_EQ(form->PageCount(), 4);
    QTest::mouseClick(Button(*form, "TwoPageBut"), Qt::LeftButton);
    ASSERT_TRUE(form->TwoPages());
    // Turning two-page view on selects the third zoom entry.
    EXPECT_EQ(form->ZoomBox()->currentIndex(), 2);
    form->ZoomBox()->setCurrentIndex(11);
    // Emitting activated by hand stands for a user's choice, which setCurrentIndex alone does not
    // signal.
    emit form->ZoomBox()->activated(11);

    EXPECT_TRUE(form->TwoPages());
    EXPECT_DOUBLE_EQ(form->ViewZoom(), 4.0);
    // At 400% the two panels stay side by side: same top and width, with a 20-pixel gap. The
    // container holds both pages, a 20-pixel gap after each, and 40 more. For pages 1000 px wide,
    // that is 1000+20+1000+20+40 = 2080.
    QWidget *first = form->PagePanel(0);
    QWidget *second = form->PagePanel(1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->y(), first->y());
    EXPECT_EQ(second->width(), first->width());
    EXPECT_EQ(second->x() - first->geometry().right() - 1, 20);
    const int extent = first->width() + 20 + second->width() + 20;
    EXPECT_EQ(form->Container()->width(), extent + 40);
    EXPECT_EQ(form->Container()->height(), first->height() + 20 + 40);

    // The fit entries go back to one page.
    QTest::mouseClick(Button(*form, "FitWidthBut"), Qt::LeftButton);
    EXPECT_FALSE(form->TwoPages());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(form->FitMode(), core::TFitMode::Width);
}

// The number typed is one-based and CurrentPage is zero-based. 0 and negatives go to the first
// page, and 99 goes to the last (index 4). Empty text leaves the page at 4, where the previous
// case put it.
TEST_F(PreviewTest, goToPage_zeroAndNegativesShowTheFirstPage) {
    auto doc = Doc(printtest::SectionsHtml(5));
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    struct Case {
        const char *typed;
        int expected;
    };
    const Case cases[] = {{"3", 2}, {"0", 0}, {"-4", 0}, {"99", 4}, {"", 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The dialog opens modally on the click and blocks until it closes, so WhenModal must be
        // armed first.
        WhenModal<ui::TGoPageForm>([&](ui::TGoPageForm *dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Идти на страницу"));
            // The dialog opens showing the current page, one-based.
            EXPECT_EQ(dialog->PageNum()->text(), QString::number(form->CurrentPage() + 1));
            EXPECT_EQ(dialog->Spin()->Maximum(), 5);
            dialog->PageNum()->clear();
            QTest::keyClicks(dialog->PageNum(), QString::fromLatin1(c.typed));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(Button(*form, "GoToPageBut"), Qt::LeftButton);
        EXPECT_EQ(form->CurrentPage(), c.expected);
        EXPECT_EQ(Label(*form, "PageLabel"), QStringLiteral("Страница %1 из 5").arg(c.expected + 1));
    }
    EXPECT_TRUE(ShownMessages().isEmpty());
}

TEST_F(PreviewTest, goToPageDialog_refusesLettersAndFollowsTheSpin) {
    // The dialog is given the zero-based current page 1, so it shows 2, and the upper bound 5.
    ui::TGoPageForm dialog(nullptr, 1, 5);
    EXPECT_EQ(dialog.PageNum()->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.Spin()->Position(), 2);
    QTest::mouseClick(dialog.Spin()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.PageNum()->text(), QStringLiteral("3"));
    dialog.PageNum()->clear();
    QTest::keyClicks(dialog.PageNum(), QStringLiteral("4"));
    EXPECT_EQ(dialog.Spin()->Position(), 4);
    // A letter is refused with a message, and the field is left empty.
    QTest::keyClicks(dialog.PageNum(), QStringLiteral("x"));
    EXPECT_EQ(ShownMessages(), QStringList{QStringLiteral("Пожалуйста, вводите числа.")});
    EXPECT_TRUE(dialog.PageNum()->text().isEmpty());
}

// PageDown and PageUp move one page, while End and Home jump to the last and first. At either end
// the matching button is disabled, and further keys leave the page as it is. Escape closes the
// form.
TEST_F(PreviewTest, keysTurnThePages) {
    auto doc = Doc(printtest::SectionsHtml(4));
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    EXPECT_EQ(form->CurrentPage(), 1);
    QTest::keyClick(form->ZoomBox(), Qt::Key_End); // the window sees keys first
    EXPECT_EQ(form->CurrentPage(), 3);
    EXPECT_FALSE(Button(*form, "NextPageBut")->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    EXPECT_EQ(form->CurrentPage(), 3);
    QTest::keyClick(form.get(), Qt::Key_PageUp);
    EXPECT_EQ(form->CurrentPage(), 2);
    QTest::keyClick(form.get(), Qt::Key_Home);
    EXPECT_EQ(form->CurrentPage(), 0);
    EXPECT_FALSE(Button(*form, "PrevPageBut")->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// Dark pixels of the top band (where the header goes) of the shown page, left and right half.
std::pair<int, int> HeaderInk(QWidget *box) {
    // Scans the top 6% of the grabbed page, counting pixels darker than gray 160 in each half. On
    // a 600-pixel-high grab that is rows 0 to 35.
    const QImage page = box->grab().toImage();
    int left = 0;
    int right = 0;
    for (int y = 0; y < page.height() * 6 / 100; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160)
                ++(x < page.width() / 2 ? left : right);
    return {left, right};
}

TEST_F(PreviewTest, printoutCarriesWhatThePreviewShows_pageNumbersZoomOrientationRange) {
    auto doc = Doc(printtest::SectionsHtml(3));
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    form->ZoomBox()->setCurrentIndex(6); // 100%
    form->ZoomChange();
    // With page numbers off, the header band is blank.
    EXPECT_EQ(HeaderInk(form->PaintBox(0)), std::make_pair(0, 0));

    QTest::mouseClick(Button(*form, "NumberIsBut"), Qt::LeftButton);
    EXPECT_TRUE(form->Recorder().PrintPageNumbers);
    // With numbers on, ink appears only in the right half, so the number sits on the right.
    const auto [left, right] = HeaderInk(form->PaintBox(0));
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 20);

    // All pages from the preview: each with its number, as shown.
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(m_setup.MaxPage, 3);
    EXPECT_EQ(m_setup.ToPage, 3);
    EXPECT_FALSE(m_setup.PrintToFile);
    ASSERT_EQ(printtest::PdfPageCount(m_printers.File), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString text = printtest::PdfText(m_printers.File, page, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Раздел %1").arg(page))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Страница %1").arg(page))) << text.toStdString();
    }

    // A range keeps the numbers of its pages.
    m_answer = ui::TPrintDialogAnswer{true, 2, 2};
    QTest::mouseClick(Button(*form, "PrintBut"), Qt::LeftButton);
    ASSERT_EQ(printtest::PdfPageCount(m_printers.File), 1);
    EXPECT_TRUE(printtest::PdfText(m_printers.File).contains(QStringLiteral("Раздел 2")));
    EXPECT_TRUE(printtest::PdfText(m_printers.File).contains(QStringLiteral("Страница 2")));

    // Numbers off and landscape: the printout follows both.
    QTest::mouseClick(Button(*form, "NumberIsBut"), Qt::LeftButton);
    QTest::mouseClick(Button(*form, "PageOrientationBut"), Qt::LeftButton);
    // A default answer prints all pages again. Landscape shows in pdfinfo as 842 x 595 points,
    // which is A4 turned on its side.
    m_answer = ui::TPrintDialogAnswer{};
    QTest::mouseClick(Button(*form, "PrintBut"), Qt::LeftButton);
    ASSERT_EQ(printtest::PdfPageCount(m_printers.File), 3);
    EXPECT_FALSE(printtest::PdfText(m_printers.File).contains(QStringLiteral("Страница"))) << "numbers off";
    EXPECT_TRUE(printtest::Run(QStringLiteral("pdfinfo"), {m_printers.File}).contains(QStringLiteral("842 x 595")));
    EXPECT_TRUE(ShownMessages().isEmpty());

    // The printer is gone by the time the user prints.
    m_printers.Reachable = false;
    QTest::mouseClick(Button(*form, "PrintBut"), Qt::LeftButton);
    EXPECT_EQ(ShownMessages(), QStringList{QStringLiteral("Принтер не доступен!")});
}

// Through the CUPS queue that scripts/cups_setup.sh makes: the cups-pdf driver writes each job as
// a PDF into QM_CUPS_PDF_DIR.
TEST_F(PreviewTest, realQueue_thePreviewsPageNumbersOnPaper) {
    const QString queue = QStringLiteral("QuillPDF");
    // Skipped unless that queue is the default printer.
    if (QPrinterInfo::defaultPrinter().printerName() != queue)
        GTEST_SKIP() << "no CUPS queue " << queue.toStdString() << " as the default printer (scripts/cups_setup.sh)";
    const QString outDir = qEnvironmentVariable("QM_CUPS_PDF_DIR", QStringLiteral("/var/spool/cups-pdf/quill"));
    // A unique title lets the job's PDF be found among earlier output.
    const QString title = QStringLiteral("quill-preview-%1").arg(QDateTime::currentMSecsSinceEpoch());
    platform::TSystemPrinters printers;
    auto doc = Doc(printtest::SectionsHtml(3));
    bool aborted = true;
    TPreviewForm form(nullptr, 0, 0, false, aborted, *doc, printers,
                      [&](QPrinter &printer, const ui::TPrintDialogSetup &, QWidget *) {
                          // The title is set on the printer in the dialog, so the job and its
                          // output file carry it.
                          printer.setDocName(title);
                          return std::optional<ui::TPrintDialogAnswer>(ui::TPrintDialogAnswer{});
                      });
    ASSERT_FALSE(aborted);
    Show(form);
    QTest::mouseClick(Button(form, "NumberIsBut"), Qt::LeftButton);
    // With numbers turned on, the real printout must carry the same page numbers the preview
    // shows.
    QTest::mouseClick(Button(form, "PrintBut"), Qt::LeftButton);
    EXPECT_TRUE(ShownMessages().isEmpty()) << ShownMessages().join(QLatin1Char('\n')).toStdString();

    QString pdf;
    // The spooler writes the file some time after the job. The poll waits up to 90000 ms for a
    // file named after the title whose pages can be read.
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
    ASSERT_EQ(printtest::PdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString text = printtest::PdfText(pdf, page, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Раздел %1").arg(page))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Страница %1").arg(page))) << text.toStdString();
    }
    // Removing the output keeps the directory from filling up across runs.
    QFile::remove(pdf);
}

TEST_F(PreviewTest, printoutAtThePreviewsPrintZoom) {
    auto doc = Doc(printtest::LongHtml(25));
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    // Five clicks raise the print zoom to about 161% (1.1^5 ≈ 1.611). A printout with as many
    // pages as the preview shows that printing uses the preview's print zoom.
    const int at100 = form->PageCount();
    QTest::mouseClick(Button(*form, "ZoomCursorPrintBut"), Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(form->PaintBox(0), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_GT(form->PageCount(), at100);
    QTest::mouseClick(Button(*form, "PrintBut"), Qt::LeftButton);
    EXPECT_EQ(printtest::PdfPageCount(m_printers.File), form->PageCount());
}

TEST_F(PreviewTest, paperChangedInThePrintDialog_pagesLaidOutAgainBeforePrinting) {
    auto doc = Doc(printtest::LongHtml(40));
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    const int portraitPages = form->PageCount();
    ASSERT_GT(portraitPages, 2);

    // Landscape in the dialog: the preview turns and counts its pages again, and the paper holds
    // exactly those pages.
    m_dialogChanges = [](QPrinter &printer) { printer.setPageOrientation(QPageLayout::Landscape); };
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form->Recorder().PageOrientation(), core::TPageOrientation::Landscape);
    EXPECT_TRUE(Button(*form, "PageOrientationBut")->isChecked());
    const int landscapePages = form->PageCount();
    EXPECT_GT(landscapePages, portraitPages);
    // The page label follows the new count and goes back to the first page.
    EXPECT_EQ(Label(*form, "PageLabel"), QStringLiteral("Страница 1 из %1").arg(landscapePages));
    EXPECT_EQ(printtest::PdfPageCount(m_printers.File), landscapePages);
    EXPECT_TRUE(printtest::Run(QStringLiteral("pdfinfo"), {m_printers.File}).contains(QStringLiteral("842 x 595")));
    EXPECT_TRUE(ShownMessages().isEmpty()) << ShownMessages().join(QLatin1Char('\n')).toStdString();

    // The printer set up in the dialog stays for the next printout.
    m_dialogChanges = nullptr;
    QTest::mouseClick(Button(*form, "PrintBut"), Qt::LeftButton);
    EXPECT_EQ(form->PageCount(), landscapePages);
    EXPECT_EQ(printtest::PdfPageCount(m_printers.File), landscapePages);

    // A larger sheet: the last pages of the range asked for are gone, which is told as such.
    QFile::remove(m_printers.File);
    m_dialogChanges = [](QPrinter &printer) {
        printer.setPageSize(QPageSize(QPageSize::A3));
        printer.setPageOrientation(QPageLayout::Portrait);
    };
    // A3 portrait holds more text per page, so the last landscape page number no longer exists.
    // The preview reports the new count and the missing range instead of printing.
    m_answer = ui::TPrintDialogAnswer{true, landscapePages, landscapePages};
    QTest::mouseClick(Button(*form, "PrintBut"), Qt::LeftButton);
    const int a3Pages = form->PageCount();
    EXPECT_LT(a3Pages, landscapePages);
    EXPECT_EQ(form->Recorder().PageOrientation(), core::TPageOrientation::Portrait);
    EXPECT_EQ(
        ShownMessages(),
        QStringList{QStringLiteral("В тексте %1 стр., страниц %2–%2 в нём нет.").arg(a3Pages).arg(landscapePages)});
    EXPECT_FALSE(QFileInfo::exists(m_printers.File)) << "nothing printed";
}

TEST_F(PreviewTest, orientationButtonTurnsThePages) {
    auto doc = Doc(printtest::LongHtml(30));
    bool aborted = true;
    auto form = Preview(*doc, aborted);
    ASSERT_FALSE(aborted);
    Show(*form);
    const int portraitPages = form->PageCount();
    // The panel's width-to-height ratio is below 1 in portrait and above 1 after turning. The
    // paper metrics swap the same way.
    const double portraitRatio = double(form->PagePanel(0)->width()) / form->PagePanel(0)->height();
    QTest::mouseClick(Button(*form, "PageOrientationBut"), Qt::LeftButton);
    EXPECT_EQ(form->Recorder().PageOrientation(), core::TPageOrientation::Landscape);
    EXPECT_TRUE(Button(*form, "PageOrientationBut")->isChecked());
    EXPECT_GT(form->Recorder().Metrics()->PaperWidth, form->Recorder().Metrics()->PaperHeight);
    EXPECT_GT(double(form->PagePanel(0)->width()) / form->PagePanel(0)->height(), 1.0);
    EXPECT_LT(portraitRatio, 1.0);
    // Turning back to portrait restores the original page count, so the layout does not drift.
    QTest::mouseClick(Button(*form, "PageOrientationBut"), Qt::LeftButton);
    EXPECT_EQ(form->Recorder().PageOrientation(), core::TPageOrientation::Portrait);
    EXPECT_EQ(form->PageCount(), portraitPages);
}

TEST_F(PreviewTest, widePictureTurnsTheSheetToLandscape) {
    m_source.Add("Works\\img\\wide.png", PngBytes(1500, 600));
    m_source.Add("Works\\img\\small.png", PngBytes(300, 200));
    struct Case {
        const char *name;
        std::string path;
        core::TPageOrientation orientation;
        bool fitsAtFullSize;
    };
    // The 1500-pixel picture is too wide for the page, so it gets a landscape sheet. Its start
    // print zoom shrinks it to the landscape usable width at 96 dpi: a usable width of 1000 px
    // would give 1000/1500 ≈ 0.667. The small picture fits in portrait at zoom 1.0. Either way the
    // picture is on one page.
    const Case cases[] = {
        {"wider than the page", "Works\\img\\wide.png", core::TPageOrientation::Landscape, false},
        {"fits", "Works\\img\\small.png", core::TPageOrientation::Portrait, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::TPrintSource source;
        source.Html = core::PicturePageHtml(c.path);
        source.Reader = platform::ReaderOf(m_source);
        source.DocumentPath = c.path;
        bool seen = false;
        // PreviewText runs the form modally and returns only after it closes, so the checks run
        // inside WhenModal, which then closes it.
        WhenModal<TPreviewForm>([&](TPreviewForm *form) {
            seen = true;
            platform::TPageRecorder &recorder = form->Recorder();
            EXPECT_EQ(recorder.PageOrientation(), c.orientation);
            const auto landscape = recorder.MetricsIn(core::TPageOrientation::Landscape);
            const float expected =
                c.fitsAtFullSize ? 1.0f
                                 : static_cast<float>(double(core::UsableArea(*landscape, 1.0f, 96).Width) / 1500);
            EXPECT_FLOAT_EQ(form->StartPrintZoom(), expected);
            EXPECT_FLOAT_EQ(form->PrintZoom(), expected);
            EXPECT_EQ(form->PageCount(), 1);
            form->close();
        });
        ui::PreviewText(source, nullptr, m_printers);
        EXPECT_TRUE(seen);
    }
}

// With no printer installed, the constructor sets aborted and shows a message, and no form is
// used.
TEST_F(PreviewTest, noPrinter_previewDoesNotOpen) {
    auto doc = Doc(printtest::LongHtml(3));
    m_printers.Names.clear();
    bool aborted = false;
    auto form = Preview(*doc, aborted);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(ShownMessages(), QStringList{QStringLiteral("Не найдено установленных принтеров!")});

    ShownMessages().clear();
    m_printers.Names = QStringList{QStringLiteral("Office")};
    m_printers.Reachable = false;
    ui::TPrintSource source;
    source.HtmlText = printtest::LongHtml(3);
    // With the default printer unreachable, PreviewText shows a different message and opens
    // nothing.
    ui::PreviewText(source, nullptr, m_printers); // returns at once: nothing modal opens
    EXPECT_EQ(ShownMessages(), QStringList{QStringLiteral("Принтер, установленный по умолчанию, сейчас недоступен!")});
}

TEST_F(PreviewTest, cancellingTheFirstFormattingKeepsThePreviewClosed) {
    auto doc = Doc(printtest::LongHtml(60));
    // Space on the status form cancels the first layout. The preview stays aborted and has fewer
    // pages than a full layout at zoom 1.0.
    WhenModal<ui::TPrnStatusForm>([](ui::TPrnStatusForm *status) { QTest::keyClick(status, Qt::Key_Space); });
    bool aborted = false;
    auto form = Preview(*doc, aborted);
    EXPECT_TRUE(aborted);
    EXPECT_LT(form->PageCount(), platform::LayOutPages(*doc, *form->Recorder().Metrics(), 1.0f));
}

// Reuses the preview fixture for its printers, document source and temporary directory.
class StatusFormTest : public PreviewTest {};

TEST_F(StatusFormTest, formattingShowsEveryPageAndAnyKeyCancelsAfterTheCurrentPage) {
    auto doc = Doc(printtest::LongHtml(60));
    platform::TPageRecorder recorder(m_printers);
    ui::TPrnStatusForm status;
    EXPECT_EQ(status.windowTitle(), QStringLiteral("Форматирование текста"));
    EXPECT_EQ(status.CancelButton()->text(), QStringLiteral("Отмена"));
    QStringList shown;
    status.OnPageShown = [&](int) { shown << status.StatusLabel()->text(); };
    // StartFormat returns false when the run completes and true when it is cancelled.
    EXPECT_FALSE(status.StartFormat(*doc, recorder, 1.0f));
    const int count = recorder.PageCount();
    ASSERT_GT(count, 4);
    // OnPageShown fires once for the starting label and then once per page, so there are count+1
    // entries, and entry n shows page n.
    ASSERT_EQ(shown.size(), count + 1);
    EXPECT_EQ(shown.first(), QStringLiteral("Форматирование ..."));
    EXPECT_EQ(shown.at(2), QStringLiteral("Номер страницы 2"));

    // A key while "Номер страницы 2" is up: the page being formatted is finished, then the run ends.
    ui::TPrnStatusForm keyed;
    keyed.OnPageShown = [&](int n) {
        if (n == 2)
            QCoreApplication::postEvent(&keyed, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    };
    // The recorder is reused, and its count of 3 comes from this run alone. After the first run it
    // held more than 4, so each StartFormat starts from no pages.
    EXPECT_TRUE(keyed.StartFormat(*doc, recorder, 1.0f));
    EXPECT_EQ(recorder.PageCount(), 3);
    EXPECT_TRUE(keyed.Cancelled());

    // The button likewise.
    ui::TPrnStatusForm clicked;
    // The click is handled synchronously inside the callback for page 1, and the run ends with 2
    // pages.
    clicked.OnPageShown = [&](int n) {
        if (n == 1)
            QTest::mouseClick(clicked.CancelButton(), Qt::LeftButton);
    };
    EXPECT_TRUE(clicked.StartFormat(*doc, recorder, 1.0f));
    EXPECT_EQ(recorder.PageCount(), 2);
}

TEST_F(StatusFormTest, printingARangeGoesToThePrinter) {
    auto doc = Doc(printtest::SectionsHtml(4));
    platform::TPageRecorder recorder(m_printers);
    ui::TPrnStatusForm status;
    QStringList shown;
    status.OnPageShown = [&](int) { shown << status.StatusLabel()->text(); };
    // StartPrint with pages 2 to 3 shows labels only for those pages and returns false, as it was
    // not cancelled. The PDF holds just those two pages, with section 2 first.
    EXPECT_FALSE(status.StartPrint(*doc, recorder, 1.0f, 2, 3));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Форматирование ..."), QStringLiteral("Номер страницы 2"),
                                  QStringLiteral("Номер страницы 3")}));
    ASSERT_EQ(printtest::PdfPageCount(m_printers.File), 2);
    EXPECT_TRUE(printtest::PdfText(m_printers.File, 1, 1).contains(QStringLiteral("Раздел 2")));
}

} // namespace
