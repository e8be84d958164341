#pragma once
// Search marks: the hits of a search coloured in a text's HTML source by wrapping their text in
// font and span tags. Sources are Windows-1251, positions byte positions.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TSourceRange {
    int32_t Start = 0;
    int32_t Length = 0;

    bool operator==(const TSourceRange &) const = default;
};

// Sorted by start; a range inside another is dropped (of equal ones one stays), overlapping ones
// (a later one starting before an earlier one ends) are joined; touching ones stay apart. Ranges
// of length 0 or less are dropped.
std::vector<TSourceRange> NormalizeRanges(std::vector<TSourceRange> ranges);

// A colour 0x00BBGGRR as the options store it; kNoColor means none.
inline constexpr uint32_t kNoColor = 0x1FFFFFFF;

struct TMark {
    uint32_t TextColor = kNoColor;
    uint32_t BackColor = kNoColor;
};

// "#RRGGBB" of the colour's low three bytes (blue, green, red from the top), upper-case.
std::string HtmlColor(uint32_t colour);

// The colours of the hit that a walk through the text stopped at: a background that stands apart
// from both colours of the marks of the other hits, and a text colour readable on it.
TMark CurrentHitMark(const TMark &marks);

struct TMarkTags {
    std::string Opening; // <font color="C"> then <span style="background-color:C">, each when set
    std::string Closing; // </span> then </font>, each when set
};
TMarkTags MarkTags(const TMark &mark);

// Keeps a long marking responsive without a call per character: Idle (pump events, move a bar)
// runs every `Every` characters, or, with a clock, once IntervalMs have passed (the clock is read
// every `Every` characters then); Stopped (the Esc flag) is asked after each Idle.
struct TMarkPacing {
    std::function<void(size_t done, size_t total)> Idle;
    std::function<bool()> Stopped;
    size_t Every = 4096;
    std::function<int64_t()> ClockMs;
    int64_t IntervalMs = 30;
};

class TMarkPacer {
public:
    explicit TMarkPacer(TMarkPacing pacing = {}) : m_pacing(std::move(pacing)) {}

    void Start(size_t total);
    // Counts characters done; false once the marking is to stop.
    bool Advance(size_t characters);
    bool IsStopped() const { return m_stopped; }
    size_t IdleCalls() const { return m_idleCalls; }

private:
    TMarkPacing m_pacing;
    size_t m_total = 0;
    size_t m_done = 0;
    size_t m_sinceLook = 0;
    int64_t m_lastIdle = 0;
    size_t m_idleCalls = 0;
    bool m_stopped = false;
};

// Wraps the text of fragment in the mark's tags. A trailing '&' (the start of an entity the range
// cuts) goes behind everything; the tags at the fragment's start and end stay outside the marks;
// every run of text between tags is wrapped as opening tags + text + closing tags, the tags
// between runs are kept as they are. Empty when the mark sets no colour, or when the pacer stopped.
// A '>' inside a quoted attribute value does not end a tag, and a '<' that opens no tag is text.
std::string MarkText(std::string_view fragment, const TMark &mark, TMarkPacer *pacer = nullptr);

struct TMarkedSource {
    std::string Source;
    size_t Marked = 0;    // ranges marked
    bool Stopped = false; // the pacer stopped: Source is the source as given
};

// HighlightHits' marking of the hit ranges (source positions): normalized, then each range in
// order, as the source grows: a range whose last byte is '<' loses it, the part is marked with
// MarkText and replaced. Ranges beyond the source are cut to it.
TMarkedSource MarkRanges(std::string_view source, std::vector<TSourceRange> ranges, const TMark &mark,
                         TMarkPacer *pacer = nullptr);

} // namespace core
