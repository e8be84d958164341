#pragma once
// The comment mark: the picture that stands in a text's HTML source for comment number N,
//   <img alt="Комментарий$N$" src="F"/ >
// with F the file name of the comment picture. Its alternative text "Комментарий$N$" is how a
// mark is recognised. Strings are Windows-1251; positions are byte positions in the source.
#include <cstdint>
#include <string>
#include <string_view>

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

} // namespace core
