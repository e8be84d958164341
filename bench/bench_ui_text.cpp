// Opening a 100 KB text in a text window, the whole road a reader's Enter takes, side by side with
// a plain QTextBrowser that opens the same document as a disk file:
//  - ours: TFormTextControl::OpenText of a text path of the collection (scroll part split off,
//    history check, existence test and extraction from the archive, Windows-1251 decoding, the
//    annotation editor taking the source up and rendering it, the link file's notes, the tree
//    following the title, pending events), then the layout and one paint of the view;
//  - plain: setSource of the UTF-8 copy on the disk, the same layout and paint, pending events.
// Two copies of the page alternate so that no road can skip a reload. Each road is timed by this
// thread's processor time within one loop; extra_pct = ours / plain - 1.
// Run with QT_QPA_PLATFORM=offscreen.
#include "bench_ui_pages.h"
#include "qt_bench_main.h"

#include "core/archive/archive_writer.h"
#include "core/collection/collection.h"
#include "core/settings/settings_store.h"
#include "core/text/codepage.h"

#include "platform/html_viewer.h"

#include "ui/main/form_main.h"
#include "ui/startup/startup.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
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

namespace {

constexpr size_t kPageSize = 100 * 1024;

std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

std::string MakePage() {
    std::mt19937 rng(1703);
    const std::string syllables[] = {W("про"), W("ва"), W("ни"), W("ст"), W("ко"), W("ре"), W("то"), W("ла"),
                                     W("ми"),  W("ен"), W("об"), W("да"), W("ль"), W("ра"), W("ве"), W("по")};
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
    while (out.size() < kPageSize) {
        out += "<p>";
        for (int s = 0; s < 5; ++s)
            out += sentence() + " ";
        out += "</p>\r\n";
    }
    return out + "</body></html>\r\n";
}

using benchpages::PictureBytes;
using benchpages::WriteFile;

const char *kLayout =
    "*window idnf=mainwin; caption=x; pointwhtogether=[1000;700]\r\n"
    "*panel idnf=mainpanelbtn; wboundtogether=[0;0;1000;60] aligntogether=top;\r\n"
    "*tree idnf=htmltree; width=260; selectcolor=1,2,3; selectcolortext=4,5,6; fnlist=t1.lst; number=1;\r\n"
    "*panel idnf=treepanelbtn; wboundtogether=[0;0;1000;30] aligntogether=top;\r\n"
    "*panel idnf=treepaneltree; wboundtogether=[0;0;1000;600] aligntogether=client;\r\n"
    "*splitter idnf=htmlsplitter; color=200,200,200; minsize=50;\r\n"
    "*edit idnf=textedit; wboundtogether=[900;15;36;22] hint=; value=12;\r\n"
    "*spin idnf=textspin; wboundtogether=[936;15;17;22] hint=; value=12;\r\n"
    "*html idnf=texthtml; left=4; top=4; right=4; bottom=4;\r\n";

struct TFixture {
    QTemporaryDir dir;
    std::string folder;
    std::unique_ptr<ui::TStartup> startup;
    std::vector<QUrl> plainUrls;

    TFixture() {
        folder = dir.path().toStdString() + "/";
        const std::string page = MakePage();
        const std::string picture = PictureBytes();
        const std::string title = "Bench " + QDir(dir.path()).dirName().toStdString();
        core::TArchiveWriter writer;
        writer.AddFile("rr.txt", "BenchReg\tWorks\tBB\t" + title +
                                     "\t\r\n\r\nend\r\n"); // the last two lines are no collection lines
        writer.AddFile("struct.txt", kLayout);
        writer.AddFile("Works\\t1.lst", W("Works\\paper1.htm;Курсовая работа\r\nWorks\\paper2.htm;Вторая\r\n"));
        writer.AddFile("Works\\img\\graph.png", picture);
        writer.AddFile("Works\\paper1.htm", page);
        writer.AddFile("Works\\paper2.htm", page);
        writer.AddFile("Works\\paper1.txt", W("100;180;Заметка\r\n900;950;Другая\r\n"));
        writer.Write(folder + "BB_bin.dat");
        std::string utf8 = core::Cp1251ToUtf8(page);
        utf8.replace(utf8.find("windows-1251"), 12, "utf-8");
        for (const char *name : {"paper1.htm", "paper2.htm"}) {
            WriteFile(folder + "Plain/" + name, utf8);
            plainUrls.push_back(QUrl::fromLocalFile(QString::fromStdString(folder + "Plain/" + name)));
        }
        WriteFile(folder + "Plain/img/graph.png", picture);

        ui::TStartupOptions o;
        o.ShowSplash = false;
        o.ShowMessage = [](const QString &) {};
        o.MakeSettings = [](const std::string &) { return std::make_unique<core::TMemorySettingsStore>(); };
        startup = std::make_unique<ui::TStartup>(o);
        if (startup->Start({QString::fromStdString(folder)}) != ui::TStartup::TStatus::Running)
            std::abort();
        startup->MainWindow()->show();
        QCoreApplication::processEvents();
    }
    ui::TFormTextControl *Texts() { return startup->MainWindow()->TextWindows(); }
    platform::THtmlViewer *Viewer() { return Texts()->ActiveWindow()->HtmlText()->Viewer(); }
};

// Made on first use, dropped before the application ends.
std::unique_ptr<TFixture> g_fixture;

void Settle(QTextBrowser &view) {
    view.document()->documentLayout()->documentSize();
    view.viewport()->repaint();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_TextWindowSideBySide(benchmark::State &state) {
    if (!g_fixture)
        g_fixture = std::make_unique<TFixture>();
    TFixture &f = *g_fixture;
    platform::THtmlViewer *ours = f.Viewer();
    QTextBrowser plain;
    plain.setFont(ours->font());
    plain.document()->setDocumentMargin(ours->document()->documentMargin());
    plain.setFrameShape(ours->frameShape());
    plain.resize(ours->size());
    plain.show();
    const char *paths[] = {"Works\\paper1.htm=0", "Works\\paper2.htm=0"};
    double oursMs = 0;
    double plainMs = 0;
    size_t n = 0;
    auto runOurs = [&](size_t k) {
        const double t0 = ThreadCpuMs();
        f.Texts()->OpenText(paths[k]);
        Settle(*ours);
        oursMs += ThreadCpuMs() - t0;
    };
    auto runPlain = [&](size_t k) {
        const double t0 = ThreadCpuMs();
        plain.setSource(f.plainUrls[k]);
        QCoreApplication::processEvents();
        Settle(plain);
        plainMs += ThreadCpuMs() - t0;
    };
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
    if (ours->CurrentFile().find("paper") == std::string::npos)
        state.SkipWithError("the text window opened nothing");
    state.counters["ours_ms"] = oursMs / static_cast<double>(n);
    state.counters["plain_ms"] = plainMs / static_cast<double>(n);
    state.counters["extra_pct"] = (oursMs / plainMs - 1.0) * 100.0;
    state.counters["chars"] = ours->document()->characterCount();
}

BENCHMARK(BM_TextWindowSideBySide)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv) {
    return RunQtBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
