// Printing a 28-page paper, side by side in one run:
//  - Format: the preview's formatting of the paper into its recorded pages (layout for the
//    printer's page at print zoom 1, every page drawn into a QPicture);
//  - QtPrint: QTextDocument::print of the same document to a PDF file, Qt's own printing;
//  - SideBySide runs both in turn and reports format_ms, qtprint_ms and ratio (goal <= 1.2);
//  - OpenPreview: the print preview of the paper from its printable HTML until the window is shown
//    and painted (goal <= 0.5 s).
// Run with QT_QPA_PLATFORM=offscreen; compare medians:
//   --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "qt_bench_main.h"

#include "core/archive/content_source.h"

#include "platform/print/page_formatter.h"
#include "platform/print/page_recorder.h"
#include "platform/print/print_document.h"
#include "platform/print/printer_provider.h"

#include "ui/print/preview_form.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr int kPages = 28;

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

QString Chapter(int n) {
    QString html = QStringLiteral("<h2>Глава %1. Реформы и их цена</h2>").arg(n);
    for (int p = 0; p < 6; ++p)
        html += QStringLiteral(
            "<p style=\"text-align: justify\">Время Петра I принято называть эпохой перелома. За четверть века "
            "страна получила регулярную армию и флот, новую столицу, новое устройство управления и даже новый "
            "календарь. Споры о том, чем были эти перемены, начались ещё при жизни царя и не утихают до сих пор. "
            "Одни историки видят в Петре строителя современной России, другие указывают, что его преобразования "
            "легли тяжёлым грузом на плечи крестьян и посадских людей.</p>");
    html += QStringLiteral("<table border=\"1\" cellpadding=\"3\"><tr><th>Год</th><th>Событие</th></tr>"
                           "<tr><td>1700</td><td>Начало Северной войны</td></tr>"
                           "<tr><td>1703</td><td>Основание Петербурга</td></tr>"
                           "<tr><td>1722</td><td>Табель о рангах</td></tr></table>");
    return html;
}

struct TFixture {
    QTemporaryDir dir;
    core::TMemoryContentSource source;
    platform::TPdfPrinters printers{QString()};
    QString html;
    std::unique_ptr<platform::TPrintDocument> doc;

    TFixture() : printers(dir.filePath(QStringLiteral("printer.pdf")), QPageSize(QPageSize::A4), {5, 5, 5, 5}) {
        // Chapters until the paper has 28 pages, as the notes after the rule close it.
        const auto metrics = platform::TPageRecorder(printers).Metrics();
        QString body;
        for (int n = 1;; ++n) {
            body += Chapter(n);
            html = QStringLiteral("<html><body><h1>Реформы Петра I</h1>") + body +
                   QStringLiteral("<hr><sup>1</sup>Примечание.<br></body></html>");
            doc = Document();
            if (platform::LayOutPages(*doc, *metrics, 1.0f) >= kPages)
                break;
        }
    }

    std::unique_ptr<platform::TPrintDocument> Document() const {
        return platform::CreatePrintViewer(html, platform::ReaderOf(source), "Works\\paper.htm");
    }
};

TFixture &Fixture() {
    static TFixture f;
    return f;
}

void Format(TFixture &f, platform::TPageRecorder &recorder) {
    f.doc->markContentsDirty(0, f.doc->characterCount()); // lay out afresh every time
    platform::RecordPages(*f.doc, recorder, 1.0f, {});
}

void QtPrint(TFixture &f) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(f.dir.filePath(QStringLiteral("qt.pdf")));
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {5, 5, 5, 5}, QPageLayout::Millimeter));
    f.doc->print(&printer);
}

void BM_Format(benchmark::State &state) {
    TFixture &f = Fixture();
    platform::TPageRecorder recorder(f.printers);
    for (auto _ : state)
        Format(f, recorder);
    state.counters["pages"] = recorder.PageCount();
}

void BM_QtPrint(benchmark::State &state) {
    TFixture &f = Fixture();
    for (auto _ : state)
        QtPrint(f);
}

void BM_SideBySide(benchmark::State &state) {
    TFixture &f = Fixture();
    platform::TPageRecorder recorder(f.printers);
    double formatMs = 0;
    double printMs = 0;
    size_t n = 0;
    const auto runFormat = [&] {
        const double t0 = ThreadCpuMs();
        Format(f, recorder);
        formatMs += ThreadCpuMs() - t0;
    };
    const auto runPrint = [&] {
        const double t0 = ThreadCpuMs();
        QtPrint(f);
        printMs += ThreadCpuMs() - t0;
    };
    // Which goes first alternates, so that neither always finds the caches warmed by the other.
    for (auto _ : state) {
        if (n++ % 2) {
            runFormat();
            runPrint();
        } else {
            runPrint();
            runFormat();
        }
    }
    state.counters["pages"] = recorder.PageCount();
    state.counters["format_ms"] = formatMs / static_cast<double>(n);
    state.counters["qtprint_ms"] = printMs / static_cast<double>(n);
    state.counters["ratio"] = formatMs / printMs;
}

void BM_OpenPreview(benchmark::State &state) {
    TFixture &f = Fixture();
    for (auto _ : state) {
        auto doc = f.Document();
        bool aborted = true;
        ui::TPreviewForm form(nullptr, 0, 0, false, aborted, *doc, f.printers);
        if (aborted) {
            state.SkipWithError("no preview");
            break;
        }
        form.show();
        while (!form.windowHandle() || !form.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        form.PaintBox(0)->repaint();
        form.close();
    }
}

BENCHMARK(BM_Format)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_OpenPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    return RunQtBenchmarks(argc, argv);
}
