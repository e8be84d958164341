/*
 * Puts comment marks into a text's HTML source from stored anchors, and keeps the anchors in step
 * as marks are added or removed. ApplyAnchors walks the stored anchors in file order and maps each
 * position back to the source as loaded. It skips the anchors it cannot place, stops at the first
 * that meets a picture, and builds the marked source front to back. InsertCommentMark and
 * DeleteCommentMark change the source by one mark and move placed and unplaced anchors by its
 * length with Shift. CanPlaceComment and CommentMarkAt are the checks those two rely on.
 */
#include "core/annotations/comment_anchors.h"

#include "core/annotations/anchor_store.h"
#include "core/annotations/comment_mark.h"
#include "core/annotations/html_markup.h"
#include "core/text/ascii.h"

#include <algorithm>
#include <limits>

namespace core {
namespace {

// Sums are done in 64 bits and clamped to the 32-bit range rather than wrapped.
int32_t ToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Moves the positions of anchors from `from` on by delta; positions in a cut-out stretch land at
// its start.
void Shift(std::vector<TCommentAnchor> &anchors, int64_t from, int64_t delta, bool fromIncluded) {
    // Example: cutting 20 bytes at 100 moves an anchor at 130 to 110, and one at 110 to 100, the
    // cut's start.
    for (TCommentAnchor &a : anchors) {
        if (a.Position > from || (fromIncluded && a.Position == from))
            a.Position = ToInt32(std::max<int64_t>(from, int64_t{a.Position} + delta));
    }
}

// Whether PictureAt finds a picture in before + after at the position where they meet, without
// joining them.
bool PictureBetween(std::string_view before, std::string_view after) {
    const size_t at = before.size();
    const size_t size = at + after.size();
    // c reads the two halves as one lower-cased string without copying them.
    const auto c = [&](size_t i) { return AsciiLower(i < at ? before[i] : after[i - at]); };
    const auto img = [&](size_t i) { return size - i >= 3 && c(i) == 'i' && c(i + 1) == 'm' && c(i + 2) == 'g'; };
    // The first case is a tag that starts right at the join: '<' at the join, then "img".
    if (size - at >= 4 && c(at) == '<' && img(at + 1))
        return true;
    // The second case is a join just after a tag's '>'. The search for the '<' that opens that tag
    // starts before the '>', and "img" must follow it.
    if (at == 0 || before.back() != '>')
        return false;
    const size_t lt = at >= 2 ? before.rfind('<', at - 2) : std::string_view::npos;
    return lt != std::string_view::npos && img(lt + 1);
}

} // namespace

std::vector<TCommentAnchor> TCommentMarks::ForSaving() const {
    std::vector<TCommentAnchor> all = Anchors;
    all.insert(all.end(), Unplaced.begin(), Unplaced.end());
    return all;
}

TAppliedAnchors ApplyAnchors(std::string &source, const std::vector<TCommentAnchor> &stored,
                             std::string_view pictureName) {
    TAppliedAnchors result;
    // Markup of the source as loaded; a position after the marks put in so far maps back to it by
    // the bytes inserted.
    const std::vector<TMarkupSpan> spans = MarkupSpans(source);
    // The source with its marks is built front to back, so that many marks cost no more than a few:
    // out holds it up to `copied` of the source as loaded.
    std::string out;
    size_t copied = 0;
    int64_t inserted = 0;
    int64_t shrink = 0; // stored lengths of skipped anchors: their marks are missing
    int64_t lastPos = -1;
    int64_t lastEnd = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        const TCommentAnchor &a = stored[i];
        // p is in the coordinates of the output built so far. Stored positions count the marks of
        // earlier anchors, less the stored lengths of skipped anchors whose marks never went in.
        // Example: anchors at 10 and 50 with 20-byte marks. The first goes in at 10 and inserted
        // becomes 20, so the second maps to 30 in the source as loaded.
        const int64_t p = int64_t{a.Position} - shrink;
        // After a stop, every remaining anchor is kept with its stored length; only the shrink is
        // applied to its position.
        if (result.StoppedAt) {
            result.Marks.Unplaced.push_back({ToInt32(p), a.Number, a.Length});
            continue;
        }
        std::optional<TAnchorSkip> skip;
        if (a.Number < 0)
            skip = TAnchorSkip::BadNumber;
        else if (p < 0 || p > static_cast<int64_t>(source.size()) + inserted)
            skip = TAnchorSkip::OutOfRange;
        else if (p < lastPos)
            skip = TAnchorSkip::OutOfOrder;
        else if ((p > lastPos && p < lastEnd) ||
                 (p >= lastEnd && InsideSpans(spans, static_cast<size_t>(p - inserted))))
            skip = TAnchorSkip::InsideMarkup;
        if (skip) {
            result.Skipped.push_back({i, a, *skip});
            result.Marks.Unplaced.push_back({ToInt32(p), a.Number, 0});
            // A stored length outside 0..kMaxMarkLength shrinks nothing.
            shrink += a.Length >= 0 && a.Length <= kMaxMarkLength ? a.Length : 0;
            continue;
        }
        // At the last mark's own position its picture is there.
        bool picture = p == lastPos;
        if (!picture) {
            // The source is copied up to p before the test, so PictureBetween sees all the text
            // before the mark.
            const auto from = static_cast<size_t>(p - inserted);
            out.append(source, copied, from - copied);
            copied = from;
            picture = PictureBetween(out, std::string_view(source).substr(from));
        }
        if (picture) {
            // From here on nothing more is placed; this anchor keeps its stored length.
            result.StoppedAt = i;
            result.Marks.Unplaced.push_back({ToInt32(p), a.Number, a.Length});
            continue;
        }
        const std::string mark = CommentMark(a.Number, pictureName);
        out += mark;
        // The anchor takes the length of the mark actually made, not the stored length.
        const auto length = static_cast<int32_t>(mark.size());
        result.Marks.Anchors.push_back({static_cast<int32_t>(p), a.Number, length});
        inserted += length;
        lastPos = p;
        lastEnd = p + length;
        result.Changed = true;
    }
    // When no mark was put in, source stays untouched and out is dropped.
    if (result.Changed) {
        out.append(source, copied);
        source = std::move(out);
    }
    return result;
}

TLoadedAnnotations LoadAnnotations(std::string &source, const std::filesystem::path &anchorFile,
                                   std::string_view pictureName) {
    // The store reads the anchor file; the overload that takes the store does the applying.
    TAnchorStore store(anchorFile);
    return LoadAnnotations(source, store, pictureName);
}

bool CanPlaceComment(std::string_view source, int32_t selStart) {
    if (selStart < 0 || static_cast<size_t>(selStart) > source.size())
        return false;
    // A picture found by PictureAt at selStart rules the place out.
    if (PictureAt(source, selStart, false) != kNoPicture)
        return false;
    return !InsideSpans(MarkupSpans(source), static_cast<size_t>(selStart));
}

bool InsertCommentMark(std::string &source, TCommentMarks &marks, int32_t selStart, int32_t number,
                       std::string_view pictureName) {
    if (number < 0 || !CanPlaceComment(source, selStart))
        return false;
    const std::string mark = CommentMark(number, pictureName);
    const auto length = static_cast<int32_t>(mark.size());
    auto &anchors = marks.Anchors;
    anchors.push_back({selStart, number, length});
    // Moves the new anchor back past each anchor with a greater Position, adding the mark's length
    // to each, because their marks now stand behind the new one. An anchor at selStart itself
    // stays in front.
    size_t i = anchors.size() - 1;
    while (i > 0 && anchors[i - 1].Position > selStart) {
        anchors[i] = anchors[i - 1];
        anchors[i].Position = ToInt32(int64_t{anchors[i].Position} + length);
        --i;
    }
    anchors[i] = {selStart, number, length};
    // Unplaced anchors at selStart move too, since the text they stood before is now behind the
    // mark.
    Shift(marks.Unplaced, selStart, length, true);
    source.insert(static_cast<size_t>(selStart), mark);
    return true;
}

std::optional<int32_t> CommentMarkAt(std::string_view source, int32_t tagStart) {
    // Requires the picture to begin exactly at tagStart.
    if (PictureAt(source, tagStart, true) != tagStart)
        return std::nullopt;
    const int32_t number = CommentNumberOf(TagAt(source, tagStart));
    if (number < 0)
        return std::nullopt;
    return number;
}

std::optional<int32_t> DeleteCommentMark(std::string &source, TCommentMarks &marks, int32_t tagStart) {
    const auto number = CommentMarkAt(source, tagStart);
    if (!number)
        return std::nullopt;
    const size_t cut = TagAt(source, tagStart).size();
    source.erase(static_cast<size_t>(tagStart), cut);
    auto &anchors = marks.Anchors;
    // The anchor at this very position is preferred. The first anchor with the number is the
    // fallback when positions have drifted.
    auto it = std::find_if(anchors.begin(), anchors.end(),
                           [&](const TCommentAnchor &a) { return a.Number == *number && a.Position == tagStart; });
    if (it == anchors.end())
        it = std::find_if(anchors.begin(), anchors.end(), [&](const TCommentAnchor &a) { return a.Number == *number; });
    if (it != anchors.end())
        anchors.erase(it);
    // fromIncluded is false, so an anchor at tagStart itself stays where it is.
    Shift(anchors, tagStart, -static_cast<int64_t>(cut), false);
    Shift(marks.Unplaced, tagStart, -static_cast<int64_t>(cut), false);
    return number;
}

} // namespace core
