// The comments window and the comment window with many and with very long comments (offscreen):
//  - the comments window made and filled from a work folder of N comments on one 100 KB text,
//    laid out and painted once, then narrowed by a filter of one letter;
//  - the same with one comment whose only line is 1 or 10 MB long (written elsewhere);
//  - the comment window showing a comment of the largest size it takes (64 K characters on one
//    line, of words or of one unbroken run), laid out and painted.
#include "qt_bench_main.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_mark.h"
#include "core/annotations/comment_observer.h"
#include "core/archive/archive_writer.h"
#include "core/collection/collection.h"
#include "core/text/codepage.h"

#include "platform/cursor_list.h"

#include "ui/annotations/comment_form.h"
#include "ui/annotations/form_comments.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Converts a UTF-8 literal to CP1251, so the page, the tree list and the comment texts below are
// all built in that codepage.
std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

// A temporary program folder holding one archive with a single text of about 100 KB, and the
// collection opened over it; words holds the byte offset in text where each word starts.
struct TFixture {
    QTemporaryDir dir;
    std::string text;
    std::vector<int32_t> words;
    std::unique_ptr<core::TCollection> collection;

    TFixture() {
        const std::string folder = dir.path().toStdString() + "/";
        text = "<html><body>";
        // Each pass adds one paragraph of 40 words, every ninth being "конец. "; the loop stops
        // once text reaches 100,000 bytes, so the page ends slightly larger. Offsets are taken
        // before each word is appended, so they point at its first byte.
        while (text.size() < 100 * 1000) {
            text += "<p>";
            for (int i = 0; i < 40; ++i) {
                words.push_back(static_cast<int32_t>(text.size()));
                text += W(i % 9 == 8 ? "конец. " : "слово ");
            }
            text += "</p>\r\n";
        }
        text += "</body></html>";
        core::TArchiveWriter writer;
        // The CB in this line matches the CB_bin.dat name the archive is written under below.
        writer.AddFile("rr.txt", "CommReg\tWorks\tCB\tComments " + dir.path().toStdString() + "\t\r\n\r\nend\r\n");
        // The work path lies inside the temporary folder, so WorkFolder (Work()) and every comment
        // file written there go away with dir.
        writer.AddFile("struct.txt", "*workpath=" + folder +
                                         "work/;\r\n"
                                         "*window idnf=mainwin; caption=x; pointwhtogether=[800;500]\r\n"
                                         "*tree idnf=htmltree; width=200; selectcolor=1,2,3; selectcolortext=4,5,6; "
                                         "fnlist=t1.lst; number=1;\r\n");
        writer.AddFile("Works\\t1.lst", W("Works\\paper.htm;Курсовая работа\r\n"));
        writer.AddFile("Works\\paper.htm", text);
        writer.Write(folder + "CB_bin.dat");
        core::TOpenOptions o;
        o.DataFolder = folder;
        o.SystemTemp = folder;
        collection = core::OpenCollection(folder, o);
    }

    fs::path Work() const { return collection->WorkFolder; }

    // Writes paper.num (anchors) and paper.cmnt (texts) for n comments spread evenly over the
    // words; each call truncates both files, so the window reads only the last set written.
    void WriteComments(int64_t n, const std::string &longLine = {}) {
        std::vector<core::TCommentAnchor> anchors;
        std::string comments = std::to_string(n) + "\r\n%%%%%\r\n0\r\n";
        int64_t grown = 0;
        for (int64_t i = 1; i <= n; ++i) {
            const auto number = static_cast<int32_t>(i);
            // Comment i sits at word (i-1)·size/n; with 4,000 words and n = 100, comment 1 is on
            // word 0 and comment 2 on word 40.
            const size_t word = static_cast<size_t>(i - 1) * words.size() / static_cast<size_t>(n);
            // Each earlier mark counts as inserted into the text, so this anchor is shifted by
            // grown, the summed lengths of the marks before it.
            anchors.push_back({static_cast<int32_t>(words[word] + grown), number,
                               static_cast<int32_t>(core::CommentMark(number, "comment.gif").size())});
            grown += anchors.back().Length;
            comments += "%%%%%\r\n" + std::to_string(i) + "\r\n" +
                        (longLine.empty() ? W("Комментарий номер ") + std::to_string(i) : longLine) + "\r\n";
        }
        fs::create_directories(Work());
        std::ofstream(Work() / "paper.num", std::ios::binary | std::ios::trunc) << core::EncodeAnchors(anchors);
        std::ofstream(Work() / "paper.cmnt", std::ios::binary | std::ios::trunc) << comments;
    }
};

// Made on first use and reset by the callback given to RunQtBenchmarks in main.
std::unique_ptr<TFixture> g_fixture;

TFixture &Fixture() {
    if (!g_fixture)
        g_fixture = std::make_unique<TFixture>();
    return *g_fixture;
}

// Made, filled, laid out and painted, then narrowed by one letter.
void FillAndFilter(benchmark::State &state, size_t rows) {
    // The window is made anew each iteration, so construction, Refresh, layout and painting are
    // all timed; grab paints it and DoNotOptimize keeps the image from being dropped.
    for (auto _ : state) {
        core::TCommentObservers observers;
        ui::TFormComments window(nullptr, nullptr, observers, *Fixture().collection);
        window.resize(900, 500);
        window.Refresh();
        // Refresh must list one row per comment written, otherwise the run is flagged as an error.
        if (window.Rows().size() != rows)
            state.SkipWithError("not every comment was listed");
        benchmark::DoNotOptimize(window.grab());
        window.Filter()->setText(QStringLiteral("к"));
        benchmark::DoNotOptimize(window.grab());
    }
}

void BM_CommentsWindow_Comments(benchmark::State &state) {
    // The comment files are written before the loop, so the file writing itself is not timed.
    Fixture().WriteComments(state.range(0));
    FillAndFilter(state, static_cast<size_t>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommentsWindow_Comments)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CommentsWindow_OneLongLine(benchmark::State &state) {
    // range << 20 gives a line of 1,048,576 or 10,485,760 bytes of 'x'.
    Fixture().WriteComments(1, std::string(static_cast<size_t>(state.range(0)) << 20, 'x'));
    FillAndFilter(state, 1);
    state.SetLabel(std::to_string(state.range(0)) + " MB");
}
BENCHMARK(BM_CommentsWindow_OneLongLine)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Arg 0: one unbroken run of letters; 1: words.
void BM_CommentForm_LargestComment(benchmark::State &state) {
    platform::TCursorList cursors;
    ui::TCommentForm form(nullptr, nullptr, nullptr, *Fixture().collection, cursors);
    std::string line;
    // The line grows by whole pieces and may overshoot; substr then trims it to exactly
    // kMaxCommentChars.
    while (line.size() < core::kMaxCommentChars)
        line += state.range(0) ? W("слово ") : std::string(64, 'x');
    const std::vector<std::string> lines = {line.substr(0, core::kMaxCommentChars)};
    for (auto _ : state) {
        form.SetLines(lines);
        benchmark::DoNotOptimize(form.grab());
        // Clearing after each grab makes every SetLines start from an empty form.
        form.SetLines({});
    }
    state.SetLabel(state.range(0) ? "words" : "one run");
}
BENCHMARK(BM_CommentForm_LargestComment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return RunQtBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
