// The readers of a page's markup on a 30 KB paper (headings, paragraphs, tables, lists, some bold
// and italic runs, entities, a picture), as a collection holds them (core only, no viewer):
//  - DisplayedPage: what the phrase step and the result hints read for every candidate text;
//  - the phrase step's find over it;
//  - TIndexBuilder::AddText: what the index build does for every text;
//  - ViewerHtml, the page the viewer gets; FindPictureReferences, the export's picture scan;
//    MarkupSpans through CanPlaceComment, the comment marks' check.
#include "core/annotations/comment_anchors.h"
#include "core/export/pictures.h"
#include "core/search/index_builder.h"
#include "core/text/codepage.h"
#include "core/viewer/displayed_text.h"
#include "core/viewer/find_rule.h"
#include "core/viewer/html_source.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string &Paper() {
    static const std::string html = [] {
        const char *words[] = {"мир",    "история", "государство", "реформа",  "город",    "народ",    "власть",
                               "наука",  "право",   "экономика",   "развитие", "общество", "культура", "война",
                               "вопрос", "период",  "система",     "процесс",  "значение", "основе",   "труда"};
        std::mt19937 rng(30);
        // Every word is drawn uniformly from the 21 entries.
        const auto word = [&] { return std::string(words[rng() % std::size(words)]); };
        const auto sentence = [&] {
            std::string s = word();
            // A sentence has the first word plus 6 to 17 more, so 7 to 18 words in all.
            for (int n = 6 + static_cast<int>(rng() % 12); n > 0; --n) {
                // kind runs from 0 to 29: 0 adds a dash entity, 1 a non-breaking space, 2 a comma,
                // and anything else a space; 3 also adds a word in guillemet entities, and 4 or 5
                // make the next word bold or italic, so each markup case comes up about once in 30
                // words.
                const int kind = static_cast<int>(rng() % 30);
                s += kind == 0 ? " &mdash; " : kind == 1 ? "&nbsp;" : kind == 2 ? ", " : " ";
                if (kind == 3)
                    s += "&laquo;" + word() + "&raquo; ";
                s += kind == 4 ? "<b>" + word() + "</b>" : kind == 5 ? "<i>" + word() + "</i>" : word();
            }
            return s + ". ";
        };
        std::string out = "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=windows-1251\">\r\n<title>Реферат: история вопроса</title>\r\n"
                          "<link rel=\"stylesheet\" href=\"style.css\">\r\n</head>\r\n<body>\r\n<h1>Реферат</h1>\r\n"
                          "<p class=\"pic\"><img src=\"img/map.gif\" alt=\"Карта\"></p>\r\n";
        // The limit counts UTF-8 bytes, where each Cyrillic letter takes two, so the converted
        // paper comes out shorter than 30,000 bytes.
        for (int chapter = 1; out.size() < 30000; ++chapter) {
            out += "<h2>Глава " + std::to_string(chapter) + ". История вопроса</h2>\r\n";
            for (int p = 2 + static_cast<int>(rng() % 4); p > 0; --p) {
                out += "<p>";
                for (int s = 3 + static_cast<int>(rng() % 5); s > 0; --s)
                    out += sentence();
                out += "</p>\r\n";
            }
            // Every third chapter gets a table and chapters 1, 4, 7 and so on get a list; the rest
            // get neither.
            if (chapter % 3 == 0) {
                out += "<table>\r\n<tr><th>" + word() + "</th><th>" + word() + "</th></tr>\r\n";
                for (int r = 0; r < 5; ++r)
                    out += "<tr><td>" + word() + "</td><td>" + std::to_string(rng() % 2000) + "</td></tr>\r\n";
                out += "</table>\r\n";
            } else if (chapter % 3 == 1) {
                out += "<ul>\r\n";
                for (int i = 0; i < 4; ++i)
                    out += "<li>" + word() + " " + word() + ";</li>\r\n";
                out += "</ul>\r\n";
            }
        }
        out += "</body>\r\n</html>\r\n";
        return core::Utf8ToCp1251(out);
    }();
    return html;
}

void BM_DisplayedPage_30KB(benchmark::State &state) {
    for (auto _ : state) {
        // Whatever stylesheet path is asked for, the callback returns the same small rule.
        auto page = core::DisplayedPage(Paper(), [](const std::string &) { return std::string("p { color: red }"); });
        benchmark::DoNotOptimize(page.Text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Paper().size()));
}
BENCHMARK(BM_DisplayedPage_30KB)->Unit(benchmark::kMicrosecond);

void BM_PhraseStepText_30KB(benchmark::State &state) {
    const std::string phrase = core::Utf8ToCp1251("история вопроса");
    for (auto _ : state) {
        // No stylesheet is supplied, and the page is rebuilt inside the loop, so the time covers
        // both building it and the find.
        const auto page = core::DisplayedPage(Paper(), [](const std::string &) { return std::nullopt; });
        benchmark::DoNotOptimize(core::FindInDisplayedText(page.Text, phrase, 0, true, false));
    }
}
BENCHMARK(BM_PhraseStepText_30KB)->Unit(benchmark::kMicrosecond);

void BM_IndexAddText_30KB(benchmark::State &state) {
    for (auto _ : state) {
        // A new builder on every iteration, so keywords from earlier runs do not pile up.
        core::TIndexBuilder builder;
        builder.AddText("t.htm", "T", Paper());
        // KeywordCount is passed to DoNotOptimize, so the work of AddText cannot be optimized
        // away.
        benchmark::DoNotOptimize(builder.KeywordCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Paper().size()));
}
BENCHMARK(BM_IndexAddText_30KB)->Unit(benchmark::kMicrosecond);

void BM_ViewerHtml_30KB(benchmark::State &state) {
    for (auto _ : state) {
        auto html = core::ViewerHtml(Paper());
        benchmark::DoNotOptimize(html.data());
    }
}
BENCHMARK(BM_ViewerHtml_30KB)->Unit(benchmark::kMicrosecond);

void BM_FindPictureReferences_30KB(benchmark::State &state) {
    for (auto _ : state) {
        auto refs = core::FindPictureReferences(Paper());
        benchmark::DoNotOptimize(refs.data());
    }
}
BENCHMARK(BM_FindPictureReferences_30KB)->Unit(benchmark::kMicrosecond);

void BM_CanPlaceComment_30KB(benchmark::State &state) {
    // The byte offset halfway through the paper, which may fall inside a tag or between words.
    const auto at = static_cast<int32_t>(Paper().size() / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::CanPlaceComment(Paper(), at));
}
BENCHMARK(BM_CanPlaceComment_30KB)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
