/*
 * Finds every hit of each word in a page's displayed text and turns each one into a byte range of
 * the page's source. A source map ties display positions to source positions. When the source may
 * hold comment marks, their picture positions go to TFindText so the find passes over them. Each
 * word is searched from the top, with either the forms query or the plain find rule. The progress
 * callback may stop the search at any hit.
 */
#include "core/search/hit_ranges.h"

#include "core/annotations/comment_mark.h"
#include "core/search/forms_find.h"
#include "core/text/codepage.h"
#include "core/viewer/find_rule.h"
#include "core/viewer/html_source.h"
#include "core/viewer/source_map.h"

#include <set>

namespace core {

THitRanges FindHitRanges(std::string_view source, std::u16string_view displayed, const std::vector<std::string> &words,
                         bool matchCase, bool wholeWord, const THitProgress &progress, bool forms) {
    THitRanges out;
    const TSourceMap map(source, displayed);
    std::vector<size_t> marks;
    if (MayHoldCommentMarks(source))
        marks = CommentMarkPictures(source, displayed, map);
    const TFindText find(displayed, marks);
    const bool utf8 = DetectHtmlCharset(source) == THtmlCharset::Utf8;
    std::set<std::string> seen;
    size_t done = 0;
    for (const std::string &word : words) {
        ++done;
        // Without matchCase, repeats are recognized by their upper-cased spelling, so "Abc" after
        // "abc" is skipped. `done` still counts skipped words.
        if (word.empty() || !seen.insert(matchCase ? word : Cp1251UpperCase(word)).second)
            continue;
        // The forms query is built from the word only when forms is on; otherwise it stays empty
        // and the plain find is used.
        TFormsQuery query(forms ? std::string_view(word) : std::string_view());
        for (size_t from = 0;;) {
            const TFindHit hit = forms ? query.Find(find, from) : find.Find(word, from, wholeWord, matchCase);
            if (hit.Start < 0)
                break;
            if (progress && !progress(done, words.size())) {
                out.Stopped = true;
                return out;
            }
            const int first = map.SourcePos(static_cast<int>(hit.Start));
            const int last = map.SourcePos(static_cast<int>(hit.Start + hit.Length - 1));
            // A hit whose first or last character has no source position, or whose ends come out
            // in reverse order, is left out.
            if (first >= 0 && last >= first) {
                size_t end = static_cast<size_t>(last) + 1;
                // A UTF-8 page: the last character's other bytes belong to the hit too.
                while (utf8 && end < source.size() && (static_cast<unsigned char>(source[end]) & 0xC0) == 0x80)
                    ++end;
                out.Ranges.push_back({first, static_cast<int32_t>(end - static_cast<size_t>(first))});
            }
            from = static_cast<size_t>(hit.Start + hit.Length);
        }
    }
    return out;
}

} // namespace core
