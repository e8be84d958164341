// Search marks in a text window against opening the same text: a 100 KB text in which one word
// stands 500 times.
//  - load: TFormTextControl::OpenText of the text path (the whole road of a reader's Enter, comments
//    looked up), then the layout and one paint;
//  - mark: TEditHTML::HighlightHits of the word (hidden document, find, source mapping, the marks
//    written, the marked page shown), then the layout and one paint.
// Two copies of the page alternate so that every load reads afresh. Each step is timed by this
// thread's processor time; mark_x_load = mark / load (to stay at most 3). While marking, the gaps
// between two turns of the event loop are measured on the wall clock: max_gap_ms is the longest
// time the marking kept the window from answering (Esc included), pumps the turns per marking, and
// show_ms the stretch from the last turn to the end, which holds the step that cannot be cut: the
// marked page laid into the viewer.
// Run with QT_QPA_PLATFORM=offscreen.
#include "qt_bench_main.h"

#include "core/archive/archive_writer.h"
#include "core/common/message_sink.h"
#include "core/settings/settings_store.h"
#include "core/text/codepage.h"

#include "platform/html_viewer.h"

#include "ui/annotations/edit_html.h"
#include "ui/main/form_main.h"
#include "ui/startup/startup.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr size_t kPageSize = 100 * 1024;
constexpr int kHits = 500;

std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

// Paragraphs of made-up Russian words, with the word "маркер" at kHits places.
std::string MakePage() {
    std::mt19937 rng(2024);
    const std::string syllables[] = {W("про"), W("ва"), W("ни"), W("ст"), W("ко"), W("ре"), W("то"), W("ла"),
                                     W("ми"),  W("ен"), W("об"), W("да"), W("ль"), W("ра"), W("ве"), W("по")};
    std::uniform_int_distribution<int> count(1, 4), pick(0, static_cast<int>(std::size(syllables)) - 1);
    std::vector<std::string> words;
    size_t size = 0;
    while (size < kPageSize - 4000) {
        std::string w;
        for (int k = count(rng); k > 0; --k)
            w += syllables[pick(rng)];
        size += w.size() + 1;
        words.push_back(std::move(w));
    }
    for (int i = 0; i < kHits; ++i)
        words[static_cast<size_t>(i) * words.size() / kHits] = W("маркер");
    std::string out = W("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                        "<title>Курсовая работа</title></head><body><h1>Курсовая работа</h1>\r\n<p>");
    for (size_t i = 0; i < words.size(); ++i) {
        out += words[i];
        out += i % 90 == 89 ? ".</p>\r\n<p>" : i % 7 == 6 ? ", " : " ";
    }
    return out + "</p></body></html>\r\n";
}

const char *kLayout = "*window idnf=mainwin; caption=x; pointwhtogether=[1000;700]\r\n"
                      "*panel idnf=mainpanelbtn; wboundtogether=[0;0;1000;60] aligntogether=top;\r\n"
                      "*tree idnf=htmltree; width=260; selectcolor=1,2,3; selectcolortext=4,5,6; fnlist=t1.lst; "
                      "number=1;\r\n"
                      "*panel idnf=treepanelbtn; wboundtogether=[0;0;1000;30] aligntogether=top;\r\n"
                      "*panel idnf=treepaneltree; wboundtogether=[0;0;1000;600] aligntogether=client;\r\n"
                      "*splitter idnf=htmlsplitter; color=200,200,200; minsize=50;\r\n"
                      "*html idnf=texthtml; left=4; top=4; right=4; bottom=4;\r\n";

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Stands for the progress window: notes when the marking let the event loop turn.
struct TPumpWatch : core::TProgressSink {
    int64_t Last = 0;
    int64_t MaxGap = 0;
    int64_t MaxShow = 0;
    size_t Pumps = 0;
    void Start() { Last = WallMs(); }
    void Turn() {
        const int64_t now = WallMs();
        MaxGap = std::max(MaxGap, now - Last);
        Last = now;
        ++Pumps;
    }
    void End() {
        MaxShow = std::max(MaxShow, WallMs() - Last);
        MaxGap = std::max(MaxGap, MaxShow);
    }
    void SetMaximum(int) override {}
    void SetPosition(int) override { Turn(); }
    void SetVisible(bool) override {}
};

struct TFixture {
    QTemporaryDir dir;
    std::unique_ptr<ui::TStartup> startup;

    TFixture() {
        const std::string folder = dir.path().toStdString() + "/";
        const std::string page = MakePage();
        core::TArchiveWriter writer;
        writer.AddFile("rr.txt",
                       "MarksReg\tWorks\tBM\tMarks " + QDir(dir.path()).dirName().toStdString() + "\t\r\n\r\nend\r\n");
        writer.AddFile("struct.txt", "*workpath=" + folder + "work/;\r\n" + kLayout);
        writer.AddFile("Works\\t1.lst", W("Works\\paper1.htm;Курсовая работа\r\nWorks\\paper2.htm;Вторая\r\n"));
        writer.AddFile("Works\\paper1.htm", page);
        writer.AddFile("Works\\paper2.htm", page);
        writer.Write(folder + "BM_bin.dat");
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
    ui::TTextControl *Window() { return Texts()->ActiveWindow(); }
};

std::unique_ptr<TFixture> g_fixture;

void Settle(platform::THtmlViewer *v) {
    v->document()->documentLayout()->documentSize();
    v->viewport()->repaint();
}

size_t Count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

void BM_MarkHitsAgainstLoad(benchmark::State &state) {
    if (!g_fixture)
        g_fixture = std::make_unique<TFixture>();
    TFixture &f = *g_fixture;
    const char *paths[] = {"Works\\paper1.htm", "Works\\paper2.htm"};
    const std::vector<std::string> words = {W("маркер")};
    TPumpWatch watch;
    double loadMs = 0;
    double markMs = 0;
    size_t n = 0;
    size_t marked = 0;
    for (auto _ : state) {
        double t0 = ThreadCpuMs();
        f.Texts()->OpenText(paths[n++ % 2]);
        platform::THtmlViewer *v = f.Window()->HtmlText()->Viewer();
        Settle(v);
        loadMs += ThreadCpuMs() - t0;

        ui::TEditHTML *e = f.Window()->Annotations();
        e->SetProgress(&watch);
        watch.Start();
        t0 = ThreadCpuMs();
        e->HighlightHits(words, false, true);
        watch.End();
        Settle(v);
        markMs += ThreadCpuMs() - t0;
        marked = Count(e->Source(), "<span style=\"background-color:");
    }
    if (marked != kHits)
        state.SkipWithError("the hits were not all marked");
    state.counters["load_ms"] = loadMs / static_cast<double>(n);
    state.counters["mark_ms"] = markMs / static_cast<double>(n);
    state.counters["mark_x_load"] = markMs / loadMs;
    state.counters["max_gap_ms"] = static_cast<double>(watch.MaxGap);
    state.counters["pumps"] = static_cast<double>(watch.Pumps) / static_cast<double>(n);
    state.counters["show_ms"] = static_cast<double>(watch.MaxShow);
    state.counters["hits"] = static_cast<double>(marked);
}

BENCHMARK(BM_MarkHitsAgainstLoad)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv) {
    return RunQtBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
