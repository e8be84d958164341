// Search marks: colours, mark tags, MarkText, NormalizeRanges and the marking of hit ranges.
#include "annotations_test_util.h"

#include "core/annotations/search_marks.h"

#include <gtest/gtest.h>

using namespace annotest;
using core::TMark;
using core::TSourceRange;

namespace {

// White text on a black background. The first field is the text colour and the second the
// background, as the MarkTags cases show.
const TMark kWhiteOnBlack{0xFFFFFF, 0x000000};

// The tags expected for kWhiteOnBlack: the font tag outside and the background span inside.
std::string Wrap(const std::string &text) {
    return "<font color=\"#FFFFFF\"><span style=\"background-color:#000000\">" + text + "</span></font>";
}

} // namespace

// The low byte becomes the red part. So 0x123456 gives #563412 and 0x0000FF gives #FF0000. In
// 0x1F0A0B0C the top byte is dropped, giving #0C0B0A.
TEST(HtmlColor, bgrBytesBecomeRgbHex) {
    struct Case {
        uint32_t colour;
        const char *html;
    };
    const Case cases[] = {
        {0x000000, "#000000"}, {0xFFFFFF, "#FFFFFF"}, {0x0000FF, "#FF0000"},
        {0x75ADB5, "#B5AD75"}, {0x123456, "#563412"}, {0x1F0A0B0C, "#0C0B0A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(core::HtmlColor(c.colour), c.html);
    }
}

// Each colour adds its own tag only when it is set. With neither set, both the opening and closing
// tags are empty.
TEST(MarkTags, eachColourWhenSet) {
    struct Case {
        const char *name;
        TMark mark;
        std::string opening;
        std::string closing;
    };
    const Case cases[] = {
        {"both", kWhiteOnBlack, "<font color=\"#FFFFFF\"><span style=\"background-color:#000000\">", "</span></font>"},
        {"text colour", {0x0000FF, core::kNoColor}, "<font color=\"#FF0000\">", "</font>"},
        {"background", {core::kNoColor, 0x00FF00}, "<span style=\"background-color:#00FF00\">", "</span>"},
        {"none", {core::kNoColor, core::kNoColor}, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const core::TMarkTags tags = core::MarkTags(c.mark);
        EXPECT_EQ(tags.Opening, c.opening);
        EXPECT_EQ(tags.Closing, c.closing);
    }
}

// Each run of text between tags is wrapped on its own, so no wrapper crosses a tag boundary.
TEST(MarkText, wrapsEveryTextRunAndLeavesTheTagsAlone) {
    struct Case {
        const char *name;
        std::string fragment;
        std::string marked;
    };
    // Edge cases. A trailing "&" is not wrapped, while an entity inside a run stays part of the
    // text. A "<" followed by a blank is text. A ">" inside a quoted attribute does not end the
    // tag. An HTML comment is skipped whole, even with a tag inside it. A tag cut off by the end
    // of the fragment is copied as it is.
    const Case cases[] = {
        {"the worked example", W("мир<b>ом</b>"), Wrap(W("мир")) + "<b>" + Wrap(W("ом")) + "</b>"},
        {"plain text", W("мир"), Wrap(W("мир"))},
        {"tags at both ends stay outside", "<i><b>ab</b></i>", "<i><b>" + Wrap("ab") + "</b></i>"},
        {"trailing & goes behind everything", "ab</b>&", Wrap("ab") + "</b>&"},
        {"only a trailing &", "&", "&"},
        {"an entity inside is text", "a&amp;b", Wrap("a&amp;b")},
        {"only tags", "<br><hr>", "<br><hr>"},
        {"a '<' that opens no tag is text", "a < b", Wrap("a < b")},
        {"quoted '>' does not end a tag", "x<a title=\"1>2\">y</a>",
         Wrap("x") + "<a title=\"1>2\">" + Wrap("y") + "</a>"},
        {"comment between runs", "a<!-- <b> -->b", Wrap("a") + "<!-- <b> -->" + Wrap("b")},
        {"a tag cut by the end stays as it is", "ab<span", Wrap("ab") + "<span"},
        {"empty", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::MarkText(c.fragment, kWhiteOnBlack), c.marked);
    }
    // With no colours at all, MarkText gives back an empty string, not the fragment.
    EXPECT_EQ(core::MarkText("ab", {core::kNoColor, core::kNoColor}), "");
}

// Worked joins. {10,5} and {13,5} cover 10 to 18, giving {10,8}. The chain 10–15, 14–19, 18–23
// gives {10,13}. Ranges that only touch (10–15, 15–20) stay apart. Exact repeats collapse to one,
// and ranges of zero or negative length are dropped.
TEST(NormalizeRanges, containedDroppedOverlappingJoinedTouchingApart) {
    struct Case {
        const char *name;
        std::vector<TSourceRange> in;
        std::vector<TSourceRange> out;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"equal ranges, one stays (мир мир)", {{10, 3}, {20, 3}, {10, 3}, {20, 3}}, {{10, 3}, {20, 3}}},
        {"sorted by start", {{20, 2}, {5, 1}}, {{5, 1}, {20, 2}}},
        {"inside another", {{10, 10}, {12, 3}, {10, 2}}, {{10, 10}}},
        {"overlap joins", {{10, 5}, {13, 5}}, {{10, 8}}},
        {"a chain joins", {{10, 5}, {14, 5}, {18, 5}}, {{10, 13}}},
        {"touching stay apart", {{10, 5}, {15, 5}}, {{10, 5}, {15, 5}}},
        {"empty and negative lengths dropped", {{3, 0}, {4, -2}, {5, 1}}, {{5, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::NormalizeRanges(c.in), c.out);
    }
}

TEST(MarkRanges, rangesMarkedOnceInOrderAsTheSourceGrows) {
    const std::string source = W("<p>мир и мир<img src=x>.</p>");
    const auto at = [&](const char *w, size_t from = 0) { return static_cast<int32_t>(source.find(W(w), from)); };
    const int32_t first = at("мир");
    // The second match is searched for from just after the first.
    const int32_t second = at("мир", static_cast<size_t>(first) + 1);
    // «мир мир»: every hit is found twice, and the second hit's range ends on the picture's '<'.
    const std::vector<TSourceRange> hits = {{first, 3}, {second, 4}, {first, 3}, {second, 4}};
    // Marked is 2, not 4, so the repeats are counted once. The expected source shows the wrapper
    // stopping before the "<", leaving the img tag outside.
    const core::TMarkedSource marked = core::MarkRanges(source, hits, kWhiteOnBlack);
    EXPECT_FALSE(marked.Stopped);
    EXPECT_EQ(marked.Marked, 2u);
    EXPECT_EQ(marked.Source, "<p>" + Wrap(W("мир")) + W(" и ") + Wrap(W("мир")) + "<img src=x>.</p>");

    // A range beyond the source is cut to it; one wholly beyond is ignored.
    EXPECT_EQ(core::MarkRanges("abc", {{1, 10}, {50, 2}}, kWhiteOnBlack).Source, "a" + Wrap("bc"));
    // No colours: nothing changes.
    EXPECT_EQ(core::MarkRanges("abc", {{0, 3}}, {core::kNoColor, core::kNoColor}).Source, "abc");
    // A range that is only a '<' marks nothing but the others still are.
    EXPECT_EQ(core::MarkRanges("<b>x y", {{0, 1}, {3, 1}, {5, 1}}, kWhiteOnBlack).Source,
              "<b>" + Wrap("x") + " " + Wrap("y"));
}

TEST(MarkRanges, pacerIsCalledAtBoundedIntervalsAndStops) {
    std::string source;
    std::vector<TSourceRange> ranges;
    // 2000 runs of 40 letters, each followed by a tag pair holding blanks. Only the letters are in
    // ranges, so 80000 characters are marked.
    for (int i = 0; i < 2000; ++i) {
        ranges.push_back({static_cast<int32_t>(source.size()), 40});
        source += std::string(40, 'a') + "<b>" + std::string(10, ' ') + "</b>";
    }
    size_t lastDone = 0;
    size_t calls = 0;
    // The positional fields as the three pacers use them: a progress call with (done, total), a
    // stop poll, a step, a clock, and a time interval. This pacer has no clock and no poll.
    core::TMarkPacer everyFewThousand(core::TMarkPacing{[&](size_t done, size_t total) {
                                                            EXPECT_GE(done, lastDone);
                                                            EXPECT_LE(done, total);
                                                            lastDone = done;
                                                            ++calls;
                                                        },
                                                        {},
                                                        4096,
                                                        {},
                                                        0});
    const auto marked = core::MarkRanges(source, ranges, kWhiteOnBlack, &everyFewThousand);
    EXPECT_EQ(marked.Marked, ranges.size());
    const size_t total = ranges.size() * 40;
    // 80000 / 4096 rounds down to 19, so between 18 and 20 progress calls are expected.
    EXPECT_GE(calls, total / 4096 - 1);
    EXPECT_LE(calls, total / 4096 + 1);

    // With a clock: idle only once the interval has passed (the fake clock ticks 1 ms a reading).
    int64_t now = 0;
    size_t clockCalls = 0;
    // The step is 512, and the clock rises by one on each reading. A progress call is expected
    // only after 10 ticks have passed since the last one.
    core::TMarkPacer byClock(
        core::TMarkPacing{[&](size_t, size_t) { ++clockCalls; }, {}, 512, [&] { return now++; }, 10});
    core::MarkRanges(source, ranges, kWhiteOnBlack, &byClock);
    EXPECT_GT(clockCalls, 0u);
    // now ends as the number of clock readings, so the calls can be at most now / 10 + 1.
    EXPECT_LE(clockCalls, static_cast<size_t>(now / 10 + 1));

    // Esc: the source comes back as it was.
    size_t polls = 0;
    // The poll asks to stop on its third call.
    core::TMarkPacer stopping(core::TMarkPacing{{}, [&] { return ++polls == 3; }, 1000, {}, 0});
    const auto stopped = core::MarkRanges(source, ranges, kWhiteOnBlack, &stopping);
    EXPECT_TRUE(stopped.Stopped);
    // When stopped, the source is given back unchanged. Polls is exactly 3, so the poll is not
    // called again after it asks to stop.
    EXPECT_EQ(stopped.Source, source);
    EXPECT_EQ(polls, 3u);
}
