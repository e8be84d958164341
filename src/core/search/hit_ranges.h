#pragma once
// Where the hits of a search lie in a page's HTML source, for the search marks: each hit of each
// word found in the displayed text as the viewer's find finds it (find_rule.h; a comment mark
// inside a word does not part it and belongs to the hit), taken back to the source by the source
// map (source_map.h).
#include "core/annotations/search_marks.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct THitRanges {
    // In the order found: word by word, each from the top. Not normalized (NormalizeRanges).
    std::vector<TSourceRange> Ranges;
    // The search was told to stop; Ranges holds what was found until then.
    bool Stopped = false;
};

// Asked at every hit with the number of words begun and of all words; false stops the search.
using THitProgress = std::function<bool(size_t done, size_t total)>;

// source: the page's bytes (Windows-1251, or UTF-8 as DetectHtmlCharset tells); displayed: its
// document text (displayed_text.h) with blocks as the only lines. words: Windows-1251; an empty
// one and a repeat (without matchCase: a repeat in other letter case) find nothing more. A hit
// covers its first character's source up to its last character's (a whole entity is not taken
// in; a UTF-8 character is). A hit whose ends have no source is left out. With forms, each word
// finds its forms (core/search/forms_find.h; a word may be a phrase); case and whole word then do
// not count.
THitRanges FindHitRanges(std::string_view source, std::u16string_view displayed, const std::vector<std::string> &words,
                         bool matchCase, bool wholeWord, const THitProgress &progress = {}, bool forms = false);

} // namespace core
