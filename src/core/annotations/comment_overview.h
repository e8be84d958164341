#pragma once
// Every comment of a collection in one list, for the comments window: which text it belongs to
// (path and title from the contents lists), its first line, and the sentence around its mark.
#include "core/annotations/comment_listing.h"
#include "core/layout/rdata.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class TContentSource;

struct TContentsText {
    std::string Path;    // as the contents list first names it, without the "=" scroll part
    std::string Caption; // the caption that names the text itself (see ContentsTexts)
};

// The texts of all sections' contents lists, in section and list order, each text once (paths
// compared as annotation names compare them). A list that cannot be read is passed over. A text
// is often named by several entries: a group above it ("История" with the path of its first
// text) and chapters below it ("=900"). Its caption is that of the deepest entry without a scroll
// part, else of the least deep one; the first such entry wins a tie.
std::vector<TContentsText> ContentsTexts(const TContentSource &files, const TDynamicDataArray &layout);
std::vector<std::string> PathsOf(const std::vector<TContentsText> &texts);

struct TCommentRow {
    std::string Base;     // the annotation files' base name
    std::string TextPath; // the text that owns the files; empty when no text of the contents has them
    std::string Title;    // its caption; the base name when the text is unknown
    int32_t Number = 0;
    int32_t Position = 0;           // as stored in the anchor file
    std::vector<std::string> Lines; // the comment's text
    std::string FirstLine;          // FirstCommentLine, cut to kListedLineChars
    std::string Sentence;           // SentenceAround the mark in the text with its marks in place
    // False when the comment's mark is lost: no anchor names it, or its text does not take the
    // anchor (ApplyAnchors left it unplaced). A comment of an unknown text counts as placed when it
    // has an anchor.
    bool Placed = true;
};

// A list shows no more of a comment's first line (characters).
inline constexpr size_t kListedLineChars = 200;

struct TCommentOverview {
    std::vector<TCommentRow> Rows;
    std::vector<std::string> Warnings; // Russian, Windows-1251
};

// Every comment of the work folder (ListComments order) with its text; texts are read through
// files, their marks put in as the reader puts them in, pictureName being the comment picture's
// file name. Each text is read and laid out once, however many comments it has.
TCommentOverview CommentOverview(const TContentSource &files, const std::filesystem::path &workFolder,
                                 const std::vector<TContentsText> &texts, std::string_view pictureName);

// Whether a row holds the filter (Windows-1251) in its title, its comment or its sentence, letter
// case of Latin and Cyrillic ignored. An empty filter or one of blanks holds for every row.
bool CommentRowMatches(const TCommentRow &row, std::string_view filter);

} // namespace core
