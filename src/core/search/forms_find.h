#pragma once
// Find by word forms in a displayed text (core/viewer/find_rule.h). A word of the text is a hit
// when it is a form of the query word (word_forms.h). A query of several words is a phrase: its
// words stand in the text one after another, each in any of its forms, with the same signs between
// them, where any run of blanks (line breaks inside a paragraph included) counts as one blank; a
// phrase never runs across paragraphs or pictures. Query words shorter than MinWordLength match only
// themselves, case and «ё» aside. A word is a run of characters that the index does not split at
// (word_split.h), so every hit is a whole word; the pictures of comment marks that TFindText
// passes over do not part a word.
#include "core/search/word_forms.h"
#include "core/viewer/find_rule.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

class TFormsQuery {
public:
    // query: Windows-1251.
    explicit TFormsQuery(std::string_view query);

    bool Empty() const { return m_words.empty(); }
    // The first hit that starts at or after display position `from`; a word that `from` lies
    // inside is passed over.
    TFindHit Find(const TFindText &text, size_t from);
    // Every hit, one after the other.
    int Count(const TFindText &text);

private:
    struct TPart {
        std::string Folded;
        TFormKeys Keys; // none: the word matches only itself
        unsigned char First = 0;
    };
    bool WordMatches(const TPart &part, std::u16string_view word);

    std::vector<TPart> m_words;
    std::vector<std::u16string> m_gaps; // m_gaps[k] stands between word k and word k + 1
    TWordForms m_forms;
    std::string m_bytes;
};

// The Windows-1251 byte of a displayed character that belongs to a word, 0 for any other.
unsigned char FormsWordByte(char16_t c);

} // namespace core
