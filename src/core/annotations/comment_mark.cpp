/*
 * Builds and recognises the img tags that mark comments in an HTML source: the alt holds
 * kCommentAltPrefix, the comment number and a '$', and src names the comment picture.
 * CommentMarkPictures maps each displayed kObjectChar back to a source offset through a
 * TSourceMap, keeps those where an img tag starts, and reads the number from the tag.
 * MayHoldCommentMarks lets a source without the prefix skip building the map.
 */
#include "core/annotations/comment_mark.h"

#include "core/html/tokenizer.h"
#include "core/layout/layout_fields.h"
#include "core/text/ascii.h"
#include "core/viewer/html_source.h"

namespace core {
namespace {

bool IsImg(std::string_view s, size_t at) {
    // Case-insensitive, so "IMG" and "Img" match; only these three letters are checked, not what
    // follows them.
    return s.size() - at >= 3 && AsciiLower(s[at]) == 'i' && AsciiLower(s[at + 1]) == 'm' &&
           AsciiLower(s[at + 2]) == 'g';
}

} // namespace

std::string CommentPictureName(std::string_view commentPicturePath) {
    // Keeps the part after the last slash or backslash; the replaced characters could end the src
    // value or the tag.
    const size_t slash = commentPicturePath.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? commentPicturePath : commentPicturePath.substr(slash + 1));
    for (char &c : name)
        if (c == '"' || c == '<' || c == '>')
            c = '_';
    return name;
}

std::string CommentMark(int32_t number, std::string_view pictureName) {
    std::string mark = "<img alt=\"";
    mark += kCommentAltPrefix;
    // The number ends at '$', the form CommentNumberOf reads back.
    mark += std::to_string(number);
    mark += "$\" src=\"";
    mark += pictureName;
    mark += "\"/ >";
    return mark;
}

int32_t CommentNumberOf(std::string_view text) {
    // Only the first prefix counts: the prefix then "12$" gives 12, while a missing '$', a
    // non-number or a negative number gives -1.
    const size_t at = text.find(kCommentAltPrefix);
    if (at == std::string_view::npos)
        return -1;
    const size_t begin = at + kCommentAltPrefix.size();
    const size_t end = text.find('$', begin);
    if (end == std::string_view::npos)
        return -1;
    const auto number = ParseInt32(text.substr(begin, end - begin));
    return number && *number >= 0 ? *number : -1;
}

int32_t PictureAt(std::string_view source, int32_t selStart, bool startWanted) {
    if (selStart < 0 || static_cast<size_t>(selStart) > source.size())
        return kNoPicture;
    const auto at = static_cast<size_t>(selStart);
    // A selection starting on the '<' of an img tag gives that position itself.
    if (source.size() - at >= 4 && source[at] == '<' && IsImg(source, at + 1))
        return selStart;
    // Otherwise the position must sit just after a '>', and the nearest '<' before that '>' must
    // open an img tag.
    if (at == 0 || source[at - 1] != '>')
        return kNoPicture;
    const size_t lt = at >= 2 ? source.rfind('<', at - 2) : std::string_view::npos;
    if (lt == std::string_view::npos || !IsImg(source, lt + 1))
        return kNoPicture;
    return startWanted ? static_cast<int32_t>(lt) : 1;
}

std::string_view TagAt(std::string_view source, int32_t lt) {
    if (lt < 0)
        return {};
    const auto markup = HtmlMarkupAt(source, static_cast<size_t>(lt));
    // Only markup that HtmlMarkupAt reports as closed gives text, from its '<' up to its End.
    if (!markup || !markup->Closed)
        return {};
    return source.substr(static_cast<size_t>(lt), markup->End - static_cast<size_t>(lt));
}

bool MayHoldCommentMarks(std::string_view source) {
    return source.find(kCommentAltPrefix) != std::string_view::npos;
}

std::vector<size_t> CommentMarkPictures(std::string_view source, std::u16string_view displayed, const TSourceMap &map) {
    std::vector<size_t> out;
    if (!MayHoldCommentMarks(source))
        return out;
    for (size_t pos = 0; pos < displayed.size(); ++pos) {
        if (displayed[pos] != kObjectChar)
            continue;
        const int lt = map.SourcePos(static_cast<int>(pos));
        // PictureAt(..., true) == lt requires the img tag to start exactly at the mapped offset.
        if (lt >= 0 && PictureAt(source, lt, true) == lt && CommentNumberOf(TagAt(source, lt)) >= 0)
            out.push_back(pos);
    }
    return out;
}

std::vector<size_t> CommentMarkPictures(std::string_view source, std::u16string_view displayed) {
    if (!MayHoldCommentMarks(source))
        return {};
    return CommentMarkPictures(source, displayed, TSourceMap(source, displayed));
}

} // namespace core
