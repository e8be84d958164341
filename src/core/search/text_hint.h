#pragma once
// The hint of a text hit in the result list: how often the query's words occur in the text as the
// viewer shows it, and the first sentence that holds one. Reads the text through a content source
// and nothing else, so it may run on a worker thread while the window goes on.
#include "core/archive/content_source.h"

#include <string>
#include <vector>

namespace core {

struct TTextHint {
    bool Read = false;    // the text could be read
    int Occurrences = 0;  // hits of all the words, each found as the viewer's find finds it
    std::string Sentence; // Windows-1251, blanks collapsed, at most kHintSentenceMax characters
};

inline constexpr size_t kHintSentenceMax = 240;

// path: the text's program path. Each word counts its hits one after another, the next searched
// from the end of the last. With forms, the hits of every form of each word (forms_find.h; a word
// may be a phrase); case and whole word then do not count.
TTextHint TextHint(const TContentSource &files, const std::string &path, const std::vector<std::string> &words,
                   bool matchCase, bool wholeWord, bool forms = false);

} // namespace core
