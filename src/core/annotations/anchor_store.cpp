/*
 * Keeps the anchor file in step with other readers sharing it. Each change to the marks is noted
 * in a TAnchorStore as a position in the text without marks. Save writes the shown anchors when
 * the disk still holds the bytes last read or written; otherwise it decodes the anchors now on
 * disk and replays the noted changes on them with ReplayAnchorChanges. AddCommentMark and
 * RemoveCommentMark change source and marks, note the change and save at once through SaveChange,
 * which restores source, marks and the noted changes when the save throws. Read clears the noted
 * changes, so it comes before any are noted.
 */
#include "core/annotations/anchor_store.h"

#include "core/annotations/annotation_error.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_mark.h"
#include "core/common/file_io.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace core {
namespace {

constexpr uintmax_t kMaxAnchorFileSize = kMaxAnchorRecords * kAnchorRecordSize;

// Positions are summed in 64 bits and clamped rather than wrapped, so a sum above INT32_MAX is
// stored as INT32_MAX.
int32_t ToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A stored length as ApplyAnchors counts it.
int64_t CountedLength(int32_t length) {
    // A negative length, or one above kMaxMarkLength, counts as 0, so such an anchor shifts
    // nothing behind it.
    return length >= 0 && length <= kMaxMarkLength ? length : 0;
}

void MoveBehind(std::vector<TCommentAnchor> &anchors, size_t from, int64_t delta) {
    for (size_t i = from; i < anchors.size(); ++i)
        anchors[i].Position = ToInt32(int64_t{anchors[i].Position} + delta);
}

// What is on the disk now; a file that cannot be read stops the save.
std::optional<std::string> Current(const TFileBytes &read) {
    // Throwing here means the UpdateFile callback returns no bytes, so an unreadable file keeps
    // its content.
    if (read.State == TFileReadState::Unreadable)
        throw EAnnotationFile(read.Problem);
    if (read.State == TFileReadState::Missing)
        return std::nullopt;
    return read.Bytes;
}

void KeepDamaged(const std::filesystem::path &file, const std::optional<std::string> &bytes) {
    // Only a size that is not a multiple of 12 is copied, and only when called with the bytes
    // about to be replaced, before the new ones are returned for writing.
    if (bytes && bytes->size() % kAnchorRecordSize != 0)
        WriteNewFile(DamagedCopyPath(file), *bytes);
}

} // namespace

int32_t PlainPosition(const std::vector<TCommentAnchor> &placed, int32_t position) {
    // Sums the lengths of marks that start before position; a mark starting exactly at position is
    // not counted. Example: with marks at 10 (length 5) and 30 (length 7), position 40 gives 40 -
    // 12 = 28.
    int64_t marks = 0;
    for (const TCommentAnchor &a : placed)
        if (a.Position < position)
            marks += a.Length;
    return ToInt32(int64_t{position} - marks);
}

std::vector<int32_t> ReplayAnchorChanges(std::vector<TCommentAnchor> &anchors,
                                         const std::vector<TAnchorChange> &changes) {
    std::vector<int32_t> leftOut;
    // Finds the first anchor with the number, so a duplicate of that number further on is
    // untouched.
    const auto numbered = [&](int32_t number) {
        return std::find_if(anchors.begin(), anchors.end(),
                            [&](const TCommentAnchor &a) { return a.Number == number; });
    };
    for (const TAnchorChange &c : changes) {
        if (c.Kind == TAnchorChange::TKind::Removed) {
            const auto it = numbered(c.Number);
            // Removing a number that is no longer there, for example because another reader
            // deleted it too, is skipped.
            if (it == anchors.end())
                continue;
            const int64_t length = CountedLength(it->Length);
            const auto at = static_cast<size_t>(it - anchors.begin());
            anchors.erase(it);
            MoveBehind(anchors, at, -length);
            continue;
        }
        // An addition whose number already has an anchor is dropped without being reported as left
        // out.
        if (numbered(c.Number) != anchors.end())
            continue;
        int64_t marks = 0;
        size_t at = 0;
        bool taken = false;
        // Walks the anchors while their plain position is not past the new one, summing the marks
        // passed. Example: with anchors at 10 (length 5) and 30 (length 7), adding at plain 20
        // passes the first (plain 10, marks 5). The second has plain 25, which is above 20, so the
        // walk stops at 1 and the new anchor goes in at 20 + 5 = 25.
        for (; at < anchors.size(); ++at) {
            const int64_t plain = int64_t{anchors[at].Position} - marks;
            if (plain > c.PlainPosition)
                break;
            // Once any passed anchor with a nonzero counted length stands at exactly the same
            // plain position, taken stays set; an anchor whose counted length is 0 does not block
            // the place.
            taken = taken || (plain == c.PlainPosition && CountedLength(anchors[at].Length) > 0);
            marks += CountedLength(anchors[at].Length);
        }
        if (taken) {
            leftOut.push_back(c.Number);
            continue;
        }
        anchors.insert(anchors.begin() + static_cast<std::ptrdiff_t>(at),
                       {ToInt32(int64_t{c.PlainPosition} + marks), c.Number, c.Length});
        // Anchors after the inserted one move on by its counted length, the same amount a removal
        // moves them back.
        MoveBehind(anchors, at + 1, CountedLength(c.Length));
    }
    return leftOut;
}

std::filesystem::path DamagedCopyPath(const std::filesystem::path &anchorFile) {
    // += appends to the file name rather than adding a path element, so a.num becomes
    // a.num.damaged.
    std::filesystem::path kept = anchorFile;
    kept += ".damaged";
    return kept;
}

TAnchorFile TAnchorStore::Read() {
    // Changes noted against earlier bytes no longer apply to the bytes kept from this read.
    m_changes.clear();
    TAnchorFile read = ReadAnchorFile(m_file, &m_bytes);
    return read;
}

void TAnchorStore::KeepChanges(size_t count) {
    // A count at or above the current size keeps every change.
    if (count < m_changes.size())
        m_changes.resize(count);
}

TAnchorStore::TSaved TAnchorStore::Save(const std::vector<TCommentAnchor> &shown) {
    TSaved saved;
    // With no noted change nothing is read or written, and shown is returned as it is.
    if (m_changes.empty()) {
        saved.Anchors = shown;
        return saved;
    }
    std::optional<std::string> now;
    // When now equals m_bytes, no other reader wrote since the last read or save, and the shown
    // anchors are written. Otherwise the anchors on disk (none for a missing file) get the noted
    // changes replayed on them.
    UpdateFile(m_file, kMaxAnchorFileSize, [&](const TFileBytes &read) -> std::optional<std::string> {
        now = Current(read);
        if (now == m_bytes) {
            saved.Anchors = shown;
        } else {
            saved.Anchors = DecodeAnchors(now.value_or(std::string()));
            saved.LeftOut = ReplayAnchorChanges(saved.Anchors, m_changes);
            saved.Merged = true;
        }
        std::string bytes = EncodeAnchors(saved.Anchors);
        if (now == bytes)
            return std::nullopt; // the other reader did the same already
        KeepDamaged(m_file, now);
        // now becomes the bytes being written, so m_bytes matches the disk afterwards; when
        // nothing is written, it matches already.
        now = bytes;
        return bytes;
    });
    // These are reached only when UpdateFile returns. When it throws, m_bytes and the noted
    // changes stay as they were, so a later save tries again.
    m_bytes = std::move(now);
    m_changes.clear();
    return saved;
}

namespace {

// Saves what change did to source and marks, or takes it back.
TMarkSaved SaveChange(TAnchorStore &store, std::string &source, TCommentMarks &marks, std::string_view plain,
                      std::string_view pictureName, const std::function<std::optional<int32_t>()> &change) {
    TMarkSaved result;
    // Copies are taken before change runs, so that a failed save can put the text and marks back
    // exactly.
    std::string sourceBefore = source;
    TCommentMarks marksBefore = marks;
    // Records the change count before change runs, so KeepChanges(noted) drops only what change
    // noted.
    const size_t noted = store.ChangeCount();
    const std::optional<int32_t> number = change();
    // When change returns nullopt nothing is saved and Done stays false.
    if (!number)
        return result;
    try {
        const TAnchorStore::TSaved saved = store.Save(marks.ForSaving());
        // After a merge, source is rebuilt from plain and the merged anchors, because the edited
        // source no longer matches the file.
        if (saved.Merged) {
            source = plain;
            marks = ApplyAnchors(source, saved.Anchors, pictureName).Marks;
        }
        result.Merged = saved.Merged;
        // LeftOut tells whether this very number lost its place to another reader's mark.
        result.LeftOut =
            number && std::find(saved.LeftOut.begin(), saved.LeftOut.end(), *number) != saved.LeftOut.end();
    } catch (...) {
        source = std::move(sourceBefore);
        marks = std::move(marksBefore);
        store.KeepChanges(noted);
        throw;
    }
    result.Done = true;
    result.Number = *number;
    return result;
}

} // namespace

TMarkSaved AddCommentMark(TAnchorStore &store, std::string &source, TCommentMarks &marks, std::string_view plain,
                          int32_t selStart, int32_t number, std::string_view pictureName) {
    return SaveChange(store, source, marks, plain, pictureName, [&]() -> std::optional<int32_t> {
        const auto shown = [&](const TCommentAnchor &a) { return a.Number == number; };
        // Refused for a negative number, for a number whose mark is already shown, and where
        // CanPlaceComment says no.
        if (number < 0 || std::any_of(marks.Anchors.begin(), marks.Anchors.end(), shown) ||
            !CanPlaceComment(source, selStart))
            return std::nullopt;
        // Taken before the mark is inserted, while marks.Anchors does not yet hold it.
        const int32_t plainAt = PlainPosition(marks.Anchors, selStart);
        const auto unplaced = std::find_if(marks.Unplaced.begin(), marks.Unplaced.end(), shown);
        const bool wasUnplaced = unplaced != marks.Unplaced.end();
        if (wasUnplaced)
            marks.Unplaced.erase(unplaced);
        if (!InsertCommentMark(source, marks, selStart, number, pictureName))
            return std::nullopt;
        // The old unplaced anchor is noted as removed before the addition. Without this, the
        // replay would skip the addition because the number already has an anchor.
        if (wasUnplaced)
            store.Note({TAnchorChange::TKind::Removed, number, 0, 0});
        // The length noted is that of the mark text built from number and pictureName.
        store.Note({TAnchorChange::TKind::Added, number, plainAt,
                    static_cast<int32_t>(CommentMark(number, pictureName).size())});
        return number;
    });
}

TMarkSaved RemoveCommentMark(TAnchorStore &store, std::string &source, TCommentMarks &marks, std::string_view plain,
                             int32_t tagStart, std::string_view pictureName) {
    return SaveChange(store, source, marks, plain, pictureName, [&]() -> std::optional<int32_t> {
        // nullopt means nothing was deleted, and then nothing is noted.
        const std::optional<int32_t> number = DeleteCommentMark(source, marks, tagStart);
        if (number)
            store.Note({TAnchorChange::TKind::Removed, *number, 0, 0});
        return number;
    });
}

TLoadedAnnotations LoadAnnotations(std::string &source, TAnchorStore &store, std::string_view pictureName) {
    TLoadedAnnotations result;
    const TAnchorFile file = store.Read();
    result.Problem = file.Problem;
    // An unreadable file gives no anchors and sets MaySave to false, and source is left as it was.
    if (file.State == TAnnotationFileState::Unreadable) {
        result.MaySave = false;
        return result;
    }
    result.Applied = ApplyAnchors(source, file.Anchors, pictureName);
    return result;
}

bool DeleteUnplacedComment(const std::filesystem::path &anchorFile, const std::filesystem::path &commentFile,
                           int32_t number) {
    // The text goes first: when the anchor then stays, the comment still shows, without text.
    bool deleted = DeleteComment(commentFile, number);
    UpdateFile(anchorFile, kMaxAnchorFileSize, [&](const TFileBytes &read) -> std::optional<std::string> {
        const std::optional<std::string> now = Current(read);
        // A missing file decodes as no anchors, and replaying the single removal takes out the
        // first anchor with the number and moves the ones behind it back.
        std::vector<TCommentAnchor> anchors = DecodeAnchors(now.value_or(std::string()));
        const size_t before = anchors.size();
        ReplayAnchorChanges(anchors, {{TAnchorChange::TKind::Removed, number, 0, 0}});
        // When there is no anchor of that number, nothing is written and the result rests on the
        // comment file alone.
        if (anchors.size() == before)
            return std::nullopt;
        KeepDamaged(anchorFile, now);
        // deleted is set before UpdateFile writes; if the write throws, the exception leaves this
        // function anyway.
        deleted = true;
        return EncodeAnchors(anchors);
    });
    return deleted;
}

} // namespace core
