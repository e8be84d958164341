// Loading a 20,000-entry contents list from the archive into a contents tree, against filling the
// same tree from a list already in memory. Run with QT_QPA_PLATFORM=offscreen.
#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/contents/contents_list.h"
#include "core/text/codepage.h"

#include "ui/tree/tree_list.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

namespace {

constexpr int kEntries = 20000;

struct Fixture {
    std::filesystem::path dir;
    core::TCollection files;
    std::vector<std::pair<QString, int>> memory; // caption, parent

    Fixture() {
        dir = std::filesystem::temp_directory_path() / ("qm-bench-tree-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::mt19937 rng(7);
        const char *words[] = {"Реферат", "История",  "развития",   "экономики", "России", "в",
                               "XX",      "веке",     "Курсовая",   "работа",    "по",     "теме",
                               "Глава",   "Введение", "Заключение", "анализ"};
        std::string list;
        int depth = 0;
        for (int i = 0; i < kEntries; ++i) {
            // Sections of papers with chapters, as real lists are nested.
            depth = i == 0 ? 0 : std::min(depth + 1, static_cast<int>(rng() % 3));
            std::string caption;
            for (int w = 0; w < 4 + static_cast<int>(rng() % 6); ++w)
                caption += std::string(w ? " " : "") + words[rng() % 16];
            list += std::string(static_cast<size_t>(depth), '\t') + "Works\\t" + std::to_string(i) + ".htm;" +
                    core::Utf8ToCp1251(caption) + "\r\n";
        }
        core::TArchiveWriter w;
        w.AddFile("Works\\big.lst", list);
        w.Write(dir / "BB_bin.dat");
        files.ProgramFolder = dir;
        files.Archive.OpenNative(dir / "BB_bin.dat");
        for (const auto &e : core::ReadContentsList(files, "Works\\big.lst"))
            memory.emplace_back(QString::fromStdString(core::Cp1251ToUtf8(e.Caption)), e.Parent);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture &F() {
    static Fixture f;
    return f;
}

void BM_LoadListIntoTree(benchmark::State &state) {
    F();
    for (auto _ : state) {
        QTreeWidget tree;
        std::vector<QTreeWidgetItem *> items;
        ui::FillContentsTree(&tree, core::ReadContentsList(F().files, "Works\\big.lst"), items);
        benchmark::DoNotOptimize(items.data());
    }
}

void BM_FillTreeFromMemory(benchmark::State &state) {
    const auto &memory = F().memory;
    for (auto _ : state) {
        QTreeWidget tree;
        std::vector<QTreeWidgetItem *> items;
        items.reserve(memory.size());
        QList<QTreeWidgetItem *> top;
        for (const auto &[caption, parent] : memory) {
            auto *item = parent >= 0 ? new QTreeWidgetItem(items[static_cast<size_t>(parent)]) : new QTreeWidgetItem();
            item->setText(0, caption);
            if (parent < 0)
                top.append(item);
            items.push_back(item);
        }
        tree.addTopLevelItems(top);
        benchmark::DoNotOptimize(items.data());
    }
}

BENCHMARK(BM_LoadListIntoTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTreeFromMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
