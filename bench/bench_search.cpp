// Index search speed, side by side in one run, over a synthetic keyword index of about 32 MB
// (Russian words built from real prefixes, roots, suffixes and endings; number lists of 1 to 30
// numbers) and a file index of 5,000 texts. A three-word OR search with the window's defaults
// (parts of words, any case):
//  (a) over the index as plain files: the first search of a run reads the files (into memory kept
//      from before), a repeated one finds them cached; against LC_ALL=C grep -F -c run once per
//      word over the same file;
//  (b) the first search with the index compressed in the archive, against zlib's uncompress of
//      that member from memory into a ready buffer plus (a);
//  (c) later searches in the same run, which reuse the inflated index.
// The ratios of the medians are printed at the end. Run: bench_search [--benchmark_repetitions=N]
#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/common/message_sink.h"
#include "core/search/index_cache.h"
#include "core/search/make_find.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>
#include <zlib.h>

extern char **environ;

namespace {
namespace fs = std::filesystem;

constexpr size_t kIndexBytes = 32 * 1000 * 1000;
constexpr int kTexts = 5000;
const char *const kQuery = "города история реформы";

// Words that look like the vocabulary of student papers: prefix + root + suffix + ending.
std::vector<std::string> MakeWords(std::mt19937 &rng) {
    const char *prefixes[] = {"",    "",    "",   "",   "по", "при",  "пере", "за", "вы",
                              "раз", "под", "об", "от", "на", "недо", "про",  "со", "пред"};
    const char *roots[] = {
        "город",   "мир",      "труд",    "реформ",   "истор",    "земл",    "вод",    "лес",     "народ",   "государ",
        "прав",    "закон",    "книг",    "писа",     "чита",     "работ",   "уч",     "наук",    "школ",    "слов",
        "язык",    "врем",     "жизн",    "мысл",     "дел",      "ход",     "нос",    "лож",     "став",    "бор",
        "вер",     "вид",      "дом",     "друг",     "душ",      "мест",    "пол",    "рук",     "сил",     "смысл",
        "строй",   "твор",     "цен",     "част",     "числ",     "эконом",  "рын",    "товар",   "ден",     "банк",
        "кредит",  "налог",    "войн",    "побед",    "сраж",     "арм",     "флот",   "цар",     "власт",   "полит",
        "культур", "искусств", "музык",   "театр",    "поэз",     "роман",   "повест", "геро",    "образ",   "природ",
        "лирик",   "клетк",    "раст",    "животн",   "энерги",   "маятник", "физик",  "хими",    "веществ", "реакц",
        "молекул", "атом",     "планет",  "звезд",    "солнц",    "географ", "рек",    "мор",     "гор",     "равнин",
        "климат",  "погод",    "общ",     "социолог", "психолог", "памят",   "вниман", "педагог", "игр",     "метод",
        "проект",  "студент",  "реферат", "курс",     "диплом",   "семь",    "дет",    "шинел",   "дорог",   "крестьян",
        "помещик", "крепост",  "указ",    "сенат",    "коллег",   "губерн",  "посад",  "торг",    "вече",    "князь"};
    const char *suffixes[] = {"",    "",    "",    "ск", "ств", "ени", "ост", "тель",
                              "ник", "изм", "ист", "ов", "н",   "к",   "ниц", "ичес"};
    const char *endings[] = {"",   "а",  "ы",   "у",   "е",   "ой", "ом",  "ами", "ах", "ий",
                             "ая", "ое", "ые",  "ого", "ому", "ых", "ым",  "ими", "ть", "ет",
                             "ют", "ил", "ила", "ия",  "ию",  "ии", "ием", "ями", "ям"};
    std::set<std::string> unique;
    for (const char *p : prefixes)
        for (const char *r : roots)
            for (const char *s : suffixes)
                for (const char *e : endings)
                    unique.insert(core::Utf8ToCp1251(std::string(p) + r + s + e));
    std::vector<std::string> words(unique.begin(), unique.end());
    std::shuffle(words.begin(), words.end(), rng);
    return words;
}

struct TIndexFiles {
    std::string keywords;
    std::string files;
};

TIndexFiles MakeIndex() {
    std::mt19937 rng(1251);
    std::vector<std::string> words = MakeWords(rng);
    std::uniform_int_distribution<int> count(1, 30), text(1, kTexts);
    std::vector<std::string> lines;
    size_t size = 0;
    for (size_t i = 0; size < kIndexBytes && i < words.size(); ++i) {
        std::vector<int> numbers;
        for (int n = count(rng); n > 0; --n)
            numbers.push_back(text(rng));
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        std::string line = words[i] + '\t';
        for (const int n : numbers)
            line += ':' + std::to_string(n);
        line += "\r\n";
        size += line.size();
        lines.push_back(std::move(line));
    }
    std::sort(lines.begin(), lines.end());
    TIndexFiles index;
    index.keywords.reserve(size);
    for (const auto &line : lines)
        index.keywords += line;
    for (int i = 1; i <= kTexts; ++i)
        index.files +=
            "w" + std::to_string(i) + ".htm#:#" + core::Utf8ToCp1251("Реферат номер ") + std::to_string(i) + "\r\n";
    return index;
}

class TQuietProgress : public core::TProgressSink {
public:
    void SetMaximum(int) override {}
    void SetPosition(int position) override { benchmark::DoNotOptimize(position); }
    void SetVisible(bool) override {}
};

class TFixture {
public:
    static TFixture &Get() {
        static TFixture fixture;
        return fixture;
    }

    fs::path plainDir, archiveDir;
    fs::path plainKeywords;
    std::string keywordBytes; // for the inflate floor
    std::string packedKeywords;
    size_t unpackedSize = 0;
    std::vector<std::string> grepWords; // Windows-1251

    // The collection of one of the two program folders.
    core::TCollection plain, archived;
    core::TCollection *current = &plain;
    void UsePlain() { current = &plain; }
    void UseArchive() { current = &archived; }
    void ClearCache() { current->State<core::TIndexCache>().Clear(); }

private:
    TFixture() {
        const fs::path base = fs::temp_directory_path() / ("qm-bench-search-" + std::to_string(std::random_device{}()));
        plainDir = base / "plain";
        archiveDir = base / "archive";
        fs::create_directories(plainDir / "Works");
        fs::create_directories(archiveDir);

        const TIndexFiles index = MakeIndex();
        plainKeywords = plainDir / "Works" / "BM_keywords.idx";
        std::ofstream(plainKeywords, std::ios::binary) << index.keywords;
        std::ofstream(plainDir / "Works" / "BM_files.idx", std::ios::binary) << index.files;

        core::TArchiveWriter writer;
        writer.AddFile("Works\\BM_keywords.idx", index.keywords);
        writer.AddFile("Works\\BM_files.idx", index.files);
        writer.Write(archiveDir / "BM_bin.dat");

        core::TArchive archive;
        archive.OpenNative(archiveDir / "BM_bin.dat");
        std::ifstream in(archiveDir / "BM_bin.dat", std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const int entry = archive.FindFile("Works\\BM_keywords.idx");
        const core::TArchiveEntry &e = archive.Entries()[static_cast<size_t>(entry)];
        packedKeywords =
            file.substr(static_cast<size_t>(archive.DataStart() + e.Offset), static_cast<size_t>(e.PackedSize));
        unpackedSize = static_cast<size_t>(e.UnpackedSize);
        keywordBytes = index.keywords;

        for (auto *c : {&plain, &archived}) {
            c->CollectionFolder = "Works\\";
            c->CollectionCode = "BM";
        }
        plain.ProgramFolder = plainDir;
        archived.ProgramFolder = archiveDir;
        archived.Archive.OpenNative(archiveDir / "BM_bin.dat");

        grepWords = core::SplitWords(core::Utf8ToCp1251(kQuery), true);
        std::fprintf(stderr, "keyword index: %zu bytes, %zu lines; packed %zu bytes; file index %zu texts\n",
                     index.keywords.size(),
                     static_cast<size_t>(std::count(index.keywords.begin(), index.keywords.end(), '\r')),
                     packedKeywords.size(), static_cast<size_t>(kTexts));
    }

    ~TFixture() {
        std::error_code ec;
        fs::remove_all(plainDir.parent_path(), ec);
    }
};

// One search as the search window runs it: idle callback per line, progress bar.
size_t Search() {
    static TQuietProgress progress;
    size_t idle = 0;
    core::TCollection &collection = *TFixture::Get().current;
    core::TMakeFind engine(collection);
    engine.OnIdle = [&idle] { ++idle; };
    engine.Progress = &progress;
    std::vector<std::string> refs, titles;
    engine.SearchIndex(core::CollectionIndexPair(collection), core::Utf8ToCp1251(kQuery), refs, titles, core::kAnyWord,
                       false, false);
    benchmark::DoNotOptimize(idle);
    return refs.size();
}

// Runs LC_ALL=C grep -F -c once per query word over the plain keyword index; returns the CPU
// seconds the grep processes used, or a negative value when grep cannot be run.
double RunGrep3Words() {
    auto &f = TFixture::Get();
    char lcAll[] = "LC_ALL=C";
    char *env[] = {lcAll, nullptr};
    const std::string file = f.plainKeywords.string();
    double cpu = 0;
    for (const auto &word : f.grepWords) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const char *argv[] = {"grep", "-F", "-c", word.c_str(), file.c_str(), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "grep", &actions, nullptr, const_cast<char **>(argv), env);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return -1;
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        cpu += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return cpu;
}

// Wall time of the three grep runs, process starts included.
void BM_Grep3Words(benchmark::State &state) {
    for (auto _ : state)
        if (RunGrep3Words() < 0)
            state.SkipWithError("cannot run grep");
}

// The CPU time the three grep processes used: the fair measure on a loaded machine.
void BM_Grep3WordsCpu(benchmark::State &state) {
    for (auto _ : state) {
        const double cpu = RunGrep3Words();
        if (cpu < 0)
            state.SkipWithError("cannot run grep");
        state.SetIterationTime(cpu);
    }
}

void BM_SearchPlainFirst(benchmark::State &state) {
    auto &f = TFixture::Get();
    f.UsePlain();
    size_t hits = 0;
    for (auto _ : state) {
        f.ClearCache();
        hits = Search();
    }
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_SearchPlainRepeated(benchmark::State &state) {
    auto &f = TFixture::Get();
    f.UsePlain();
    Search();
    for (auto _ : state)
        benchmark::DoNotOptimize(Search());
}

void BM_InflateMember(benchmark::State &state) {
    auto &f = TFixture::Get();
    std::vector<unsigned char> buffer(f.unpackedSize);
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(buffer.size());
        uncompress(buffer.data(), &size, reinterpret_cast<const Bytef *>(f.packedKeywords.data()),
                   static_cast<uLong>(f.packedKeywords.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
}

void BM_SearchArchiveFirst(benchmark::State &state) {
    auto &f = TFixture::Get();
    f.UseArchive();
    size_t hits = 0;
    for (auto _ : state) {
        f.ClearCache();
        hits = Search();
    }
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_SearchArchiveLater(benchmark::State &state) {
    auto &f = TFixture::Get();
    f.UseArchive();
    Search();
    for (auto _ : state)
        benchmark::DoNotOptimize(Search());
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The ratios measured pair by pair under the same load: each iteration runs the reference, then the
// search, and the counters hold the sums' ratio on wall and on CPU time.
struct TSideBySide {
    double refWall = 0, refCpu = 0, ourWall = 0, ourCpu = 0;

    void Report(benchmark::State &state) const {
        state.counters["wall_ratio"] = ourWall / refWall;
        state.counters["cpu_ratio"] = ourCpu / refCpu;
    }
};

// (a): grep -F -c three times, then the first search over the plain files.
void BM_RatioPlainVsGrep(benchmark::State &state) {
    auto &f = TFixture::Get();
    f.UsePlain();
    TSideBySide r;
    for (auto _ : state) {
        double w = WallSeconds();
        const double grepCpu = RunGrep3Words();
        r.refWall += WallSeconds() - w;
        r.refCpu += grepCpu;
        f.ClearCache();
        w = WallSeconds();
        const double c = ThreadCpuSeconds();
        Search();
        r.ourCpu += ThreadCpuSeconds() - c;
        r.ourWall += WallSeconds() - w;
    }
    r.Report(state);
}

// (b): inflating the member from memory plus the first search over the plain files, then the first
// search with the index in the archive.
void BM_RatioArchiveVsInflate(benchmark::State &state) {
    auto &f = TFixture::Get();
    std::vector<unsigned char> buffer(f.unpackedSize);
    TSideBySide r;
    for (auto _ : state) {
        f.UsePlain();
        f.ClearCache();
        double w = WallSeconds();
        double c = ThreadCpuSeconds();
        uLongf size = static_cast<uLongf>(buffer.size());
        uncompress(buffer.data(), &size, reinterpret_cast<const Bytef *>(f.packedKeywords.data()),
                   static_cast<uLong>(f.packedKeywords.size()));
        benchmark::DoNotOptimize(buffer.data());
        Search();
        r.refCpu += ThreadCpuSeconds() - c;
        r.refWall += WallSeconds() - w;
        f.UseArchive();
        f.ClearCache();
        w = WallSeconds();
        c = ThreadCpuSeconds();
        Search();
        r.ourCpu += ThreadCpuSeconds() - c;
        r.ourWall += WallSeconds() - w;
    }
    r.Report(state);
}

#define QM_SEARCH_BENCH(fn)                                                                                            \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true)
QM_SEARCH_BENCH(BM_Grep3Words);
BENCHMARK(BM_Grep3WordsCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(7)->ReportAggregatesOnly(true);
QM_SEARCH_BENCH(BM_SearchPlainFirst);
QM_SEARCH_BENCH(BM_SearchPlainRepeated);
QM_SEARCH_BENCH(BM_InflateMember);
QM_SEARCH_BENCH(BM_SearchArchiveFirst);
QM_SEARCH_BENCH(BM_SearchArchiveLater);
BENCHMARK(BM_RatioPlainVsGrep)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RatioArchiveVsInflate)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Keeps the medians of each benchmark and prints the ratios the targets are stated in, on wall time
// and on CPU time (grep's CPU time is that of its processes).
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs) {
            if (run.aggregate_name != "median")
                continue;
            const std::string &name = run.run_name.function_name;
            if (name.rfind("BM_Ratio", 0) == 0) {
                for (const auto &[counter, value] : run.counters)
                    m_ratio[name + " " + counter] = value.value;
                continue;
            }
            m_real[name] = run.GetAdjustedRealTime();
            m_cpu[name] = run.GetAdjustedCPUTime();
        }
    }

    void PrintRatios() const {
        std::printf("\nmedians (ms)                 wall       cpu\n");
        for (const auto &[name, value] : m_real)
            std::printf("  %-24s %9.2f %9.2f\n", name.c_str(), value, m_cpu.at(name));
        if (!m_ratio.empty()) {
            std::printf("measured side by side, median of the per-repetition ratios:\n");
            for (const auto &[name, value] : m_ratio)
                std::printf("  %-36s %6.2f\n", name.c_str(), value);
        }
        if (m_real.size() != 7) {
            std::printf("(run every benchmark for the ratios)\n");
            return;
        }
        for (const bool cpu : {false, true}) {
            const auto t = [&](const char *name) { return Time(name, cpu); };
            const char *label = cpu ? "cpu " : "wall";
            std::printf("%s (a)  plain file, first search / grep x3        = %.2f  (target <= 1.5)\n", label,
                        t("BM_SearchPlainFirst") / t("BM_Grep3Words"));
            std::printf("%s (a') plain file, repeated search / grep x3     = %.2f\n", label,
                        t("BM_SearchPlainRepeated") / t("BM_Grep3Words"));
            std::printf("%s (b)  archive, first search / (inflate + (a))   = %.2f  (target <= 1.2)\n", label,
                        t("BM_SearchArchiveFirst") / (t("BM_InflateMember") + t("BM_SearchPlainFirst")));
            std::printf("%s (b') archive, first search / (inflate + (a'))  = %.2f\n", label,
                        t("BM_SearchArchiveFirst") / (t("BM_InflateMember") + t("BM_SearchPlainRepeated")));
            std::printf("%s (c)  archive, later search / (a)               = %.2f\n", label,
                        t("BM_SearchArchiveLater") / t("BM_SearchPlainFirst"));
            std::printf("%s (c') archive, later search / (a')              = %.2f\n", label,
                        t("BM_SearchArchiveLater") / t("BM_SearchPlainRepeated"));
        }
        std::fflush(stdout);
    }

private:
    // grep's CPU time is the manual time of BM_Grep3WordsCpu.
    double Time(const std::string &name, bool cpu) const {
        if (!cpu)
            return m_real.at(name);
        return name == "BM_Grep3Words" ? m_real.at("BM_Grep3WordsCpu") : m_cpu.at(name);
    }

    std::map<std::string, double> m_real;
    std::map<std::string, double> m_cpu;
    std::map<std::string, double> m_ratio;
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
