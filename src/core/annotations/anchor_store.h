#pragma once
// The anchor file of a shown text, kept in step with the disk while other readers share the work
// folder (two sessions, a network home used from two machines).
//
// The store keeps the bytes it read, or last wrote. Nothing is written because a file was read:
// only a change of the reader's (a comment added, placed again or deleted) is saved. A save writes
// the shown anchors when the file still holds those bytes. When another reader changed the file
// meanwhile, its anchors are taken as they are now and the changes made here since the last save
// are done again on them, so that neither reader's comment loses its mark; the caller then shows
// the anchors the save reports.
//
// Before the first write over a damaged file (one whose size is not a multiple of 12) its bytes are
// kept beside it as "<name>.damaged"; an existing "<name>.damaged" is never written over, so it
// holds the first damage found.
#include "core/annotations/anchor_file.h"
#include "core/annotations/comment_anchors.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// One change of the shown marks, in positions of the text without any comment mark, so that it
// can be done again on anchors that another reader wrote.
struct TAnchorChange {
    enum class TKind { Added, Removed };
    TKind Kind = TKind::Added;
    int32_t Number = 0;
    int32_t PlainPosition = 0; // Added: where the mark goes in the text without marks
    int32_t Length = 0;        // Added: the mark's length

    bool operator==(const TAnchorChange &) const = default;
};

// The position in the text without marks of a position in the source with the marks of placed
// (ascending) in it.
int32_t PlainPosition(const std::vector<TCommentAnchor> &placed, int32_t position);

// Does the changes again on anchors in file order. A removal takes out the first anchor with its
// number and moves those behind it back by its length. An addition goes in before the first anchor
// whose position in the text without marks lies behind its own, and moves those behind it on; it
// is left out when an anchor with its number is there already, and when a mark stands at its very
// place (two marks in one place cannot both be shown: the second would stand right behind a
// picture). Returns the numbers left out for the second reason: their comments have no mark now.
std::vector<int32_t> ReplayAnchorChanges(std::vector<TCommentAnchor> &anchors,
                                         const std::vector<TAnchorChange> &changes);

std::filesystem::path DamagedCopyPath(const std::filesystem::path &anchorFile); // "<name>.damaged"

class TAnchorStore {
public:
    TAnchorStore() = default;
    explicit TAnchorStore(std::filesystem::path file) : m_file(std::move(file)) {}

    const std::filesystem::path &File() const { return m_file; }

    // Reads the file and keeps its bytes; the changes noted before are forgotten.
    TAnchorFile Read();

    void Note(const TAnchorChange &change) { m_changes.push_back(change); }
    size_t ChangeCount() const { return m_changes.size(); }
    // Forgets the changes noted after the first count (an operation taken back before its save).
    void KeepChanges(size_t count);

    struct TSaved {
        // The file had been changed by another reader: Anchors are its anchors with the changes
        // done again, and what the caller must show now.
        bool Merged = false;
        std::vector<TCommentAnchor> Anchors;
        std::vector<int32_t> LeftOut; // added here, but another reader's mark took their place
    };
    // Writes the noted changes (see above); shown are the anchors as the caller has them, in the
    // order they are saved. Nothing is written when no change was noted. Throws EAnnotationFile
    // (the file cannot be read or written); the changes then stay noted.
    TSaved Save(const std::vector<TCommentAnchor> &shown);

private:
    std::filesystem::path m_file;
    std::optional<std::string> m_bytes; // as read or last written; nullopt: there was no file
    std::vector<TAnchorChange> m_changes;
};

// A change of the marks of a shown text, saved at once as the text window saves it. source and
// marks are the shown text's, plain is its source without any comment mark. When another reader
// had changed the anchor file, source and marks are made anew from plain and the anchors now on
// the disk (Merged). When the anchor file cannot be read or written, source, marks and the store
// are as before and EAnnotationFile is thrown.
struct TMarkSaved {
    bool Done = false; // false: nothing was changed
    bool Merged = false;
    int32_t Number = -1;
    bool LeftOut = false; // Merged, and another reader's mark took this one's place: it has none
};
// Puts the mark of comment number at selStart (InsertCommentMark); an anchor of that number
// that was not placed gives way to it. Nothing happens when a mark of number is shown already.
TMarkSaved AddCommentMark(TAnchorStore &store, std::string &source, TCommentMarks &marks, std::string_view plain,
                          int32_t selStart, int32_t number, std::string_view pictureName);
// Cuts the comment mark at tagStart out (DeleteCommentMark).
TMarkSaved RemoveCommentMark(TAnchorStore &store, std::string &source, TCommentMarks &marks, std::string_view plain,
                             int32_t tagStart, std::string_view pictureName);

// LoadAnnotations through a store, which keeps what it read.
TLoadedAnnotations LoadAnnotations(std::string &source, TAnchorStore &store, std::string_view pictureName);

// Deletes a comment whose mark is not in its text: its block in the comment file, and its anchor
// when the anchor file holds one (those behind it move back by its length). True when something
// was deleted. Throws EAnnotationFile.
bool DeleteUnplacedComment(const std::filesystem::path &anchorFile, const std::filesystem::path &commentFile,
                           int32_t number);

} // namespace core
