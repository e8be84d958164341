#pragma once
// Word forms: whether two words are forms of one word («реформа», «реформы», «реформами»), told by
// Snowball's stemmers: the Russian one for words of Cyrillic letters, the English one for words of
// Latin letters. Words are Windows-1251; letter case does not count and «ё» is «е».
//
// Each word has a few keys, and two words are forms of one another when they share one. A key is
// 'W' + the folded word itself where no stem can be trusted: words mixing scripts or holding digits
// or signs, and words whose stem would be shorter than kMinStemLetters (a stem that short stands
// for too many words: «имя» and «ими» both stem to «им»). So a word always matches itself, and a
// stem never equals a whole word's key. Otherwise a key is 'S' + the stem, and for Russian words
// the kind of ending the stemmer took off: a noun or adjective ending, a verb ending, a participle's
// (and whether the verb is reflexive), so that «ввод» is no form of «вводить» nor «вводиться», and
// «сделанный» none of «сделать». A few further keys mend what the stemmer keeps apart: vowels that
// come and go («список», «списка»), «-овать» against «-ует», the short forms of adjectives and
// participles, the gerunds in «-я», and nouns whose last letters look like a verb's ending
// («канал», «режим»). What the stemmer joins that the language keeps apart stays joined.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

inline constexpr size_t kMinStemLetters = 3;

// Lower case (Latin and Cyrillic), «ё» as «е»; other bytes as they are.
unsigned char FoldFormsByte(unsigned char c);
std::string FoldForms(std::string_view word);

// The keys of a word, the first one its own stem's. Keys of one word differ from one another.
using TFormKeys = std::vector<std::string>;

// Holds the stemmers, which are not safe to share: one object per thread.
class TWordForms {
public:
    TWordForms();
    ~TWordForms();
    TWordForms(const TWordForms &) = delete;
    TWordForms &operator=(const TWordForms &) = delete;

    TFormKeys Keys(std::string_view word);
    // The keys into out, whose strings keep their memory from call to call.
    void KeysInto(std::string_view word, TFormKeys &out);
    // The keys through a memo of the words asked before (words of a text repeat).
    const TFormKeys &CachedKeys(std::string_view word);
    // Whether the two words are forms of one word.
    bool SameWord(std::string_view a, std::string_view b);

private:
    struct TStemmers;
    // The Russian stem of a folded word of small Cyrillic letters, into out.
    void RussianStem(std::string_view folded, std::string &out);
    void RussianKeys(std::string folded, TFormKeys &out);

    std::unique_ptr<TStemmers> m_stemmers;
    std::string m_folded;
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, TFormKeys, THash, std::equal_to<>> m_memo;
};

// One query word compared with many candidates by forms.
class TFormsMatcher {
public:
    TFormsMatcher(std::string_view queryWord, TWordForms &forms);
    bool Matches(std::string_view candidate);
    const TFormKeys &Keys() const { return m_keys; }

private:
    TWordForms &m_forms;
    TFormKeys m_keys;
    unsigned char m_first = 0; // every key starts with the word's first letter
};

} // namespace core
