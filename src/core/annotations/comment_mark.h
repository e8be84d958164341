#pragma once
// The comment mark: the picture that stands in a text's HTML source for comment number N,
//   <img alt="Комментарий$N$" src="F"/ >
// with F the file name of the comment picture. Its alternative text "Комментарий$N$" is how a
// mark is recognised. Strings are Windows-1251; positions are byte positions in the source.
#include "core/viewer/source_map.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// "Комментарий$"
inline constexpr std::string_view kCommentAltPrefix = "\xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9$";

// The file name of the comment picture's path (after its last '\' or '/'). A '"', '<' or '>' in
// it would end the mark early and becomes '_'.
std::string CommentPictureName(std::string_view commentPicturePath);

std::string CommentMark(int32_t number, std::string_view pictureName);

// The number in the first "Комментарий$N$" of text; -1 when there is none or N is not a
// non-negative decimal number.
int32_t CommentNumberOf(std::string_view text);

inline constexpr int32_t kNoPicture = -1;

// Whether a picture is at selStart: when the four bytes from selStart are "<img" (any case), the
// result is selStart. Otherwise, when the byte before selStart is '>', the '<' that opens that tag
// is looked up backwards; when the three bytes after it are "img" (any case) the result is the
// position of that '<' (startWanted) or 1. Else kNoPicture, also for positions outside the source.
// (A picture at position 0 is found too: "none" is kNoPicture, not 0.)
int32_t PictureAt(std::string_view source, int32_t selStart, bool startWanted);

// The tag that begins at source[lt] == '<', through its '>' (a quoted '>' does not end it); empty
// when no markup opens at lt or it never ends.
std::string_view TagAt(std::string_view source, int32_t lt);

// The positions in a page's displayed text of the pictures that are comment marks, ascending: each
// U+FFFC whose source (by map) is the '<' of a comment mark. The find passes over them, so a mark
// put into a word does not part it.
std::vector<size_t> CommentMarkPictures(std::string_view source, std::u16string_view displayed, const TSourceMap &map);
// The same with a map of its own, made only when the source holds a comment mark at all.
std::vector<size_t> CommentMarkPictures(std::string_view source, std::u16string_view displayed);
// Whether the source holds the alternative text of a comment mark anywhere (a cheap first test).
bool MayHoldCommentMarks(std::string_view source);

} // namespace core
