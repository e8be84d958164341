// Opening a 100 KB text in the viewer, side by side in one run:
//  - Archive: THtmlViewer::LoadFile of a page inside the content archive (existence test,
//    extraction, Windows-1251 decoding, layout of the whole document, its picture read from the
//    archive, one paint of the view);
//  - PlainFile: a plain QTextBrowser of the same size opening the same document as a disk file
//    (setSource with a file URL, UTF-8, its picture from the disk), laid out and painted alike;
//  - ViewerDisk: THtmlViewer opening the disk copy through the same program-path road.
// The extra cost of the archive road is Archive / PlainFile - 1; SideBySide runs both in turn in
// one loop and reports it as extra_pct.
// Run with QT_QPA_PLATFORM=offscreen; compare medians:
//   --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench_ui_pages.h"
#include "qt_bench_main.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/text/codepage.h"

#include "platform/html_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kPageSize = 100 * 1024;

// A paper as the collection holds them: headings, justified paragraphs of Russian words, a table
// and a picture, Windows-1251 with its meta tag.
std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

std::string MakePage() {
    std::mt19937 rng(1251);
    const std::string syllables[] = {W("про"), W("ва"), W("ни"),  W("ст"), W("ко"), W("ре"), W("то"), W("ла"),
                                     W("ми"),  W("ен"), W("об"),  W("да"), W("ль"), W("ра"), W("ве"), W("по"),
                                     W("ны"),  W("че"), W("ска"), W("ти"), W("за"), W("ги"), W("ос"), W("ин")};
    std::uniform_int_distribution<int> count(1, 4), pick(0, static_cast<int>(std::size(syllables)) - 1), length(6, 14);
    auto sentence = [&] {
        std::string s;
        for (int w = length(rng); w > 0; --w) {
            for (int k = count(rng); k > 0; --k)
                s += syllables[pick(rng)];
            s += w > 1 ? " " : ".";
        }
        return s;
    };
    std::string out = W("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                        "<title>Курсовая работа</title></head><body><h1>Курсовая работа</h1>\r\n"
                        "<p align=center><img src=\"img/graph.png\" alt=\"График\"></p>\r\n<table border=1>");
    for (int r = 0; r < 20; ++r)
        out += "<tr><td>" + std::to_string(1700 + r) + "</td><td>" + sentence() + "</td></tr>";
    out += "</table>\r\n";
    int chapter = 1;
    while (out.size() < kPageSize) {
        if (out.size() / 8000 >= static_cast<size_t>(chapter))
            out += W("<h2>Глава ") + std::to_string(chapter++) + "</h2>\r\n";
        out += "<p>";
        for (int s = 0; s < 5; ++s)
            out += sentence() + " ";
        out += W("&mdash; &laquo;итог&raquo;</p>\r\n");
    }
    return out + "</body></html>\r\n";
}

using benchpages::PictureBytes;
using benchpages::WriteFile;

// Two copies of the page under different names, so that no viewer can skip a reload.
struct TFixture {
    QTemporaryDir dir;
    std::string folder;
    core::TCollection files;
    std::vector<std::string> archivePaths;
    std::vector<std::string> diskPaths;
    std::vector<QUrl> plainUrls;

    TFixture() {
        folder = dir.path().toStdString() + "/";
        files.ProgramFolder = folder;
        const std::string page = MakePage();
        const std::string picture = PictureBytes();
        core::TArchiveWriter writer;
        writer.AddFile("Works\\img\\graph.png", picture);
        WriteFile(folder + "Plain/img/graph.png", picture);
        std::string utf8 = core::Cp1251ToUtf8(page);
        utf8.replace(utf8.find("windows-1251"), 12, "utf-8");
        for (const char *name : {"paper1.htm", "paper2.htm"}) {
            writer.AddFile(std::string("Works\\") + name, page);
            archivePaths.push_back(std::string("Works\\") + name);
            WriteFile(folder + "Plain/" + name, utf8);
            plainUrls.push_back(QUrl::fromLocalFile(QString::fromStdString(folder + "Plain/" + name)));
            WriteFile(folder + "Disk/" + name, page);
            diskPaths.push_back(std::string("Disk\\") + name);
        }
        WriteFile(folder + "Disk/img/graph.png", picture);
        writer.Write(folder + "BB_bin.dat");
        files.Archive.OpenNative(folder + "BB_bin.dat");
    }
};

TFixture &Fixture() {
    static TFixture fixture;
    return fixture;
}

void Settle(QTextBrowser &view) {
    view.document()->documentLayout()->documentSize();
    view.viewport()->repaint();
}

void BM_Archive(benchmark::State &state) {
    TFixture &f = Fixture();
    platform::THtmlViewer viewer(&f.files);
    viewer.resize(900, 700);
    viewer.show();
    size_t n = 0;
    for (auto _ : state) {
        if (!viewer.LoadFile(f.archivePaths[n++ % 2]))
            state.SkipWithError("load failed");
        Settle(viewer);
    }
    state.counters["chars"] = viewer.document()->characterCount();
}

void BM_PlainFile(benchmark::State &state) {
    TFixture &f = Fixture();
    QTextBrowser viewer;
    const platform::THtmlViewer ours(&f.files);
    viewer.setFont(ours.font());
    viewer.document()->setDocumentMargin(ours.document()->documentMargin());
    viewer.resize(900, 700);
    viewer.show();
    size_t n = 0;
    for (auto _ : state) {
        viewer.setSource(f.plainUrls[n++ % 2]);
        Settle(viewer);
    }
    state.counters["chars"] = viewer.document()->characterCount();
}

void BM_ViewerDisk(benchmark::State &state) {
    TFixture &f = Fixture();
    platform::THtmlViewer viewer(&f.files);
    viewer.resize(900, 700);
    viewer.show();
    size_t n = 0;
    for (auto _ : state) {
        if (!viewer.LoadFile(f.diskPaths[n++ % 2]))
            state.SkipWithError("load failed");
        Settle(viewer);
    }
    state.counters["chars"] = viewer.document()->characterCount();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Both roads in turn within one loop, timed by this thread's processor time, so that the load of
// the machine drifting between two benchmarks does not enter the ratio.
void BM_SideBySide(benchmark::State &state) {
    TFixture &f = Fixture();
    platform::THtmlViewer ours(&f.files);
    QTextBrowser plain;
    // The same face, size and margin, so that both lay out the same lines.
    plain.setFont(ours.font());
    plain.document()->setDocumentMargin(ours.document()->documentMargin());
    for (QTextBrowser *v : {static_cast<QTextBrowser *>(&ours), &plain}) {
        v->resize(900, 700);
        v->show();
    }
    double archiveMs = 0;
    double plainMs = 0;
    size_t n = 0;
    auto runOurs = [&](size_t k) {
        const double t0 = ThreadCpuMs();
        if (!ours.LoadFile(f.archivePaths[k]))
            state.SkipWithError("load failed");
        Settle(ours);
        archiveMs += ThreadCpuMs() - t0;
    };
    auto runPlain = [&](size_t k) {
        const double t0 = ThreadCpuMs();
        plain.setSource(f.plainUrls[k]);
        Settle(plain);
        plainMs += ThreadCpuMs() - t0;
    };
    // Which road goes first alternates, so that neither always finds the caches warmed by the other.
    for (auto _ : state) {
        const size_t k = n % 2;
        if (n++ % 4 < 2) {
            runOurs(k);
            runPlain(k);
        } else {
            runPlain(k);
            runOurs(k);
        }
    }
    state.counters["archive_ms"] = archiveMs / static_cast<double>(n);
    state.counters["plain_ms"] = plainMs / static_cast<double>(n);
    state.counters["extra_pct"] = (archiveMs / plainMs - 1.0) * 100.0;
}

BENCHMARK(BM_Archive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv) {
    return RunQtBenchmarks(argc, argv);
}
