// The find rule on a displayed text: whole words, letter case, displayed lines.
#include "core/text/codepage.h"
#include "core/viewer/find_rule.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The query is given in Windows-1251 while the searched text is UTF-16, so the literal is
// converted first.
std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

} // namespace

// U+0400 to U+045F holds 96 code points; only the 64 letters А to я together with Ё and ё count,
// which is 66, and other Cyrillic letters of the code page, digits, underscore, hyphen, no-break
// space and é do not.
TEST(IsFindLetter, latinAndThe66CyrillicLetters_only) {
    int cyrillic = 0;
    for (char32_t c = 0x400; c < 0x460; ++c)
        cyrillic += core::IsFindLetter(c) ? 1 : 0;
    EXPECT_EQ(cyrillic, 66);
    for (char32_t c : {U'A', U'Z', U'a', U'z', U'Ё', U'ё', U'А', U'я'})
        EXPECT_TRUE(core::IsFindLetter(c));
    for (char32_t c : {U'0', U'9', U'_', U'-', U'ї', U'Ў', U'é', U'\u00A0', U'\uFFFC'})
        EXPECT_FALSE(core::IsFindLetter(c));
}

// Results are UTF-16 positions in the text, or -1 for no hit. A whole-word candidate is skipped
// when a letter touches it on either side, and the search goes on from one position after that
// candidate's start: in "ааа аа" the candidates at 0 and 1 touch a letter, so the hit is at 4.
TEST(FindInDisplayedText, wholeWordCaseAndStart_table) {
    struct Case {
        const char *name;
        std::u16string text;
        const char *what; // UTF-8
        size_t from;
        bool wholeWord;
        bool matchCase;
        int64_t expected;
    };
    const Case cases[] = {
        {"plain hit", u"война и мир", "мир", 0, false, false, 8},
        {"Cyrillic letter before skips", u"перемир мир", "мир", 0, true, false, 8},
        {"Cyrillic letter after skips", u"мира мир", "мир", 0, true, false, 5},
        {"ё after skips", u"мирё", "мир", 0, true, false, -1},
        {"Latin letter before skips", u"zмир", "мир", 0, true, false, -1},
        {"digits around are no letters", u"7мир8", "мир", 0, true, false, 1},
        {"other Cyrillic of the code page are no letters", u"ўмирї", "мир", 0, true, false, 1},
        {"overlapping candidates go on one after the start", u"ааа а", "аа", 0, false, false, 0},
        {"skipped candidate retried one on", u"ааа аа", "аа", 0, true, false, 4},
        {"upper-casing of Cyrillic", u"МИР", "мир", 0, false, false, 0},
        {"upper-casing of ё", u"ЁЖ", "ёж", 0, false, false, 0},
        {"match case refuses other case", u"МИР мир", "мир", 0, false, true, 4},
        {"from the caret", u"мир мир", "мир", 1, false, false, 4},
        {"caret beyond the end", u"мир", "мир", 5, false, false, -1},
        {"empty query", u"мир", "", 0, false, false, -1},
        {"query longer than text", u"ми", "мир", 0, false, false, -1},
        {"whole text is the word", u"мир", "мир", 0, true, true, 0},
        {"phrase with space", u"война и мир", "и мир", 0, true, false, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::FindInDisplayedText(c.text, W(c.what), c.from, c.wholeWord, c.matchCase), c.expected);
    }
}

TEST(FindInDisplayedText, letterOnAnotherDisplayedLine_isNotAdjacent) {
    // "перемир" broken after "пере": positions 0..3 on line 0, 4.. on line 1.
    const std::u16string text = u"перемирок";
    const auto lineOf = [](size_t pos) -> int64_t { return pos < 4 ? 0 : pos < 7 ? 1 : 2; };
    EXPECT_EQ(core::FindInDisplayedText(text, W("мир"), 0, true, false, lineOf), 4);
    EXPECT_EQ(core::FindInDisplayedText(text, W("мир"), 0, true, false), -1);
    // The letter after sits on the next line too.
    const auto oneLineEach = [](size_t pos) -> int64_t { return pos < 4 ? 0 : pos < 7 ? 1 : 2; };
    EXPECT_EQ(core::FindInDisplayedText(u"перемиро", W("мир"), 0, true, false, oneLineEach), 4);
    // Same line on both sides: skipped.
    const auto sameLine = [](size_t) -> int64_t { return 0; };
    // With every position on one line, both neighbouring letters touch the match again and nothing
    // is found.
    EXPECT_EQ(core::FindInDisplayedText(text, W("мир"), 0, true, false, sameLine), -1);
}

// Restarting three units, the query's length, past each hit finds every hit in turn: "Мир" at 0,
// "мир" at 5 and "мир" at 18, while "МИРОК" at 11 is skipped because a letter follows it.
TEST(FindInDisplayedText, everyHitInTurn_whenCalledFromBehindThePrevious) {
    const std::u16string text = u"Мир, мир и МИРОК; мир.";
    std::vector<int64_t> hits;
    for (int64_t at = core::FindInDisplayedText(text, W("мир"), 0, true, false); at >= 0;
         at = core::FindInDisplayedText(text, W("мир"), static_cast<size_t>(at) + 3, true, false))
        hits.push_back(at);
    EXPECT_EQ(hits, (std::vector<int64_t>{0, 5, 18}));
}

// Pictures at passed-over positions are stepped over, so letters on both sides join into one word;
// a hit is given as start and length, and the length counts the picture. "перелома" from 0 spans
// its 8 letters and the picture, 9 units, while a picture not passed over ends the word like a
// blank.
TEST(FindText, passedOverPictures_doNotPartAWord_otherPicturesDo_table) {
    // "п", a picture, "ерелома кости": the picture stands at 1.
    const std::u16string text = u"п\uFFFCерелома кости";
    struct Case {
        const char *name;
        std::vector<size_t> passedOver;
        const char *what; // UTF-8
        size_t from;
        bool wholeWord;
        core::TFindHit expected;
    };
    const Case cases[] = {
        {"the word across a passed-over picture", {1}, "перелома", 0, true, {0, 9}},
        {"the phrase across it", {1}, "перелома кости", 0, true, {0, 15}},
        {"a word without its first letter is no whole word", {1}, "ерелома", 0, true, {}},
        {"but part of one", {1}, "ерелома", 0, false, {2, 7}},
        {"from the picture on", {1}, "ерелома", 1, false, {2, 7}},
        {"from behind the hit's start", {1}, "перелома", 1, false, {}},
        {"a hit behind it keeps its positions", {1}, "кости", 0, true, {10, 5}},
        {"another picture parts the word", {}, "перелома", 0, false, {}},
        {"and bounds a whole word", {}, "ерелома", 0, true, {2, 7}},
        {"positions out of range are ignored", {40}, "ерелома", 0, true, {2, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::TFindText(text, c.passedOver).Find(W(c.what), c.from, c.wholeWord, false), c.expected);
    }
}

TEST(FindText, linesAreAskedForDisplayPositions) {
    // "мир" behind a passed-over picture at 3; the letter before it sits on another line.
    const std::u16string text = u"пер\uFFFCмир";
    const std::vector<size_t> picture{3};
    std::vector<size_t> asked;
    const auto lineOf = [&](size_t pos) -> int64_t {
        asked.push_back(pos);
        return pos < 3 ? 0 : 1;
    };
    EXPECT_EQ(core::TFindText(text, picture).Find(W("мир"), 0, true, false, lineOf), (core::TFindHit{4, 3}));
    EXPECT_NE(std::find(asked.begin(), asked.end(), size_t{2}), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), size_t{4}), asked.end());
    EXPECT_EQ(core::TFindText(text, picture).Find(W("мир"), 0, true, false), (core::TFindHit{}))
        << "on one line the letter before is adjacent across the picture";
}

// WordEnd moves a position inside a word to just behind its last letter, counting passed-over
// pictures as part of the word; a position before a word's first letter, outside any word or
// beyond the text stays where it is. In the third-from-last case, position 12 in "кости" ends at
// 15 although the picture at 15 is passed over, since no letter follows it.
TEST(FindText, wordEnd_ofAPositionInsideAWord_isBehindItsLastLetter_table) {
    // п0 picture1 е2 р3 е4 л5 о6 м7 а8 blank9 к10 о11 с12 т13 и14 picture15 picture16 7 17
    const std::u16string text = u"п\uFFFCерелома кости\uFFFC\uFFFC7";
    struct Case {
        const char *name;
        std::vector<size_t> passedOver;
        size_t pos;
        size_t expected;
    };
    const Case cases[] = {
        {"before the first letter", {1}, 0, 0},
        {"before a passed-over picture inside", {1}, 1, 9},
        {"behind it", {1}, 2, 9},
        {"between two letters", {1}, 5, 9},
        {"behind the last letter", {1}, 9, 9},
        {"before the next word", {1}, 10, 10},
        {"inside the last word, pictures behind it", {1, 15}, 12, 15},
        {"another picture is no letter", {}, 1, 1},
        {"nor is the letter behind it inside a word", {}, 2, 2},
        {"beyond the end", {1}, 30, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::TFindText(text, c.passedOver).WordEnd(c.pos), c.expected);
    }
}
