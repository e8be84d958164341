// The comment files of a work folder, read as the comments window and `quill comments` read them:
//  - ListComments of one anchor file with N records and a comment file with N comments (time per
//    record should stay flat as N grows);
//  - ListComments of an anchor file of a million records, which is refused without being read;
//  - CommentOverview of a 100 KB text with N comments (the text read and laid out once);
//  - ApplyAnchors of N comments into that text, as when it is opened;
//  - ListComments of one comment whose only line is 1 or 10 MB long (written elsewhere).
#include "core/annotations/anchor_file.h"
#include "core/annotations/comment_anchors.h"
#include "core/annotations/comment_listing.h"
#include "core/annotations/comment_mark.h"
#include "core/annotations/comment_overview.h"
#include "core/archive/content_source.h"
#include "core/layout/rdata.h"
#include "core/text/codepage.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The same picture name goes to CommentMark and to ApplyAnchors or CommentOverview, so the mark
// lengths written into the anchors match the marks that get put into the text.
const std::string kPicture = "comment.gif";

// A temporary folder owned by one benchmark run; copying is deleted so that only one object ever
// removes it.
class TFolder {
public:
    TFolder() {
        std::random_device rd;
        m_path = fs::temp_directory_path() / ("qm-bench-comments-" + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    ~TFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(m_path, ec);
    }
    TFolder(const TFolder &) = delete;
    TFolder &operator=(const TFolder &) = delete;
    const fs::path &Path() const { return m_path; }

private:
    fs::path m_path;
};

void Write(const fs::path &file, const std::string &bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before anything reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct TText {
    std::string Html;
    std::vector<int32_t> WordStarts;
};

// About 100 KB of paragraphs of Russian words.
const TText &Text() {
    // Built once and shared; the fixed seed gives the same text and word offsets on every run.
    static const TText text = [] {
        // One word carries a full stop, which gives the text sentence ends.
        const char *words[] = {"мир", "история", "государство", "реформа", "город", "народ", "власть", "наука."};
        std::mt19937 rng(42);
        TText t;
        t.Html = "<html><body>\r\n";
        while (t.Html.size() < 100 * 1000) {
            t.Html += "<p>";
            for (int w = 0; w < 60; ++w) {
                // Each offset is taken before the word is appended, so it points at the word's
                // first byte in the converted text.
                t.WordStarts.push_back(static_cast<int32_t>(t.Html.size()));
                t.Html += core::Utf8ToCp1251(words[rng() % std::size(words)]);
                t.Html += " ";
            }
            t.Html += "</p>\r\n";
        }
        t.Html += "</body></html>";
        return t;
    }();
    return text;
}

// N anchors at words of the text, counted with the marks before them, and N comments.
void WritePair(const fs::path &work, const std::string &base, int64_t n) {
    const TText &text = Text();
    std::vector<core::TCommentAnchor> anchors;
    // The header holds n, followed by a separator and 0 written in the same form as each comment's
    // separator and number.
    std::string comments = std::to_string(n) + "\r\n%%%%%\r\n0\r\n";
    int64_t grown = 0;
    for (int64_t i = 1; i <= n; ++i) {
        const auto number = static_cast<int32_t>(i);
        // Spreads the anchors evenly over the words; with 6,000 word starts and n = 1,000, anchor
        // 1 falls on word 0 and anchor 2 on word 6. Multiplying before dividing avoids losing the
        // fraction.
        const size_t word = static_cast<size_t>(i - 1) * text.WordStarts.size() / static_cast<size_t>(n);
        // Each position adds grown, the total length of the marks before it, because offsets refer
        // to the text with the earlier marks already in place; Length is the length of this
        // comment's own mark.
        anchors.push_back({static_cast<int32_t>(text.WordStarts[word] + grown), number,
                           static_cast<int32_t>(core::CommentMark(number, kPicture).size())});
        grown += anchors.back().Length;
        comments += "%%%%%\r\n" + std::to_string(i) + "\r\n" + core::Utf8ToCp1251("Комментарий номер ") +
                    std::to_string(i) + "\r\n";
    }
    // Both files share the base name, which pairs the anchors with their comments.
    Write(work / (base + ".num"), core::EncodeAnchors(anchors));
    Write(work / (base + ".cmnt"), comments);
}

void BM_ListComments(benchmark::State &state) {
    TFolder work;
    // The files are written once per argument, outside the timed loop, so only the listing is
    // measured.
    WritePair(work.Path(), "paper", state.range(0));
    for (auto _ : state) {
        const core::TCommentListing listing = core::ListComments(work.Path());
        if (listing.Comments.size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("not every comment was listed");
        benchmark::DoNotOptimize(listing.Comments.data());
    }
    // Reports comments per second, so a flat per-item time across the arguments shows the listing
    // scales linearly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// A multiplier of 8 between 1,000 and 64,000 yields 1,000, 8,000 and 64,000; Arg adds 65,536.
BENCHMARK(BM_ListComments)->RangeMultiplier(8)->Range(1000, 64000)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_ListComments_MillionRecordsRefused(benchmark::State &state) {
    TFolder work;
    // A million identical records; only the anchor file is written.
    std::vector<core::TCommentAnchor> anchors(1000000, core::TCommentAnchor{10, 1, 40});
    Write(work.Path() / "paper.num", core::EncodeAnchors(anchors));
    for (auto _ : state) {
        const core::TCommentListing listing = core::ListComments(work.Path());
        // Exactly one warning is what marks the file as refused.
        if (listing.Warnings.size() != 1)
            state.SkipWithError("the file was not refused");
        benchmark::DoNotOptimize(listing.Comments.data());
    }
}
BENCHMARK(BM_ListComments_MillionRecordsRefused)->Unit(benchmark::kMillisecond);

// One layout entry of the HTML-tree kind whose list file names the texts.
core::RData Section(const std::string &list) {
    core::RData r;
    r.Kind = core::kKindHtmlTree;
    r.ListFile = list;
    return r;
}

void BM_CommentOverview(benchmark::State &state) {
    TFolder work;
    WritePair(work.Path(), "paper", state.range(0));
    core::TMemoryContentSource files;
    // The list line maps paper.htm to its title; the in-memory source serves both files without an
    // archive.
    files.Add("Works\\t1.lst", core::Utf8ToCp1251("Works\\paper.htm;Курсовая работа\r\n"));
    files.Add("Works\\paper.htm", Text().Html);
    const core::TDynamicDataArray layout = {Section("Works\\t1.lst")};
    // The texts are gathered once outside the loop, so only CommentOverview is timed.
    const auto texts = core::ContentsTexts(files, layout);
    for (auto _ : state) {
        const core::TCommentOverview o = core::CommentOverview(files, work.Path(), texts, kPicture);
        // Every comment must produce a row, and the last row must have found a sentence.
        if (o.Rows.size() != static_cast<size_t>(state.range(0)) || o.Rows.back().Sentence.empty())
            state.SkipWithError("rows or sentences missing");
        benchmark::DoNotOptimize(o.Rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommentOverview)->RangeMultiplier(8)->Range(100, 6400)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ApplyAnchors(benchmark::State &state) {
    TFolder work;
    WritePair(work.Path(), "paper", state.range(0));
    // The anchors are decoded from the file just written rather than taken from memory.
    const std::vector<core::TCommentAnchor> anchors = core::ReadAnchorFile(work.Path() / "paper.num").Anchors;
    for (auto _ : state) {
        // A fresh copy of the text on every iteration, so each run starts from unmarked text;
        // making the copy is part of the timed loop.
        std::string source = Text().Html;
        const core::TAppliedAnchors applied = core::ApplyAnchors(source, anchors, kPicture);
        if (applied.Marks.Anchors.size() != anchors.size())
            state.SkipWithError("not every mark was put in");
        benchmark::DoNotOptimize(source.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyAnchors)->RangeMultiplier(8)->Range(100, 6400)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ListComments_OneLongLine(benchmark::State &state) {
    TFolder work;
    // Shifting by 20 turns the argument into MiB: 1 gives 1,048,576 bytes and 10 gives 10,485,760.
    const std::string line(static_cast<size_t>(state.range(0)) << 20, 'x');
    // The file holds a single comment, number 1, whose text is that one line.
    Write(work.Path() / "paper.cmnt", "1\r\n%%%%%\r\n0\r\n%%%%%\r\n1\r\n" + line + "\r\n");
    // One anchor record that pairs with comment 1.
    Write(work.Path() / "paper.num", core::EncodeAnchors({{0, 1, 40}}));
    for (auto _ : state) {
        const core::TCommentListing listing = core::ListComments(work.Path());
        benchmark::DoNotOptimize(listing.Comments.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_ListComments_OneLongLine)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
