/*
 * Tests the word search helpers. SplitWords cuts query text into words at a fixed table of
 * delimiter bytes and keeps words of three bytes or more. SplitBy cuts a stored field at a
 * separator string. MatchWord, TWordMatcher and MatchWordLists compare query words with candidates
 * in four modes made of whole word versus part of a word and case kept versus case folded. Most
 * tests are tables of named cases run under SCOPED_TRACE, so a failure names its row. The matcher
 * is also checked byte by byte for case folding, and against a plain reference rule on seeded
 * random strings, so any failure repeats on every run.
 */
#include "archive_test_util.h"

#include "core/search/word_matcher.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using testutil::W;
using Words = std::vector<std::string>;

// Applies W to each literal in order, so expected word lists take the same form as the texts they
// are compared with.
Words WList(std::initializer_list<const char *> utf8) {
    Words out;
    for (const char *s : utf8)
        out.push_back(W(s));
    return out;
}

// One row of the SplitWords table: the name shown by SCOPED_TRACE, the input text and the words
// expected in order.
struct SplitWordsCase {
    const char *name;
    std::string text;
    Words expected;
};

// Rows of note: the one-letter word between the first two is dropped; the NUL row builds a 13-byte
// string so the NUL and "two three" really are in the input, yet only "one" comes back; in
// "\x01\x02ab\x03" the outer control bytes are trimmed, leaving "ab" of two bytes, which is
// dropped. Adjacent literals such as "ab\x01" "cd" keep the hex escape from swallowing the hex
// letters c and d that follow.
TEST(SplitWords, queryCases_keepWordsOfThreeBytesAndMore) {
    const SplitWordsCase cases[] = {
        {"short words are dropped", W("мир и труд"), WList({"мир", "труд"})},
        {"a hyphen splits a compound word", W("северо-западный"), WList({"северо", "западный"})},
        {"digits make a word", "1812", {"1812"}},
        {"# $ % & @ ^ belong to words", "a#b c$d e%f g&h i@j k^l", {"a#b", "c$d", "e%f", "g&h", "i@j", "k^l"}},
        {"duplicates stay in order", W("мир мир Мир"), WList({"мир", "мир", "Мир"})},
        {"a word at the very end is kept", W("...война"), WList({"война"})},
        {"text after a NUL is ignored", std::string("one\0two three", 13), {"one"}},
        {"guillemets, dashes, ellipsis and no-break space split", W("«Шинель»—повесть…автор") + "\xA0" + W("Гоголь"),
         WList({"Шинель", "повесть", "автор", "Гоголь"})},
        {"curly quotes, bullet, section, degree and plus-minus split", W("“а1б”•в2г§д3е°ж4з±и5к"),
         WList({"а1б", "в2г", "д3е", "ж4з", "и5к"})},
        {"control bytes that are no delimiters are trimmed at both ends of a word",
         "\x01\x02"
         "ab\x03",
         {}},
        {"control bytes inside a word stay in it",
         "ab\x01"
         "cd",
         {"ab\x01"
          "cd"}},
        {"every ASCII delimiter splits",
         "aaa!bbb\"ccc'ddd(eee)fff*ggg+hhh,iii-jjj.kkk/lll:mmm;nnn<ooo=ppp>qqq?rrr["
         "sss\\ttt]uuu_vvv`www{xxx|yyy}zzz~end",
         {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh", "iii", "jjj", "kkk", "lll", "mmm", "nnn",
          "ooo", "ppp", "qqq", "rrr", "sss", "ttt", "uuu", "vvv", "www", "xxx", "yyy", "zzz", "end"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // false selects the non-strict mode, where a text without any long word gives an empty
        // list rather than an exception.
        EXPECT_EQ(core::SplitWords(c.text, false), c.expected);
    }
}

// In strict mode, IsNoGoodWords is thrown when no word of three bytes or more remains, while
// non-strict mode returns an empty list for the same text. The last text has a NUL at index 2, so
// the "abc" after it is never seen and only the two-byte "ab" counts.
TEST(SplitWords, strictWithoutAnyLongWord_raisesIsNoGoodWords) {
    for (const std::string &text : {W("и на по"), std::string(), std::string("  ,.  "), std::string("ab\0abc", 6)}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(core::SplitWords(text, true), core::IsNoGoodWords);
        EXPECT_TRUE(core::SplitWords(text, false).empty());
    }
    // A single long word among short ones is enough for strict mode to return instead of throwing.
    EXPECT_EQ(core::SplitWords(W("и на по мир"), true), WList({"мир"}));
}

TEST(SplitWords, delimiterTable_holdsTheFortyNineBytesAndNothingElse) {
    // TAB, LF, CR, space and 26 ASCII punctuation bytes, which make 30, plus 19 bytes above 0x7F.
    // Digits, letters and # $ % & @ ^ are absent.
    const std::string delimiters("\x09\x0A\x0D !\"'()*+,-./:;<=>?[\\]_`{|}~\x84\x85\x87\x92\x93\x94\x95\x96\x97"
                                 "\xA0\xA4\xA6\xA7\xAB\xAD\xB0\xB1\xB7\xBB");
    // Stops the test if the literal itself is miscounted, since the loop would then check against
    // a wrong table.
    ASSERT_EQ(delimiters.size(), 49u);
    int count = 0;
    // Every one of the 256 byte values is checked in both directions. The cast to char lets find
    // work for bytes above 0x7F, and the final count restates that exactly 49 bytes answer true.
    for (int c = 0; c < 256; ++c) {
        const bool expected = delimiters.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(core::IsWordDelimiter(static_cast<unsigned char>(c)), expected) << "byte " << c;
        count += core::IsWordDelimiter(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    EXPECT_EQ(count, 49);
}

// Compared byte for byte, including the "\n\r" pairs that break the lines, so any change of
// wording or line break fails.
TEST(ShortWordsWarning, wordsTheSearchWindowsMessage) {
    EXPECT_EQ(core::ShortWordsWarning(), W("Слишком короткие слова.\n\rПри поиске хотя бы одно слово должно "
                                           "содержать\n\rне менее 3-х букв"));
}

// One SplitBy row. The separator comes first, as it does in the call.
struct SplitByCase {
    const char *name;
    std::string separator;
    std::string text;
    Words expected;
};

// Each piece found before a separator is trimmed, and it is dropped if it is empty, so a leading
// separator adds no empty first piece. The piece after the last separator is kept untrimmed, even
// when it is empty. The scan takes the first whole separator from the left, so in "a#:#:#b" it is
// the one at index 1, leaving ":#b". A partial separator at the end, as in "a#:", is plain text.
TEST(SplitBy, cases_trimPiecesAndKeepTheLastOneAsItStands) {
    const SplitByCase cases[] = {
        {"reference and title", "#:#", "a#:#b", {"a", "b"}},
        {"an empty title after the one reference is kept", "#:#", "a#:#", {"a", ""}},
        {"a number list with its leading ':'", ":", ":12:45", {"12", "45"}},
        {"one number", ":", ":12", {"12"}},
        {"a trailing ':' after one number gives an empty piece", ":", ":12:", {"12", ""}},
        {"a trailing ':' after two numbers gives none", ":", ":3:5:12:", {"3", "5", "12"}},
        {"empty pieces in the middle are dropped", ":", ":12::3", {"12", "3"}},
        {"pieces before a separator are trimmed, the last one is not", "#:#", " a #:# b ", {"a", " b "}},
        {"the last piece after two is kept untrimmed", ":", "1: 2 : 3 ", {"1", "2", " 3 "}},
        {"no separator: the whole text, untrimmed", "#:#", " plain ", {" plain "}},
        {"no separator in an empty text: nothing", "#:#", "", {}},
        {"a separator that does not fit at the end is text", "#:#", "a#:", {"a#:"}},
        {"a separator alone gives nothing", "#:#", "#:#", {}},
        {"overlapping candidates: the first whole separator wins", "#:#", "a#:#:#b", {"a", ":#b"}},
        {"an empty separator gives the text as one piece", "", "abc", {"abc"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::SplitBy(c.separator, c.text), c.expected);
    }
}

// One matcher row: the query word, the candidate, the two mode flags and the expected answer.
struct MatchCase {
    const char *name;
    std::string query;
    std::string candidate;
    bool wholeWord;
    bool matchCase;
    bool expected;
};

// With wholeWord set, the whole candidate must equal the query; without it, the query may appear
// anywhere, including at the very end. With matchCase clear, case is folded first. Ё and ё fold to
// each other but never to Е or е. An empty query, an empty candidate or a candidate shorter than
// the query never matches.
TEST(MatchWord, fourModes_followTheirRules) {
    const MatchCase cases[] = {
        {"part of a word, any case: ГОР in пригород", W("ГОР"), W("пригород"), false, false, true},
        {"part of a word, any case: Latin", "TOWN", "hometowns", false, false, true},
        {"part of a word, case kept: ГОР not in пригород", W("ГОР"), W("пригород"), false, true, false},
        {"part of a word, case kept: same case found", W("гор"), W("пригород"), false, true, true},
        {"whole word, any case: equal but for case", W("МОСКВА"), W("москва"), true, false, true},
        {"whole word, any case: a longer keyword does not match", W("гор"), W("город"), true, false, false},
        {"whole word, case kept: case differs", W("Москва"), W("москва"), true, true, false},
        {"whole word, case kept: bytes equal", W("москва"), W("москва"), true, true, true},
        {"Ё and ё are one letter but for case", W("ЁЛКА"), W("ёлка"), true, false, true},
        {"Ё and Е are different letters", W("елка"), W("ёлка"), true, false, false},
        {"Ё and Е are different letters in part of a word", W("елк"), W("ёлка"), false, false, false},
        {"digits match as they are", "1812", W("1812-й"), false, false, true},
        {"an empty candidate never matches", W("мир"), "", false, false, false},
        {"an empty query word never matches", "", W("мир"), false, false, false},
        {"a candidate shorter than the word never matches", W("мирный"), W("мир"), false, false, false},
        {"the match may end the candidate", W("род"), W("пригород"), false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::MatchWord(c.query, c.candidate, c.wholeWord, c.matchCase), c.expected);
        // TWordMatcher holds the query and both flags up front, and it must give MatchWord's
        // answer on every row.
        EXPECT_EQ(core::TWordMatcher(c.query, c.wholeWord, c.matchCase).Matches(c.candidate), c.expected);
    }
}

TEST(MatchWord, caseFolding_coversEveryLatinAndCyrillicLetter) {
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        const bool latin = (byte >= 'a' && byte <= 'z');
        // Lower-case Cyrillic bytes are taken as 0xE0 and above, plus 0xB8.
        const bool cyrillic = byte >= 0xE0 || byte == 0xB8;
        if (!latin && !cyrillic)
            continue;
        // The upper-case pair is the byte less 0x20, for example 0xE0 with 0xC0, except 0xB8,
        // whose pair is 0xA8.
        const auto upperByte = static_cast<char>(byte == 0xB8 ? 0xA8 : byte - 0x20);
        // Short and long candidates: the matcher reads long ones eight bytes at a time.
        for (const size_t n : {3u, 9u, 17u}) {
            const std::string lower(n, static_cast<char>(byte));
            const std::string upper(n, upperByte);
            EXPECT_TRUE(core::MatchWord(upper, lower, true, false)) << "byte " << c;
            // The "xx" prefix puts the three-byte match at offset 2, so part-of-word search is
            // checked away from the start of the candidate and, for n of 9 and 17, beyond the
            // first eight-byte step.
            EXPECT_TRUE(core::MatchWord(lower.substr(0, 3), "xx" + upper, false, false)) << "byte " << c;
            EXPECT_TRUE(core::MatchWord(upper.substr(0, 3), "xx" + lower, false, false)) << "byte " << c;
            EXPECT_FALSE(core::MatchWord(upper, lower, true, true)) << "byte " << c;
            EXPECT_FALSE(core::MatchWord(upper.substr(0, 3), "xx" + lower, false, true)) << "byte " << c;
        }
    }
}

// The plain statement of the rule, for comparing with the matcher on many strings.
bool NaiveMatch(const std::string &query, const std::string &candidate, bool wholeWord, bool matchCase) {
    // An empty query is false in every mode, the same rule as the matcher's.
    if (query.empty())
        return false;
    // Without matchCase, both sides go through Cp1251UpperCase before either the equality test or
    // find.
    const std::string q = matchCase ? query : core::Cp1251UpperCase(query);
    const std::string c = matchCase ? candidate : core::Cp1251UpperCase(candidate);
    return wholeWord ? q == c : c.find(q) != std::string::npos;
}

TEST(MatchWord, randomWordsAndCandidates_agreeWithThePlainRule) {
    // Letters of both cases, Ё ё Е е, digits and a few other bytes, in candidates of 0 to 40 bytes,
    // so that matches fall at every position of the eight-byte steps and at the very end.
    const std::string alphabet = W("аАбБеЕёЁяЯ") + "aAzZ19:#\t\xA0";
    // The fixed seed 7 makes every run draw the same 20000 pairs, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), length(0, 40), wordLength(1, 5);
    int matched = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string candidate, query;
        for (size_t n = length(rng); n > 0; --n)
            candidate += alphabet[pick(rng)];
        const size_t m = wordLength(rng);
        // Even rounds cut the query from the candidate so that matches are common. On odd rounds,
        // or when the candidate is shorter than m, the query is random bytes.
        if (i % 2 == 0 && candidate.size() >= m) {
            // A word taken from the candidate, with its case changed here and there.
            const size_t at = std::uniform_int_distribution<size_t>(0, candidate.size() - m)(rng);
            query = candidate.substr(at, m);
            // About one byte in three is lowered by Cp1251Lower, so some queries match only when
            // case is folded.
            for (auto &ch : query)
                if (rng() % 3 == 0)
                    ch = static_cast<char>(core::Cp1251Lower(static_cast<unsigned char>(ch)));
        } else {
            for (size_t n = m; n > 0; --n)
                query += alphabet[pick(rng)];
        }
        for (const bool whole : {false, true})
            for (const bool sameCase : {false, true}) {
                const bool expected = NaiveMatch(query, candidate, whole, sameCase);
                // ASSERT stops at the first disagreement and prints both strings and both flags.
                ASSERT_EQ(core::MatchWord(query, candidate, whole, sameCase), expected)
                    << "query " << testing::PrintToString(query) << " candidate " << testing::PrintToString(candidate)
                    << " whole " << whole << " case " << sameCase;
                matched += expected ? 1 : 0;
            }
    }
    // Without this floor, the comparison could pass while testing almost nothing but non-matches.
    EXPECT_GT(matched, 5000) << "the strings must match often enough to test the matches";
}

struct ListCase {
    const char *name;
    Words candidates;
    Words query;
    int mode;
    bool expected;
};

// kAnyWord needs just one query word to match some candidate, while kAllWords needs every query
// word to match. The two false flags mean part-of-word search with case folded, which is why
// "петр" matches "Петра". An empty candidate list is false in both modes, AND included.
TEST(MatchWordLists, orAndAnd_overCaptionWords) {
    const ListCase cases[] = {
        {"OR: one query word found", WList({"Реформы", "Петра"}), WList({"война", "петр"}), core::kAnyWord, true},
        {"OR: none found", WList({"Реформы", "Петра"}), WList({"война", "мир"}), core::kAnyWord, false},
        {"AND: every query word found", WList({"Реформы", "Петра"}), WList({"петр", "реформ"}), core::kAllWords, true},
        {"AND: one query word missing", WList({"Реформы", "Петра"}), WList({"петр", "война"}), core::kAllWords, false},
        {"an empty candidate list never matches in OR", {}, WList({"мир"}), core::kAnyWord, false},
        {"an empty candidate list never matches in AND", {}, WList({"мир"}), core::kAllWords, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::MatchWordLists(c.candidates, c.query, c.mode, false, false), c.expected);
    }
}

} // namespace
