// The search by word forms against the exact search of the same words, side by side in one run,
// over the synthetic collection of 20,000 texts (make_synthetic.py; the one bench_ui_search makes):
//  (a) the first search of a run: the keyword index inflated from the archive; for the forms search
//      every keyword of the index stemmed and grouped as well (the stem table, made once per run);
//  (b) later searches, which find the index and the stem table made.
// Each iteration runs the exact search (the window's defaults: any word, parts of words, any case)
// and then the forms search; the ratios of their sums are printed. The exact whole-word search is
// measured beside them.
// The synthetic collection is made once (python3 and quill, a few minutes) under the temporary
// folder, or taken from QM_SYNTHETIC_DIR (a program folder holding XX_bin.dat).
//
// Run: bench_search_forms [--benchmark_repetitions=N]
#include "synthetic_collection.h"

#include "core/collection/collection.h"
#include "core/search/find_class.h"
#include "core/search/index_cache.h"
#include "core/search/stem_table.h"
#include "core/text/codepage.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {
namespace fs = std::filesystem;

const char *const kQuery = "мнению главным целом";

using qm_bench::Now;
using qm_bench::Run;
using qm_bench::SyntheticProgram;
using qm_bench::TQuietHost;

core::TCollection &Collection() {
    static const std::unique_ptr<core::TCollection> collection = core::OpenCollection(SyntheticProgram());
    return *collection;
}

// A run's start as far as the search sees it: no index read, no stem table made.
void ForgetIndex() {
    Collection().State<core::TIndexCache>().Clear();
    Collection().State<core::TStemTableCache>().Release();
}

enum class TKind { Exact, WholeWord, Forms };

size_t Search(TKind kind) {
    TQuietHost host;
    core::TFindClass request(Collection(), host);
    request.Query = core::Utf8ToCp1251(kQuery);
    request.WholeWord = kind == TKind::WholeWord;
    request.Forms = kind == TKind::Forms;
    request.WordSearchTexts();
    return request.ResultRefs.size();
}

void First(benchmark::State &state, TKind kind) {
    size_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetIndex();
        state.ResumeTiming();
        hits = Search(kind);
    }
    state.counters["hits"] = static_cast<double>(hits);
}

void Later(benchmark::State &state, TKind kind) {
    size_t hits = Search(kind);
    for (auto _ : state)
        hits = Search(kind);
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_ExactFirst(benchmark::State &state) {
    First(state, TKind::Exact);
}
void BM_WholeWordFirst(benchmark::State &state) {
    First(state, TKind::WholeWord);
}
void BM_FormsFirst(benchmark::State &state) {
    First(state, TKind::Forms);
}
void BM_ExactLater(benchmark::State &state) {
    Later(state, TKind::Exact);
}
void BM_WholeWordLater(benchmark::State &state) {
    Later(state, TKind::WholeWord);
}
void BM_FormsLater(benchmark::State &state) {
    Later(state, TKind::Forms);
}

// The exact search, then the forms search, in each iteration under the same load; the counter holds
// the ratio of the sums of wall time (forms / exact).
void SideBySide(benchmark::State &state, bool first) {
    double exact = 0, forms = 0;
    if (!first) {
        Search(TKind::Exact);
        Search(TKind::Forms);
    }
    for (auto _ : state) {
        if (first)
            ForgetIndex();
        double t = Now();
        Search(TKind::Exact);
        exact += Now() - t;
        if (first)
            ForgetIndex();
        t = Now();
        Search(TKind::Forms);
        forms += Now() - t;
    }
    state.counters["forms_over_exact"] = forms / exact;
}

void BM_RatioFirst(benchmark::State &state) {
    SideBySide(state, true);
}
void BM_RatioLater(benchmark::State &state) {
    SideBySide(state, false);
}

#define QM_FORMS_BENCH(fn)                                                                                             \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)
QM_FORMS_BENCH(BM_ExactFirst);
QM_FORMS_BENCH(BM_WholeWordFirst);
QM_FORMS_BENCH(BM_FormsFirst);
QM_FORMS_BENCH(BM_ExactLater);
QM_FORMS_BENCH(BM_WholeWordLater);
QM_FORMS_BENCH(BM_FormsLater);
QM_FORMS_BENCH(BM_RatioFirst);
QM_FORMS_BENCH(BM_RatioLater);

// Prints the side-by-side ratios' medians against the target.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs) {
            if (run.aggregate_name != "median")
                continue;
            const std::string &name = run.run_name.function_name;
            for (const auto &[counter, value] : run.counters)
                if (counter == "forms_over_exact")
                    m_ratios[name] = value.value;
        }
    }

    void PrintRatios() const {
        for (const auto &[name, value] : m_ratios)
            std::printf("%s: forms search / exact search = %.2f  (target <= 1.5)\n",
                        name == "BM_RatioFirst" ? "first search (stemming counted)" : "later searches", value);
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> m_ratios;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
