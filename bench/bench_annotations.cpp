// Search marks and comment marks on a 100 KB text (core only, no viewer):
//  - MarkRanges: 500 hit ranges of a few words each wrapped in the mark's tags, without and with
//    a pacer that reads a clock (as the reader does to pump events every few tens of ms);
//  - for scale, ExtractTextRuns of the same page: the first step of mapping displayed text to the
//    source when the page is loaded;
//  - ApplyAnchors: 100 stored comments put into the page, as when it is opened.
#include "core/annotations/comment_anchors.h"
#include "core/annotations/comment_mark.h"
#include "core/annotations/search_marks.h"
#include "core/text/codepage.h"
#include "core/viewer/html_source.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

struct TPage {
    std::string Html;
    std::vector<core::TSourceRange> Hits; // 500
    std::vector<int32_t> WordStarts;      // every word of the text
};

// About 100 KB of paragraphs of Russian words with some bold and italic runs and entities.
const TPage &Page() {
    static const TPage page = [] {
        const char *words[] = {"мир",      "история",   "государство", "реформа",  "город", "народ", "власть",
                               "культура", "экономика", "развитие",    "общество", "право", "война", "наука"};
        std::mt19937 rng(42);
        TPage p;
        p.Html = core::Utf8ToCp1251("<html><head><title>Реферат</title></head><body>\r\n");
        while (p.Html.size() < 100 * 1000) {
            p.Html += "<p>";
            for (int w = 0; w < 60; ++w) {
                const int kind = static_cast<int>(rng() % 20);
                if (kind == 0)
                    p.Html += "<b>";
                p.WordStarts.push_back(static_cast<int32_t>(p.Html.size()));
                p.Html += core::Utf8ToCp1251(words[rng() % std::size(words)]);
                if (kind == 0)
                    p.Html += "</b>";
                p.Html += kind == 1 ? "&nbsp;" : kind == 2 ? ", " : " ";
            }
            p.Html += "</p>\r\n";
        }
        p.Html += "</body></html>";
        for (int i = 0; i < 500; ++i) {
            const size_t w = rng() % (p.WordStarts.size() - 3);
            const int32_t start = p.WordStarts[w];
            p.Hits.push_back({start, p.WordStarts[w + 1 + rng() % 2] - 1 - start});
        }
        return p;
    }();
    return page;
}

const core::TMark kMark{0xFFFFFF, 0x0000FF};

void BM_MarkRanges_500In100KB(benchmark::State &state) {
    const TPage &page = Page();
    for (auto _ : state) {
        auto marked = core::MarkRanges(page.Html, page.Hits, kMark);
        benchmark::DoNotOptimize(marked.Source.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Html.size()));
}
BENCHMARK(BM_MarkRanges_500In100KB)->Unit(benchmark::kMicrosecond);

void BM_MarkRanges_500In100KB_PacedByClock(benchmark::State &state) {
    const TPage &page = Page();
    size_t idle = 0;
    for (auto _ : state) {
        core::TMarkPacer pacer(core::TMarkPacing{[&](size_t, size_t) { ++idle; }, [] { return false; }, 1024,
                                                 [] {
                                                     return std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                std::chrono::steady_clock::now().time_since_epoch())
                                                         .count();
                                                 },
                                                 30});
        auto marked = core::MarkRanges(page.Html, page.Hits, kMark, &pacer);
        benchmark::DoNotOptimize(marked.Source.data());
    }
    state.counters["idle_calls"] = static_cast<double>(idle);
}
BENCHMARK(BM_MarkRanges_500In100KB_PacedByClock)->Unit(benchmark::kMicrosecond);

void BM_ExtractTextRuns_100KB(benchmark::State &state) {
    const TPage &page = Page();
    for (auto _ : state) {
        auto runs = core::ExtractTextRuns(page.Html, core::THtmlCharset::Cp1251);
        benchmark::DoNotOptimize(runs.data());
    }
}
BENCHMARK(BM_ExtractTextRuns_100KB)->Unit(benchmark::kMicrosecond);

void BM_ApplyAnchors_100In100KB(benchmark::State &state) {
    const TPage &page = Page();
    std::vector<core::TCommentAnchor> anchors;
    int32_t grown = 0;
    for (size_t i = 0; i < 100; ++i) {
        const int32_t n = static_cast<int32_t>(i + 1);
        anchors.push_back({page.WordStarts[i * (page.WordStarts.size() / 100)] + grown, n, 0});
        grown += static_cast<int32_t>(core::CommentMark(n, "comment.gif").size());
    }
    for (auto _ : state) {
        std::string source = page.Html;
        auto applied = core::ApplyAnchors(source, anchors, "comment.gif");
        benchmark::DoNotOptimize(applied.Marks.Anchors.data());
    }
}
BENCHMARK(BM_ApplyAnchors_100In100KB)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
