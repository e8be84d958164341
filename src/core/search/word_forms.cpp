/*
 * Turns a Windows-1251 word into keys that its forms share, so two words count as the same word
 * when their key lists meet. A word is folded to small letters with ё as е. An all-Cyrillic word
 * goes through the Snowball Russian stemmer, whose stem is then repaired by rules over the ending
 * it took off; this gives keys of "S", the stem, "|" and a kind letter, with "R" added for a
 * reflexive form. An all-Latin word gives "S" and its English stem; anything else, or a stem too
 * short, gives "W" and the folded word. TFormsMatcher holds a query word's keys and checks
 * candidates against keys that TWordForms computes once per candidate word.
 */
#include "core/search/word_forms.h"

#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <libstemmer.h>
#include <vector>

namespace core {
namespace {

constexpr unsigned char kSmallYo = 0xB8; // ё
constexpr unsigned char kSmallE = 0xE5;  // е

// Built once: each byte maps to its small letter, and ё in either case maps to е, so words spelled
// with ё and with е give the same keys.
const std::array<unsigned char, 256> &FoldTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<size_t>(c)] = Cp1251Lower(static_cast<unsigned char>(c));
        t[kSmallYo] = kSmallE;
        t[Cp1251Upper(kSmallYo)] = kSmallE;
        return t;
    }();
    return table;
}

// The Russian stemmer reads KOI8-R, a single byte per letter like Windows-1251: the small letters
// а..я in KOI8-R, and back.
constexpr unsigned char kKoi8Small[32] = {0xC1, 0xC2, 0xD7, 0xC7, 0xC4, 0xC5, 0xD6, 0xDA, 0xC9, 0xCA, 0xCB,
                                          0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD2, 0xD3, 0xD4, 0xD5, 0xC6, 0xC8,
                                          0xC3, 0xDE, 0xDB, 0xDD, 0xDF, 0xD9, 0xD8, 0xDC, 0xC0, 0xD1};
constexpr unsigned char kFirstSmall = 0xE0; // а in Windows-1251; я is 0xFF

// The inverse of kKoi8Small: each KOI8-R small letter maps back to its Windows-1251 byte, and
// every other byte maps to itself.
const std::array<unsigned char, 256> &FromKoi8() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<size_t>(c)] = static_cast<unsigned char>(c);
        for (int k = 0; k < 32; ++k)
            t[kKoi8Small[k]] = static_cast<unsigned char>(kFirstSmall + k);
        return t;
    }();
    return table;
}

enum class TScript { Cyrillic, Latin, Other };

// Cyrillic only when every byte is at or above kFirstSmall, and Latin only when every byte is a to
// z; a mix, a digit, any other byte or an empty word is Other. RussianStem relies on this, since
// it indexes kKoi8Small by the byte minus kFirstSmall.
TScript ScriptOf(std::string_view folded) {
    bool cyrillic = true;
    bool latin = true;
    for (const char ch : folded) {
        const auto c = static_cast<unsigned char>(ch);
        cyrillic = cyrillic && c >= kFirstSmall;
        latin = latin && c >= 'a' && c <= 'z';
    }
    if (folded.empty())
        return TScript::Other;
    return cyrillic ? TScript::Cyrillic : latin ? TScript::Latin : TScript::Other;
}

// The endings the Russian stemmer takes off, by kind (Windows-1251, small letters).
struct TEndings {
    std::vector<std::string> Gerund, Verb, ShortParticiple, Adjective, ParticipleSuffix;
    std::string Vowels;
    std::string Sya, Sy, Ost, Eysh, Ova, Eva, Enn, Ek, Yk, En, Iv, Yv, L, M, N, A, Ya, AYa, YaYa, U, Yu, E, O, K, Ts;
};

// Built once from UTF-8 literals converted to Windows-1251, so the endings compare with folded
// words byte for byte.
const TEndings &Endings() {
    static const TEndings endings = [] {
        const auto w = [](const char *utf8) { return Utf8ToCp1251(utf8); };
        const auto list = [&](std::initializer_list<const char *> items) {
            std::vector<std::string> out;
            for (const char *item : items)
                out.push_back(w(item));
            return out;
        };
        TEndings e;
        e.Gerund = list({"ившись", "ывшись", "вшись", "ивши", "ывши", "вши", "ив", "ыв", "в"});
        e.Verb = list({"ейте", "уйте", "ила", "ыла", "ите", "или", "ыли", "ило", "ыло", "ует",
                       "уют",  "ить",  "ыть", "ишь", "уй",  "ил",  "ыл",  "ят",  "ит",  "ыт",
                       "ете",  "йте",  "ешь", "ла",  "ли",  "ло",  "ет",  "ют",  "ть",  "л"});
        e.ShortParticiple = list({"ена", "ено", "ены", "ен", "нно", "на", "но", "ны", "н"});
        e.Adjective = list({"ими", "ыми", "его", "ого", "ему", "ому", "ее", "ые", "ое", "ый", "ым", "им", "их",
                            "ых",  "ую",  "юю",  "ая",  "яя",  "ие",  "ей", "ий", "ой", "ем", "ом", "ою", "ею"});
        e.ParticipleSuffix = list({"ивш", "ывш", "ующ", "ем", "нн", "вш", "ющ", "щ"});
        e.Vowels = w("аеиоуыэюя");
        e.Sya = w("ся");
        e.Sy = w("сь");
        e.Ost = w("ост");
        e.Eysh = w("ейш");
        e.Ova = w("ова");
        e.Eva = w("ева");
        e.Enn = w("енн");
        e.Ek = w("ек");
        e.Yk = w("йк");
        e.En = w("ен");
        e.Iv = w("ив");
        e.Yv = w("ыв");
        e.L = w("л");
        e.M = w("м");
        e.N = w("н");
        e.A = w("а");
        e.Ya = w("я");
        e.AYa = w("ая");
        e.YaYa = w("яя");
        e.U = w("у");
        e.Yu = w("ю");
        e.E = w("е");
        e.O = w("о");
        e.K = w("к");
        e.Ts = w("ц");
        return e;
    }();
    return endings;
}

bool OneOf(std::string_view s, const std::vector<std::string> &list) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The kind of ending the stemmer took off: 'V' a verb's or gerund's, 'P' a participle's (full or
// short), 'N' a noun's or adjective's, or none.
char KindOf(std::string_view rest) {
    // Gerund and verb endings are checked first, so a rest found in either of those lists and also
    // in another counts as 'V'. A participle suffix must be followed by an adjective ending ("ующ"
    // then "ий" gives 'P'); anything else, the empty rest included, is 'N'.
    const TEndings &e = Endings();
    if (OneOf(rest, e.Gerund) || OneOf(rest, e.Verb))
        return 'V';
    if (OneOf(rest, e.ShortParticiple))
        return 'P';
    for (const std::string &suffix : e.ParticipleSuffix)
        if (rest.starts_with(suffix) && OneOf(rest.substr(suffix.size()), e.Adjective))
            return 'P';
    return 'N';
}

} // namespace

unsigned char FoldFormsByte(unsigned char c) {
    return FoldTable()[c];
}

// Folds byte by byte, so the length never changes.
std::string FoldForms(std::string_view word) {
    std::string out(word);
    const auto &fold = FoldTable();
    for (char &c : out)
        c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
    return out;
}

struct TWordForms::TStemmers {
    // sb_stemmer_new returns null when it cannot make a stemmer; KeysInto then falls back to the
    // whole-word key for that script.
    sb_stemmer *Russian = sb_stemmer_new("russian", "KOI8_R");
    sb_stemmer *English = sb_stemmer_new("english", "UTF_8");
    // Reused buffer for the KOI8-R copy of the word.
    std::string Koi8;
    ~TStemmers() {
        if (Russian)
            sb_stemmer_delete(Russian);
        if (English)
            sb_stemmer_delete(English);
    }
};

TWordForms::TWordForms() : m_stemmers(std::make_unique<TStemmers>()) {}
// Defined here, where TStemmers is complete, so the unique_ptr can delete it.
TWordForms::~TWordForms() = default;

TFormKeys TWordForms::Keys(std::string_view word) {
    TFormKeys keys;
    KeysInto(word, keys);
    return keys;
}

// Precondition: every byte of folded is a small Cyrillic letter, as ScriptOf found. out stays
// empty when the stemmer is missing or returns null.
void TWordForms::RussianStem(std::string_view folded, std::string &out) {
    out.clear();
    if (!m_stemmers->Russian)
        return;
    std::string &koi = m_stemmers->Koi8;
    koi.resize(folded.size());
    for (size_t i = 0; i < folded.size(); ++i)
        koi[i] = static_cast<char>(kKoi8Small[static_cast<unsigned char>(folded[i]) - kFirstSmall]);
    const sb_symbol *stem = sb_stemmer_stem(m_stemmers->Russian, reinterpret_cast<const sb_symbol *>(koi.data()),
                                            static_cast<int>(koi.size()));
    if (!stem)
        return;
    // The stem returned by sb_stemmer_stem is held by the stemmer, so it is copied back into out
    // before the next call.
    const int length = sb_stemmer_length(m_stemmers->Russian);
    const auto &back = FromKoi8();
    for (int i = 0; i < length; ++i)
        out += static_cast<char>(back[stem[i]]);
}

// f is the folded word; s starts as the stemmer's stem and is repaired, while each key is added to
// out only once.
void TWordForms::RussianKeys(std::string f, TFormKeys &out) {
    const TEndings &e = Endings();
    const auto whole = [&] { out.push_back("W" + f); };
    const auto isVowel = [&](char c) { return e.Vowels.find(c) != std::string::npos; };
    std::string s;
    RussianStem(f, s);
    // A stem under kMinStemLetters, or one that is not a prefix of the word, gives only the
    // whole-word key.
    if (s.size() < kMinStemLetters || !f.starts_with(s)) {
        whole();
        return;
    }
    // A noun in «-сь» («запись») is no reflexive verb: its stem is that of the word without «ь».
    if (f.ends_with(e.Sy) && f.size() >= s.size() + 2) {
        // rest is what lies between the stem and the closing «сь».
        const std::string_view rest = std::string_view(f).substr(s.size(), f.size() - s.size() - 2);
        // A noun ending other than «я», «а», «ая» or «яя» before «сь»: the word is stemmed again
        // without its last letter, and f becomes that shorter word.
        if (KindOf(rest) == 'N' && rest != e.Ya && rest != e.A && rest != e.AYa && rest != e.YaYa) {
            std::string shorter = f.substr(0, f.size() - 1);
            RussianStem(shorter, s);
            if (s.size() < kMinStemLetters || !shorter.starts_with(s)) {
                whole();
                return;
            }
            f = std::move(shorter);
        }
    }
    // base keeps the stemmer's stem for the extra keys at the end. s is then repaired, first by
    // putting back a second «н» when s ends in «н» and the word's next letter is «н» too.
    const std::string base = s;
    // What the stemmer takes off beyond the ending, put back: «нн» made «н» («ценный» is no «цена»),
    // «-ость» («прозрачность» is no «прозрачный»), the superlative's «-ейш».
    if (s.ends_with(e.N) && f.compare(s.size(), e.N.size(), e.N) == 0)
        s += e.N;
    // An «ост» or «ейш» that follows the stem in the word, after any restored «н», is appended to
    // the stem.
    for (const std::string *tail : {&e.Ost, &e.Eysh})
        if (f.compare(s.size(), tail->size(), *tail) == 0)
            s += *tail;
    std::string_view rest = std::string_view(f).substr(s.size());
    // A closing «ся» or «сь» marks the form reflexive and is left out of the ending that KindOf
    // judges.
    const bool reflexive = rest.ends_with(e.Sya) || rest.ends_with(e.Sy);
    if (reflexive)
        rest.remove_suffix(2);
    char kind = KindOf(rest);
    // The vowel rules apply only to noun endings and to stems of at least five letters.
    if (kind == 'N' && s.size() >= 5) {
        // A vowel that comes and goes: «список», «списка»; «настроек», «настройка».
        const size_t n = s.size();
        const std::string last(1, s[n - 1]);
        const std::string middle(1, s[n - 2]);
        // Consonant, then «о» or «е», then «к» or «ц»: the vowel goes, so a stem «список» becomes
        // «списк»; after a vowel, «ек» becomes «йк», so «настроек» gives «настройк».
        if (!isVowel(s[n - 3]) && (middle == e.O || middle == e.E) && (last == e.K || last == e.Ts))
            s.erase(n - 2, 1);
        else if (isVowel(s[n - 3]) && s.ends_with(e.Ek))
            s.replace(n - 2, 2, e.Yk);
    }
    // Verb and participle stems of six letters or more lose «ова» or «ева».
    if ((kind == 'V' || kind == 'P') && s.size() >= 6 && (s.ends_with(e.Ova) || s.ends_with(e.Eva)))
        s.resize(s.size() - 3); // «копировать», «копирует»
    // A noun-kind stem of six letters or more that ends in «енн» loses it and is then treated as a
    // participle.
    if (kind == 'N' && s.size() >= 6 && s.ends_with(e.Enn)) {
        s.resize(s.size() - 3); // «изменённый», «изменена»
        kind = 'P';
    }
    const std::string reflexiveMark = reflexive ? "R" : "";
    const auto add = [&](const std::string &stem, char k) {
        // Keys made here carry "R" when the form is reflexive, so such keys of a reflexive form
        // and of a plain form differ.
        std::string key = "S" + stem + "|" + k + reflexiveMark;
        if (std::find(out.begin(), out.end(), key) == out.end())
            out.push_back(std::move(key));
    };
    add(s, kind);
    // A noun whose last letters look like a verb's or an adjective's ending: «канал», «режим».
    if (f.size() >= 5 && base != f &&
        (f.ends_with(e.L) || f.ends_with(e.M) || f.ends_with(e.Iv) || f.ends_with(e.Yv))) {
        // When the stemmer shortened a word of five letters or more that ends in «л», «м», «ив» or
        // «ыв», the whole word is also kept as a noun key, without the reflexive mark.
        std::string key = "S" + f + "|N";
        if (std::find(out.begin(), out.end(), key) == out.end())
            out.push_back(std::move(key));
    }
    // The short form of an adjective: «возможен», «возможна».
    if (f.size() >= 6 && f.ends_with(e.En) && base.size() + 2 == f.size()) {
        // When the stemmer took off exactly the two letters «ен», base plus «н» becomes a noun
        // key: «возможен» with base «возмож» gives «Sвозможн|N».
        std::string key = "S" + base + e.N + "|N";
        if (std::find(out.begin(), out.end(), key) == out.end())
            out.push_back(std::move(key));
    }
    // A gerund in «-я» that the stemmer took for a noun: «используя», «обеспечивая».
    std::string_view baseRest = std::string_view(f).substr(base.size());
    // A closing «сь» after the base is ignored by the gerund rules.
    if (baseRest.ends_with(e.Sy))
        baseRest.remove_suffix(2);
    // «ая» or «яя» after the base gives a verb key of the base plus that rest's first letter.
    if (baseRest == e.AYa || baseRest == e.YaYa) {
        add(base + baseRest[0], 'V');
    } else if (baseRest == e.Ya && base.size() >= 4 && (base.ends_with(e.U) || base.ends_with(e.Yu))) {
        // «я» after a base of four letters or more that ends in «у» or «ю»: the verb key is the
        // base without that letter, less «ова» or «ева» when six letters or more remain.
        std::string verb = base.substr(0, base.size() - 1);
        if (verb.size() >= 6 && (verb.ends_with(e.Ova) || verb.ends_with(e.Eva)))
            verb.resize(verb.size() - 3);
        add(verb, 'V');
    }
}

// out is cleared first; m_folded is a member reused between calls, so calls on one TWordForms must
// not overlap.
void TWordForms::KeysInto(std::string_view word, TFormKeys &out) {
    out.clear();
    const auto &fold = FoldTable();
    m_folded.resize(word.size());
    for (size_t i = 0; i < word.size(); ++i)
        m_folded[i] = static_cast<char>(fold[static_cast<unsigned char>(word[i])]);
    const TScript script = ScriptOf(m_folded);
    if (script == TScript::Cyrillic && m_stemmers->Russian) {
        RussianKeys(m_folded, out);
        return;
    }
    if (script == TScript::Latin && m_stemmers->English) {
        const sb_symbol *stem =
            sb_stemmer_stem(m_stemmers->English, reinterpret_cast<const sb_symbol *>(m_folded.data()),
                            static_cast<int>(m_folded.size()));
        const int length = stem ? sb_stemmer_length(m_stemmers->English) : 0;
        // An English stem shorter than kMinStemLetters falls through to the whole-word key;
        // English keys carry no kind letter.
        if (length >= static_cast<int>(kMinStemLetters)) {
            out.push_back("S" + std::string(reinterpret_cast<const char *>(stem), static_cast<size_t>(length)));
            return;
        }
    }
    out.push_back("W" + m_folded);
}

// Each distinct word, as given and not folded, is keyed once and then served from m_memo.
const TFormKeys &TWordForms::CachedKeys(std::string_view word) {
    auto it = m_memo.find(word);
    if (it == m_memo.end()) {
        TFormKeys keys;
        KeysInto(word, keys);
        it = m_memo.emplace(std::string(word), std::move(keys)).first;
    }
    return it->second;
}

// True when a and b share any key; b's keys come from the memo, while a's are computed on each
// call.
bool TWordForms::SameWord(std::string_view a, std::string_view b) {
    const TFormKeys ka = Keys(a);
    const TFormKeys &kb = CachedKeys(b);
    return std::any_of(ka.begin(), ka.end(),
                       [&](const std::string &k) { return std::find(kb.begin(), kb.end(), k) != kb.end(); });
}

TFormsMatcher::TFormsMatcher(std::string_view queryWord, TWordForms &forms)
    : m_forms(forms), m_keys(forms.Keys(queryWord)) {
    // The folded first byte of the query word, or 0 for an empty one.
    m_first = queryWord.empty() ? 0 : FoldFormsByte(static_cast<unsigned char>(queryWord[0]));
}

bool TFormsMatcher::Matches(std::string_view candidate) {
    // Candidates whose folded first letter differs are rejected before any stemming, so forms that
    // differ in their first letter never match.
    if (candidate.empty() || FoldFormsByte(static_cast<unsigned char>(candidate[0])) != m_first)
        return false;
    const TFormKeys &keys = m_forms.CachedKeys(candidate);
    return std::any_of(keys.begin(), keys.end(), [&](const std::string &k) {
        return std::find(m_keys.begin(), m_keys.end(), k) != m_keys.end();
    });
}

} // namespace core
