// Loading a 20,000-entry contents list from the archive into a contents tree, against filling a
// tree of items from a list already in memory; and opening the list in the reader's tree (a view
// over a model of core's entries) against the tree of one item per entry it replaced, both read
// from the archive and drawn once. Run with QT_QPA_PLATFORM=offscreen.
#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/contents/contents_list.h"
#include "core/text/codepage.h"

#include "platform/qt_text.h"

#include "ui/tree/contents_model.h"
#include "ui/tree/tree_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <ctime>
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

// The thread's processor time: the machines the figures come from are shared, and the wall clock
// there counts the others' work too.
double Now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// What the reader's tree sets on itself, on a tree of items.
void LikeTheReadersTree(QTreeWidget &tree) {
    tree.setHeaderHidden(true);
    tree.setColumnCount(1);
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
    tree.setFrameShape(QFrame::NoFrame);
    tree.setUniformRowHeights(true);
    tree.setIndentation(18);
    tree.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree.header()->setStretchLastSection(false);
    tree.setStyleSheet(QStringLiteral("QTreeView::item { padding: 2px 0px; }"));
    tree.verticalScrollBar()->setStyleSheet(ui::TreeScrollBarStyle());
    tree.horizontalScrollBar()->setStyleSheet(ui::TreeScrollBarStyle());
}

// The tree as it was filled before it became a model: one item per entry, made under its parent,
// with the caption converted once.
void FillItems(QTreeWidget &tree, const core::TContentsEntries &entries) {
    std::vector<QTreeWidgetItem *> items;
    items.reserve(entries.size());
    QList<QTreeWidgetItem *> top;
    for (size_t i = 0; i < entries.size(); ++i) {
        const core::TContentsEntry &e = entries[i];
        const int type = QTreeWidgetItem::UserType + static_cast<int>(i);
        QTreeWidgetItem *item =
            e.Parent >= 0 ? new QTreeWidgetItem(items[static_cast<size_t>(e.Parent)], type) : new QTreeWidgetItem(type);
        item->setText(0, platform::FromCp1251(e.Caption));
        if (e.Parent < 0)
            top.append(item);
        items.push_back(item);
    }
    tree.addTopLevelItems(top);
}

void BM_LoadListIntoTree(benchmark::State &state) {
    F();
    for (auto _ : state) {
        ui::TElTreeNew tree;
        auto *model = new ui::TContentsModel(&tree);
        model->SetEntries(core::ReadContentsList(F().files, "Works\\big.lst"));
        tree.setModel(model);
        benchmark::DoNotOptimize(model);
    }
}

// Opening the list as the reader opens a section: read from the archive, put in the tree, the tree
// laid out and drawn once; before (one item per entry) and now (a model over the entries).
void BM_OpenLargeTree(benchmark::State &state) {
    F();
    const QSize size(300, 600);
    double before = 0, after = 0;
    for (auto _ : state) {
        {
            const double start = Now();
            QTreeWidget tree;
            LikeTheReadersTree(tree);
            tree.resize(size);
            FillItems(tree, core::ReadContentsList(F().files, "Works\\big.lst"));
            benchmark::DoNotOptimize(tree.grab());
            before += Now() - start;
        }
        {
            const double start = Now();
            ui::TElTreeNew tree;
            tree.resize(size);
            auto *model = new ui::TContentsModel(&tree);
            model->SetEntries(core::ReadContentsList(F().files, "Works\\big.lst"));
            tree.setModel(model);
            benchmark::DoNotOptimize(tree.grab());
            after += Now() - start;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["before_ms"] = before * 1000 / n;
    state.counters["after_ms"] = after * 1000 / n;
    state.counters["ratio"] = after / before;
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
BENCHMARK(BM_OpenLargeTree)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
