// The search window's speed on a synthetic collection of 20,000 texts (make_synthetic.py), each
// measure side by side with plain tools in the same iteration:
//  (a) the first three-word search after the start (the keyword index is inflated from the archive),
//      result list filled, against zlib's inflation of the index member (from memory, into memory
//      the process has yet to touch, as at a start) plus LC_ALL=C grep -F -c once per word over the
//      plain index;
//  (b) later searches, result list filled, against the three greps: the three words (each in about
//      16,000 texts, so some 19,000 lines are listed), and one word in 15,600 texts;
//  (c) the phrase step over 1,000 candidate texts of 25 to 35 KB against reading and inflating the
//      same archive members plus a plain substring scan of their bytes;
//  (d) how long Stop takes to end a search: from the moment it is pressed (the search is told at
//      its next turn of the event loop) to the return, during the first search of the synthetic
//      index and of a keyword index of 300 MB.
//  (e) opening a result list of 30,000 lines (a contents search over a generated section in a tiny
//      collection, no synthetic collection needed): the list view over the model of core's lines
//      against a list of one item per line, both drawn once, in processor time of the thread
//      (--benchmark_filter=BM_E).
// The synthetic collection is made once (python3 and quill, a few minutes) under the temporary
// folder, or taken from QM_SYNTHETIC_DIR (a program folder holding XX_bin.dat).
//
// Run: bench_ui_search [--benchmark_repetitions=N]  (QT_QPA_PLATFORM=offscreen), or
//      bench_ui_search --show SECONDS PROGRAM_DIR QUERY [phrase] [more]  to look at the window.
#include "synthetic_collection.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/search/find_class.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"

#include "platform/qt_text.h"

#include "ui/search/form_search.h"
#include "ui/search/result_list_model.h"
#include "ui/search/roll_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

extern char **environ;

namespace {
namespace fs = std::filesystem;

const char *const kThreeWords = "мнению главным целом"; // each in about 15,600 texts
const char *const kOneWord = "другой";                  // in 15,641 texts
const char *const kPhrase = "история вопроса";          // a heading in about half the texts
constexpr int kPhraseTexts = 1000;
constexpr size_t kBigIndexBytes = size_t(300) << 20;

using qm_bench::Now;
using qm_bench::Run;
using qm_bench::SyntheticProgram;
using qm_bench::TQuietHost;

struct TFixture {
    static TFixture &Get() {
        static TFixture f;
        return f;
    }

    fs::path Program;
    fs::path PlainKeywords;
    fs::path BigProgram;
    std::string PackedKeywords;
    size_t UnpackedKeywords = 0;
    std::vector<std::string> PhraseRefs; // file names in the collection folder
    std::vector<int> PhraseEntries;
    std::unique_ptr<core::TCollection> Collection; // opened once, searched many times

private:
    TFixture() {
        Program = SyntheticProgram();
        Collection = core::OpenCollection(Program);
        const core::TArchive &archive = Collection->Archive;
        const std::string folder = Collection->CollectionFolder;
        const int entry = archive.FindFile(folder + "XX_keywords.idx");
        const core::TArchiveEntry &e = archive.Entries()[static_cast<size_t>(entry)];
        {
            std::ifstream in(Program / "XX_bin.dat", std::ios::binary);
            in.seekg(archive.DataStart() + e.Offset);
            PackedKeywords.resize(static_cast<size_t>(e.PackedSize));
            in.read(PackedKeywords.data(), e.PackedSize);
            UnpackedKeywords = static_cast<size_t>(e.UnpackedSize);
        }
        PlainKeywords = Program.parent_path() / "XX_keywords.idx";
        if (!fs::exists(PlainKeywords) || fs::file_size(PlainKeywords) != UnpackedKeywords) {
            core::TMemoryStream s;
            archive.Extract(entry, s);
            std::ofstream(PlainKeywords, std::ios::binary) << s.Bytes();
        }

        // Candidates of about 30 KB, in file index order.
        const std::string files = Collection->Read(folder + "XX_files.idx").Take();
        size_t at = 0;
        while (at < files.size() && static_cast<int>(PhraseRefs.size()) < kPhraseTexts) {
            size_t end = files.find('\r', at);
            if (end == std::string::npos)
                end = files.size();
            const std::string line = files.substr(at, end - at);
            at = end + 2;
            const std::string ref = line.substr(0, line.find("#:#"));
            const int member = archive.FindFile(folder + ref);
            if (member < 0)
                continue;
            const auto size = archive.Entries()[static_cast<size_t>(member)].UnpackedSize;
            if (size >= 25000 && size <= 35000) {
                PhraseRefs.push_back(ref);
                PhraseEntries.push_back(member);
            }
        }
        BigProgram = MakeBigIndex();
        std::fprintf(stderr, "synthetic: %s; keyword index %zu bytes (%zu packed); %zu phrase candidates\n",
                     Program.c_str(), UnpackedKeywords, PackedKeywords.size(), PhraseRefs.size());
    }

    // A program folder whose archive holds a keyword index of 300 MB, made once.
    static fs::path MakeBigIndex() {
        const fs::path program = fs::temp_directory_path() / "qm-bench-search-300mb";
        if (fs::exists(program / "BG_bin.dat"))
            return program;
        fs::create_directories(program);
        std::string keywords;
        keywords.reserve(kBigIndexBytes + 4096);
        std::mt19937 rng(300);
        std::uniform_int_distribution<int> text(1, 20000), count(1, 40);
        const std::string stem = core::Utf8ToCp1251("слово");
        for (uint64_t i = 0; keywords.size() < kBigIndexBytes; ++i) {
            keywords += stem + std::to_string(i * 2654435761u % 100000007u) + '\t';
            for (int n = count(rng); n > 0; --n)
                keywords += ':' + std::to_string(text(rng));
            keywords += "\r\n";
        }
        std::string files;
        for (int i = 1; i <= 20000; ++i)
            files += "t" + std::to_string(i) + ".htm#:#T" + std::to_string(i) + "\r\n";
        core::TArchiveWriter writer;
        writer.AddFile("rr.txt", "R\tWorks\tBG\tT\t\r\n\r\nend\r\n");
        writer.AddFile("struct.txt", "*window idnf=mainwin; caption=x; pointwhtogether=[800;500]\r\n");
        writer.AddFile("Works\\BG_keywords.idx", keywords);
        writer.AddFile("Works\\BG_files.idx", files);
        writer.Write(program / "BG_bin.dat.part");
        fs::rename(program / "BG_bin.dat.part", program / "BG_bin.dat");
        return program;
    }
};

// LC_ALL=C grep -F -c once per word over the plain index: wall seconds (process starts included).
double Grep(const std::vector<std::string> &words) {
    auto &f = TFixture::Get();
    char lcAll[] = "LC_ALL=C";
    char *env[] = {lcAll, nullptr};
    const std::string file = f.PlainKeywords.string();
    const double start = Now();
    for (const auto &word : words) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const char *argv[] = {"grep", "-F", "-c", word.c_str(), file.c_str(), nullptr};
        pid_t pid = 0;
        posix_spawnp(&pid, "grep", &actions, nullptr, const_cast<char **>(argv), env);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return Now() - start;
}

std::vector<std::string> Words(const char *utf8) {
    return core::SplitWords(core::Utf8ToCp1251(utf8), true);
}

// zlib's one-shot inflation of the keyword index member from memory, into memory that a fresh
// start must take from the system as the output is written (or memory written before, for the
// second figure).
double Inflate(bool freshMemory = true) {
    auto &f = TFixture::Get();
    static std::vector<unsigned char> reused;
    if (!freshMemory && reused.size() != f.UnpackedKeywords)
        reused.assign(f.UnpackedKeywords, 0);
    const double start = Now();
    std::unique_ptr<unsigned char[]> fresh(freshMemory ? new unsigned char[f.UnpackedKeywords] : nullptr);
    unsigned char *out = freshMemory ? fresh.get() : reused.data();
    uLongf size = static_cast<uLongf>(f.UnpackedKeywords);
    uncompress(out, &size, reinterpret_cast<const Bytef *>(f.PackedKeywords.data()),
               static_cast<uLong>(f.PackedKeywords.size()));
    benchmark::DoNotOptimize(out);
    return Now() - start;
}

// One search through the window, the result list filled; seconds.
double WindowSearch(ui::TFormSearch &w, const char *query, size_t *lines = nullptr) {
    w.QueryEdit->setText(QString::fromUtf8(query));
    const double start = Now();
    w.RunSearch();
    const double took = Now() - start;
    if (lines)
        *lines = static_cast<size_t>(w.ResultList->model()->rowCount());
    return took;
}

struct TPair {
    double Ref = 0, Ours = 0;
    void Report(benchmark::State &state) const {
        state.counters["ref_ms"] = Ref * 1000 / double(state.iterations());
        state.counters["ours_ms"] = Ours * 1000 / double(state.iterations());
        state.counters["ratio"] = Ours / Ref;
    }
};

core::TMemorySettingsStore &Settings() {
    static core::TMemorySettingsStore store;
    return store;
}

// (a) The first search of a run: a freshly opened collection, nothing inflated yet.
void BM_A_FirstThreeWordSearch(benchmark::State &state) {
    auto &f = TFixture::Get();
    TPair p;
    double warmInflate = 0;
    size_t lines = 0;
    for (auto _ : state) {
        const double grep = Grep(Words(kThreeWords));
        p.Ref += Inflate() + grep;
        warmInflate += Inflate(false) + grep;
        auto collection = core::OpenCollection(f.Program);
        ui::TFormSearch w(*collection, Settings(), {});
        p.Ours += WindowSearch(w, kThreeWords, &lines);
    }
    p.Report(state);
    // Against an inflation into memory already written, which no fresh start has.
    state.counters["ratio_to_warm_memory"] = p.Ours / warmInflate;
    state.counters["lines"] = double(lines);
}

// (b) Later searches in the same window.
void BM_B_LaterThreeWordSearch(benchmark::State &state) {
    auto &f = TFixture::Get();
    ui::TFormSearch w(*f.Collection, Settings(), {});
    WindowSearch(w, kThreeWords);
    TPair p;
    size_t lines = 0;
    for (auto _ : state) {
        p.Ref += Grep(Words(kThreeWords));
        p.Ours += WindowSearch(w, kThreeWords, &lines);
    }
    p.Report(state);
    state.counters["lines"] = double(lines);
}

void BM_B_LaterOneWordSearch(benchmark::State &state) {
    auto &f = TFixture::Get();
    ui::TFormSearch w(*f.Collection, Settings(), {});
    WindowSearch(w, kOneWord);
    TPair p, one;
    size_t lines = 0;
    for (auto _ : state) {
        p.Ref += Grep(Words(kThreeWords));
        one.Ref += Grep(Words(kOneWord));
        const double t = WindowSearch(w, kOneWord, &lines);
        p.Ours += t;
        one.Ours += t;
    }
    p.Report(state);
    state.counters["ratio_to_grep_x1"] = one.Ours / one.Ref;
    state.counters["lines"] = double(lines);
}

// (c) The phrase step over 1,000 candidates.
void BM_C_PhraseStep(benchmark::State &state) {
    auto &f = TFixture::Get();
    const std::string phrase = core::Utf8ToCp1251(kPhrase);
    TQuietHost host;
    TPair p;
    size_t kept = 0;
    for (auto _ : state) {
        double start = Now();
        size_t found = 0;
        core::TMemoryStream s;
        for (const int entry : f.PhraseEntries) {
            f.Collection->Archive.Extract(entry, s);
            found += memmem(s.Data(), s.Size(), phrase.data(), phrase.size()) != nullptr;
        }
        benchmark::DoNotOptimize(found);
        p.Ref += Now() - start;
        core::TFindClass request(*f.Collection, host);
        request.Query = phrase;
        start = Now();
        request.PhraseCandidates(f.PhraseRefs);
        p.Ours += Now() - start;
        kept = request.ResultRefs.size();
    }
    p.Report(state);
    state.counters["kept"] = double(kept);
    state.counters["texts"] = double(f.PhraseRefs.size());
}

// (d) Stop pressed `delay` ms into the first search of a collection: the time from the press to the
// search's return.
double StopLatency(const fs::path &program, const char *query, int delayMs, size_t *lines) {
    auto collection = core::OpenCollection(program);
    ui::TFormSearch w(*collection, Settings(), {});
    w.QueryEdit->setText(QString::fromUtf8(query));
    double pressedAt = 0;
    QTimer::singleShot(delayMs, &w, [&] {
        w.StopClick();
        pressedAt = Now();
    });
    const double start = Now();
    w.RunSearch();
    const double end = Now();
    *lines = static_cast<size_t>(w.ResultList->model()->rowCount());
    // The press counts from when it was due: the wait for the search's next turn is part of the answer.
    const double due = start + delayMs / 1000.0;
    return pressedAt > 0 ? end - std::min(due, pressedAt) : -1;
}

void StopBench(benchmark::State &state, const fs::path &program, const char *query) {
    const int delay = static_cast<int>(state.range(0));
    double worst = 0, sum = 0;
    size_t lines = 0;
    int n = 0;
    for (auto _ : state) {
        const double latency = StopLatency(program, query, delay, &lines);
        if (latency < 0) {
            state.SkipWithError("the search ended before the stop");
            return;
        }
        worst = std::max(worst, latency);
        sum += latency;
        ++n;
    }
    state.counters["stop_ms_mean"] = sum / n * 1000;
    state.counters["stop_ms_worst"] = worst * 1000;
    state.counters["lines"] = double(lines);
}

void BM_D_StopSynthetic(benchmark::State &state) {
    StopBench(state, TFixture::Get().Program, kThreeWords);
}

void BM_D_Stop300MB(benchmark::State &state) {
    StopBench(state, TFixture::Get().BigProgram, "слово");
}

// The thread's processor time, for (e): the wall clock of a shared machine counts the others' work.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// (e) A tiny collection and a section of 30,000 entries whose captions all hold the query.
void BM_E_OpenLargeResultList(benchmark::State &state) {
    constexpr int kEntries = 30000;
    const fs::path program = fs::temp_directory_path() / ("qm-bench-result-list-" + std::to_string(::getpid()));
    fs::create_directories(program);
    {
        core::TArchiveWriter writer;
        writer.AddFile("rr.txt", "R\tWorks\tRL\tT\t\r\n\r\nend\r\n");
        writer.AddFile("struct.txt", "*window idnf=mainwin; caption=x; pointwhtogether=[800;500]\r\n");
        writer.Write(program / "RL_bin.dat");
    }
    core::TContentsEntries contents;
    for (int i = 0; i < kEntries; ++i)
        core::AddContentsLine(contents, "Works\\t" + std::to_string(i) + ".htm;" +
                                            core::Utf8ToCp1251("Реферат о реформе, часть ") + std::to_string(i));
    auto collection = core::OpenCollection(program);
    ui::TSearchHooks hooks;
    hooks.CurrentContents = [&contents] { return &contents; };
    ui::TFormSearch w(*collection, Settings(), hooks);
    if (w.ScopeAllTexts->isChecked())
        w.ScopeAllTexts->click();
    if (!w.ScopeContents->isChecked())
        w.ScopeContents->click();
    w.QueryEdit->setText(QString::fromUtf8("реформе"));
    w.RunSearch();
    const auto &lines = w.Lines();
    const QSize size = w.ResultList->size();
    double before = 0, after = 0;
    for (auto _ : state) {
        {
            const double start = ThreadSeconds();
            QListWidget list;
            list.setUniformItemSizes(true);
            list.resize(size);
            for (const core::TResultLine &line : lines)
                list.addItem(platform::FromCp1251(line.Text));
            benchmark::DoNotOptimize(list.grab());
            before += ThreadSeconds() - start;
        }
        {
            const double start = ThreadSeconds();
            QListView list;
            list.setUniformItemSizes(true);
            list.resize(size);
            ui::TResultListModel model(w.Model());
            model.Reset();
            list.setModel(&model);
            benchmark::DoNotOptimize(list.grab());
            after += ThreadSeconds() - start;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["before_ms"] = before * 1000 / n;
    state.counters["after_ms"] = after * 1000 / n;
    state.counters["ratio"] = after / before;
    collection.reset();
    fs::remove_all(program);
}

#define QM_PAIR_BENCH(fn)                                                                                              \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)
QM_PAIR_BENCH(BM_A_FirstThreeWordSearch);
QM_PAIR_BENCH(BM_B_LaterThreeWordSearch);
QM_PAIR_BENCH(BM_B_LaterOneWordSearch);
QM_PAIR_BENCH(BM_C_PhraseStep);
BENCHMARK(BM_D_StopSynthetic)->Arg(20)->Arg(80)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_D_Stop300MB)->Arg(50)->Arg(500)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_E_OpenLargeResultList)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Prints the medians of the side-by-side ratios against their targets.
class TTargetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs) {
            const std::string &name = run.run_name.function_name;
            if (run.aggregate_name == "median" || (run.aggregate_name.empty() && name.rfind("BM_D_", 0) == 0))
                for (const auto &[counter, value] : run.counters)
                    m_values[run.benchmark_name() + " " + counter] = value.value;
        }
    }
    void Summary() const {
        std::printf("\nmedians over the repetitions:\n");
        for (const auto &[name, value] : m_values)
            std::printf("  %-60s %9.2f\n", name.c_str(), value);
        std::printf("targets: (a) ratio <= 1.2, (b) ratio <= 1.5, (c) ratio <= 3, (d) stop_ms <= 100\n");
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> m_values;
};

// --show SECONDS PROGRAM_DIR QUERY [phrase] [more]: the window over a collection with the query
// searched (a phrase when asked, the "Дополнительно" panel rolled down when asked), left on the
// screen for a look.
int Show(int seconds, const std::vector<std::string> &args) {
    if (args.size() < 2)
        return 2;
    auto collection = core::OpenCollection(args[0]);
    ui::TFormSearch w(*collection, Settings(), {});
    w.show();
    const bool phrase = std::find(args.begin(), args.end(), "phrase") != args.end();
    if (std::find(args.begin(), args.end(), "more") != args.end())
        w.MorePanel->RollButton()->click();
    if (phrase)
        w.PhraseRadio->click();
    w.QueryEdit->setText(QString::fromStdString(args[1]));
    w.RunSearch();
    w.ResultList->setCurrentIndex(w.ResultList->model()->index(1, 0));
    // The hint of the second hit, shown when it is known, as when the mouse rests on the line.
    const int row = std::min(2, w.ResultList->model()->rowCount() - 1);
    QObject::connect(&w, &ui::TFormSearch::HintReady, &w, [&w, row](int ready) {
        if (ready != row)
            return;
        const QRect r = w.ResultList->visualRect(w.ResultList->model()->index(row, 0));
        const QPoint at = w.ResultList->viewport()->mapToGlobal(r.center());
        QCursor::setPos(at);
        QToolTip::showText(at, w.ToolTipOf(row), w.ResultList->viewport());
    });
    QTimer::singleShot(500, &w, [&w, row] { w.ToolTipOf(row); });
    QTimer::singleShot(seconds * 1000, &w, [&] { w.close(); });
    w.ShowSearch();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    int show = -1;
    std::vector<char *> args;
    std::vector<std::string> showArgs;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show") == 0 && i + 1 < argc) {
            show = std::atoi(argv[++i]);
            while (i + 1 < argc)
                showArgs.push_back(argv[++i]);
        } else {
            args.push_back(argv[i]);
        }
    }
    if (show < 0)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (show >= 0)
        return Show(show, showArgs);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    TTargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summary();
    benchmark::Shutdown();
    return 0;
}
