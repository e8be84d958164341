/*
 * Reads one text through the content source, renders it as the viewer displays it, counts the hits
 * of each query word in that text, and cuts the sentence around the earliest hit into Windows-1251
 * with its blanks collapsed.
 */
#include "core/search/text_hint.h"

#include "core/archive/fileinput.h"
#include "core/search/forms_find.h"
#include "core/text/codepage.h"
#include "core/viewer/displayed_text.h"
#include "core/viewer/find_rule.h"
#include "core/viewer/viewer_paths.h"

#include <algorithm>
#include <cstdint>

namespace core {
namespace {

bool EndsSentence(char16_t c) {
    return c == '.' || c == '!' || c == '?' || c == 0x2026;
}

bool IsBreak(char16_t c) {
    return c == 0x2029 || c == 0x2028 || c == 0xFFFC;
}

} // namespace

TTextHint TextHint(const TContentSource &files, const std::string &path, const std::vector<std::string> &words,
                   bool matchCase, bool wholeWord, bool forms) {
    TTextHint hint;
    std::string html;
    try {
        // An open or load error leaves Read false and the hint empty; other exceptions pass to the
        // caller.
        html = files.Read(path).Take();
    } catch (const EFOpenError &) {
        return hint;
    } catch (const ELoadError &) {
        return hint;
    }
    hint.Read = true;
    // A linked style sheet is read relative to the text's own path; one that cannot be read gives
    // nullopt.
    const TStyleSheetReader sheets = [&](const std::string &href) -> std::optional<std::string> {
        try {
            return files.Read(ResolveLink(path, href)).Take();
        } catch (const EFOpenError &) {
        } catch (const ELoadError &) {
        }
        return std::nullopt;
    };
    const std::u16string text = DisplayedPage(html, sheets).Text;

    // The earliest hit of any word, not just of the first word, picks the sentence.
    int64_t first = -1;
    const TFindText findText = forms ? TFindText(text, {}) : TFindText();
    for (const std::string &word : words) {
        if (word.empty())
            continue;
        if (forms) {
            TFormsQuery query(word);
            for (TFindHit hit = query.Find(findText, 0); hit.Start >= 0;
                 hit = query.Find(findText, static_cast<size_t>(hit.Start + hit.Length))) {
                ++hint.Occurrences;
                if (first < 0 || hit.Start < first)
                    first = hit.Start;
            }
            continue;
        }
        // The next search starts word.size() past the last hit, so overlapping hits are not
        // counted.
        for (int64_t at = FindInDisplayedText(text, word, 0, wholeWord, matchCase); at >= 0;
             at = FindInDisplayedText(text, word, static_cast<size_t>(at) + word.size(), wholeWord, matchCase)) {
            ++hint.Occurrences;
            if (first < 0 || at < first)
                first = at;
        }
    }
    if (first < 0)
        return hint;

    // The sentence: from behind the end of the one before to its own end, within its block.
    size_t begin = static_cast<size_t>(first);
    // Example: in "Hi. Go now! End" with the hit at 7, begin stops at 3 after the '.', end stops
    // at the '!' and steps past it to 11, and the sentence becomes "Go now!".
    while (begin > 0 && !EndsSentence(text[begin - 1]) && !IsBreak(text[begin - 1]))
        --begin;
    size_t end = static_cast<size_t>(first);
    while (end < text.size() && !IsBreak(text[end]) && !EndsSentence(text[end]))
        ++end;
    if (end < text.size() && EndsSentence(text[end]))
        ++end;
    // blank starts true, so blanks before the sentence's first character are dropped.
    bool blank = true;
    for (size_t i = begin; i < end && hint.Sentence.size() < kHintSentenceMax; ++i) {
        const char16_t c = text[i];
        if (c == ' ' || c == '\t' || c == 0xA0 || c == '\n' || c == '\r') {
            if (!blank)
                hint.Sentence += ' ';
            blank = true;
            continue;
        }
        const auto b = UnicodeToCp1251(c);
        // A character with no Windows-1251 byte shows as '?'.
        hint.Sentence += b ? static_cast<char>(*b) : '?';
        blank = false;
    }
    // A run of blanks at the end leaves one space, and the cap can stop right after one; both are
    // removed here.
    while (!hint.Sentence.empty() && hint.Sentence.back() == ' ')
        hint.Sentence.pop_back();
    return hint;
}

} // namespace core
