/*
 * Colours search hits inside an HTML source. MarkRanges normalizes the hit ranges and copies the
 * source forward, replacing each range with MarkText's version of it. MarkText splits a fragment
 * into text and markup segments and wraps only the text runs in the tags MarkTags builds. One
 * TMarkPacer runs through both: MarkRanges starts it with the bytes to mark, MarkText advances it
 * per segment, and a stop returns the source untouched.
 */
#include "core/annotations/search_marks.h"

#include "core/html/tokenizer.h"

#include <algorithm>
#include <cstdio>

namespace core {
namespace {

struct TSegment {
    size_t Begin = 0;
    size_t End = 0;
    bool Tag = false;
};

// Text runs and markup of a fragment, in order: tags, comments and the contents of script, style
// and title are markup. Markup that never ends runs to the end.
std::vector<TSegment> Segments(std::string_view s) {
    std::vector<TSegment> out;
    THtmlTokenizer tokens(s, {.Entities = false});
    while (tokens.Next()) {
        const bool tag = tokens.Kind() != THtmlToken::Text;
        // Consecutive text tokens join one segment, so a run split by the tokenizer gets a single
        // pair of tags.
        if (!tag && !out.empty() && !out.back().Tag)
            out.back().End = tokens.End();
        else
            out.push_back({tokens.Begin(), tokens.End(), tag});
    }
    return out;
}

} // namespace

std::vector<TSourceRange> NormalizeRanges(std::vector<TSourceRange> ranges) {
    std::erase_if(ranges, [](const TSourceRange &r) { return r.Length <= 0; });
    const auto end = [](const TSourceRange &r) { return int64_t{r.Start} + r.Length; };
    // On equal starts the longer range comes first, so a range inside another follows its
    // container and is absorbed below.
    std::sort(ranges.begin(), ranges.end(), [&](const TSourceRange &a, const TSourceRange &b) {
        return a.Start != b.Start ? a.Start < b.Start : end(a) > end(b);
    });
    std::vector<TSourceRange> out;
    for (const TSourceRange &r : ranges) {
        // E.g. {5,10},{5,3},{7,1},{14,4} all start before 15 and the last stretches the end to 18,
        // giving {5,13}; {0,5},{5,2} stay apart because 5 < 5 fails. Ends are 64-bit so Start +
        // Length cannot overflow.
        if (!out.empty() && r.Start < end(out.back())) {
            const int64_t joined = std::max(end(out.back()), end(r));
            out.back().Length = static_cast<int32_t>(joined - out.back().Start);
            continue;
        }
        out.push_back(r);
    }
    return out;
}

std::string HtmlColor(uint32_t colour) {
    char text[8];
    // The low byte is red, so 0x0096FF prints "#FF9600"; eight bytes hold '#', six digits and the
    // terminator.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

TMark CurrentHitMark(const TMark &marks) {
    // kNoColor counts as far from everything; otherwise the largest of the three channel
    // differences must exceed 96. Orange against yellow 0x00FFFF differs by 105 in green, so it is
    // far.
    const auto farFrom = [](uint32_t a, uint32_t b) {
        if (b == kNoColor)
            return true;
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            most = std::max(most, d < 0 ? -d : d);
        }
        return most > 96;
    };
    // Orange, then yellow, then blue, as 0x00BBGGRR with the text colour that reads on each.
    const TMark choices[] = {{0x000000, 0x0096FF}, {0x000000, 0x00FFFF}, {0xFFFFFF, 0xC8501E}};
    for (const TMark &c : choices)
        if (farFrom(c.BackColor, marks.BackColor) && farFrom(c.BackColor, marks.TextColor))
            return c;
    // When no choice stands apart from both colours, blue is used anyway.
    return choices[2];
}

TMarkTags MarkTags(const TMark &mark) {
    TMarkTags tags;
    if (mark.TextColor != kNoColor) {
        tags.Opening += "<font color=\"" + HtmlColor(mark.TextColor) + "\">";
        // Closing tags are prepended, so <font><span> closes as </span></font> and the tags nest.
        tags.Closing = "</font>" + tags.Closing;
    }
    if (mark.BackColor != kNoColor) {
        tags.Opening += "<span style=\"background-color:" + HtmlColor(mark.BackColor) + "\">";
        tags.Closing = "</span>" + tags.Closing;
    }
    return tags;
}

void TMarkPacer::Start(size_t total) {
    // m_idleCalls is not reset and counts across markings; m_lastIdle starts at now, so with a
    // clock the first Idle waits a full interval.
    m_total = total;
    m_done = 0;
    m_sinceLook = 0;
    m_stopped = false;
    m_lastIdle = m_pacing.ClockMs ? m_pacing.ClockMs() : 0;
}

bool TMarkPacer::Advance(size_t characters) {
    if (m_stopped)
        return false;
    m_done += characters;
    m_sinceLook += characters;
    // The max makes Every 0 look on each call. With 4096 and 30 ms, Idle runs once 4096 characters
    // have gathered and 30 ms have passed; a look that finds too little time still restarts the
    // count.
    if (m_sinceLook < std::max<size_t>(m_pacing.Every, 1))
        return true;
    m_sinceLook = 0;
    if (m_pacing.ClockMs) {
        const int64_t now = m_pacing.ClockMs();
        if (now - m_lastIdle < m_pacing.IntervalMs)
            return true;
        m_lastIdle = now;
    }
    if (m_pacing.Idle) {
        m_pacing.Idle(std::min(m_done, m_total), m_total);
        ++m_idleCalls;
    }
    // Stopped is asked only at a look that passed the clock; once true the pacer stays stopped
    // until Start.
    if (m_pacing.Stopped && m_pacing.Stopped())
        m_stopped = true;
    return !m_stopped;
}

std::string MarkText(std::string_view fragment, const TMark &mark, TMarkPacer *pacer) {
    const TMarkTags tags = MarkTags(mark);
    if (tags.Opening.empty())
        return {};
    std::string_view text = fragment;
    // E.g. "a&" marks "a" and appends '&' after the closing tags, so the cut entity's start is not
    // shut inside them.
    const bool ampersand = !text.empty() && text.back() == '&';
    if (ampersand)
        text.remove_suffix(1);

    const std::vector<TSegment> segments = Segments(text);
    // "</b>word<i>" gives "</b>" + opening + "word" + closing + "<i>"; a fragment of tags only
    // comes back unchanged.
    size_t first = 0;
    while (first < segments.size() && segments[first].Tag)
        ++first;
    size_t last = segments.size();
    while (last > first && segments[last - 1].Tag)
        --last;

    std::string out;
    out.reserve(fragment.size() + (last - first) * (tags.Opening.size() + tags.Closing.size()));
    const size_t bodyBegin = first < segments.size() ? segments[first].Begin : text.size();
    out.append(text.substr(0, bodyBegin));
    for (size_t k = first; k < last; ++k) {
        const TSegment &s = segments[k];
        const std::string_view part = text.substr(s.Begin, s.End - s.Begin);
        if (s.Tag) {
            out.append(part);
        } else {
            out += tags.Opening;
            out.append(part);
            out += tags.Closing;
        }
        // Tag and text segments both count their bytes; a stop throws away the partial output.
        if (pacer && !pacer->Advance(part.size()))
            return {};
    }
    const size_t tailBegin = last > first ? segments[last - 1].End : bodyBegin;
    out.append(text.substr(tailBegin));
    if (ampersand)
        out += '&';
    return out;
}

TMarkedSource MarkRanges(std::string_view source, std::vector<TSourceRange> ranges, const TMark &mark,
                         TMarkPacer *pacer) {
    TMarkedSource result;
    const TMarkTags tags = MarkTags(mark);
    ranges = NormalizeRanges(std::move(ranges));
    if (tags.Opening.empty() || ranges.empty()) {
        result.Source = std::string(source);
        return result;
    }
    const auto size = static_cast<int64_t>(source.size());
    size_t total = 0;
    for (const TSourceRange &r : ranges)
        total += static_cast<size_t>(std::clamp<int64_t>(int64_t{r.Start} + r.Length, 0, size) -
                                     std::clamp<int64_t>(r.Start, 0, size));
    if (pacer)
        pacer->Start(total);

    std::string &out = result.Source;
    out.reserve(source.size() + ranges.size() * 2 * (tags.Opening.size() + tags.Closing.size()));
    size_t pos = 0;
    for (const TSourceRange &r : ranges) {
        // begin never precedes pos, which also clamps a negative start to 0; a range starting at
        // or past the end stops the loop, as all later ones start later.
        const int64_t begin = std::max<int64_t>(r.Start, static_cast<int64_t>(pos));
        int64_t end = std::min<int64_t>(int64_t{r.Start} + r.Length, size);
        if (begin >= size)
            break;
        // Marking "ab<" of "ab<b>" marks only "ab", so the tag is not split; the '<' is copied
        // with the next gap.
        if (end > begin && source[static_cast<size_t>(end - 1)] == '<')
            --end;
        if (end <= begin)
            continue;
        const std::string marked =
            MarkText(source.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)), mark, pacer);
        // A stop yields the source as given, never a half-marked one.
        if (pacer && pacer->IsStopped()) {
            result.Source = std::string(source);
            result.Marked = 0;
            result.Stopped = true;
            return result;
        }
        if (marked.empty())
            break;
        out.append(source.substr(pos, static_cast<size_t>(begin) - pos));
        out += marked;
        ++result.Marked;
        pos = static_cast<size_t>(end);
    }
    out.append(source.substr(pos));
    return result;
}

} // namespace core
