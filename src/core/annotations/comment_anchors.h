#pragma once
// Comment marks in a text's HTML source and the anchors that record where they stand.
//
// Anchors are kept in ascending Position; a Position counts the marks of all earlier anchors as
// in place, so inserting a mark moves the anchors behind it by the mark's length and deleting one
// moves them back. Sources are Windows-1251, positions byte positions.
#include "core/annotations/anchor_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The anchors of one shown document.
struct TCommentMarks {
    // Anchors whose marks are in the source, ascending.
    std::vector<TCommentAnchor> Anchors;
    // Anchors of the file that were not put in (see ApplyAnchors). They are kept so that no
    // comment is lost, moved along with the text like the others, and saved behind Anchors.
    std::vector<TCommentAnchor> Unplaced;

    // What the anchor file gets: Anchors, then Unplaced.
    std::vector<TCommentAnchor> ForSaving() const;
};

enum class TAnchorSkip {
    OutOfRange,   // before the start or beyond the end of the source
    OutOfOrder,   // before the mark of an earlier anchor
    InsideMarkup, // inside a tag, a comment, an entity, or a script, style or title element
    BadNumber,    // a negative number: its mark could be neither told apart nor deleted
};

struct TSkippedAnchor {
    size_t Index = 0; // in the file
    TCommentAnchor Anchor;
    TAnchorSkip Reason = TAnchorSkip::OutOfRange;
};

struct TAppliedAnchors {
    TCommentMarks Marks;
    std::vector<TSkippedAnchor> Skipped;
    // Index of the anchor at which a picture was found; it and all after it were not put in.
    std::optional<size_t> StoppedAt;
    bool Changed = false; // some mark was put in
};

// Puts the marks of the stored anchors (in file order) into source: each anchor's mark goes in
// at its Position and its Length becomes the mark's length. At an anchor where PictureAt finds a
// picture the work stops; that anchor and the rest stay as read (Unplaced). An anchor beyond the
// source, before an earlier mark, inside markup, or with a negative number is skipped and the others are applied; a
// skipped anchor's mark is missing, so the positions of the anchors behind it shrink by its stored
// Length (0..kMaxMarkLength, else 0), and it is kept in Unplaced with Length 0.
inline constexpr int32_t kMaxMarkLength = 1024;
TAppliedAnchors ApplyAnchors(std::string &source, const std::vector<TCommentAnchor> &stored,
                             std::string_view pictureName);

// LoadAnnotations for a document that takes annotations: reads the anchor file and applies it.
struct TLoadedAnnotations {
    TAppliedAnchors Applied;
    // False when the anchor file exists but could not be read: the document must then never
    // write its anchors (the file may hold comments we could not see).
    bool MaySave = true;
    std::string Problem; // Russian, Windows-1251: a damaged or unreadable anchor file
};
TLoadedAnnotations LoadAnnotations(std::string &source, const std::filesystem::path &anchorFile,
                                   std::string_view pictureName);

// A new comment may be put at selStart: inside the source, outside markup, and no picture there
// (PictureAt). Check this before a number is issued.
bool CanPlaceComment(std::string_view source, int32_t selStart);

// Inserts the mark for number at selStart and its anchor into marks.Anchors: appended, then moved
// forward past every anchor with a greater Position, each of which grows by the mark's length.
// Unplaced anchors at or behind selStart grow too. False (nothing changed) when !CanPlaceComment
// or the number is negative.
bool InsertCommentMark(std::string &source, TCommentMarks &marks, int32_t selStart, int32_t number,
                       std::string_view pictureName);

// The comment number of the mark whose '<' is at tagStart, or nullopt when no comment mark starts
// there.
std::optional<int32_t> CommentMarkAt(std::string_view source, int32_t tagStart);

// Cuts the comment mark at tagStart out of source, removes its anchor (the one with its number at
// tagStart, else the first with its number) and moves every anchor behind it back by the cut
// length. Returns the comment's number; nullopt and nothing changed when no comment mark starts
// at tagStart. Delete the comment's block from the comment file first: when that fails, keep the
// mark.
std::optional<int32_t> DeleteCommentMark(std::string &source, TCommentMarks &marks, int32_t tagStart);

} // namespace core
