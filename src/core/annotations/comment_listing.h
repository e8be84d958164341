#pragma once
// All comments of a work folder, for the comments window and `quill comments`.
#include "core/viewer/html_source.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TListedComment {
    std::filesystem::path AnchorFile;
    std::string Base; // the anchor file's name without ".num", Windows-1251
    int32_t Number = 0;
    int32_t Position = 0;
    std::vector<std::string> Lines; // Windows-1251; empty when the comment file has no block
    bool HasBlock = false;
    // False for a comment of the comment file that no anchor names (its mark is lost; Position is
    // then 0).
    bool HasAnchor = true;
};

struct TCommentListing {
    std::vector<TListedComment> Comments;
    std::vector<std::string> Warnings; // Russian, Windows-1251: damaged or unreadable files
};

// For each base name of the folder's anchor files ("*.num") and comment files ("*.cmnt"), in the
// order of the anchor files' names: each anchor in file order, with its text from the comment file
// of the same base name; then each comment of the comment file that no anchor names, in file order
// (but for the empty block 0 that every new comment file holds). A damaged file gives what it
// validly holds and a warning; a missing folder holds no comments. Time and memory grow with the
// size of the files, never with its square.
TCommentListing ListComments(const std::filesystem::path &workFolder);

// The lines as one line: joined by the two characters "\n"; a backslash is written "\\" and a TAB
// "\t", so the result holds neither line breaks nor TABs and splits back unambiguously.
std::string CommentLineForListing(const std::vector<std::string> &lines);

// The first line with something other than blanks in it, trimmed; empty when there is none.
std::string FirstCommentLine(const std::vector<std::string> &lines);

// A line cut to maxChars characters, with "…" at the end when it was longer.
std::string ShortenedLine(std::string_view line, size_t maxChars);

// The displayed text of the sentence of an HTML source around a byte position (a mark's
// Position): from the end of the previous sentence or block to the end of this one, white space
// made single spaces, pictures left out, at most about maxChars characters on each side (cut at a
// word, with "…"). Windows-1251; characters it lacks become '?'.
std::string SentenceAround(std::string_view html, int32_t position, size_t maxChars = 160);
// The same with the displayed text of html taken before (ExtractTextRuns), for many positions.
std::string SentenceAround(std::string_view html, const std::vector<TSourceChar> &runs, int32_t position,
                           size_t maxChars = 160);

} // namespace core
