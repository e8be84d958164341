// Search by word forms: which words are forms of one another, the keyword index read by forms, the
// searches over texts and contents with them, the phrase whose words match their forms, the walk
// through a shown text, the hints, and the order of the hits by how many words they hold.
#include "search_request_fixture.h"

#include "core/annotations/search_marks.h"
#include "core/search/forms_find.h"
#include "core/search/relevance.h"
#include "core/search/stem_table.h"
#include "core/search/text_hint.h"
#include "core/search/word_forms.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using searchtest::TFakeFindHost;
using searchtest::TFakeTarget;
using searchtest::TTextCollection;
using testutil::W;
using Strings = std::vector<std::string>;

std::u16string U16(const char *utf8) {
    std::u16string out;
    // Each byte is cast to unsigned char before the lookup, so bytes above 127 give code-page
    // characters instead of negative values; W first turns the UTF-8 literal into code-page bytes.
    for (const char c : W(utf8))
        out += static_cast<char16_t>(core::Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// Each pair is checked twice, by SameWord and by a TFormsMatcher built from the first word, and
// both must give the expected answer. Case and ё/е do not separate forms, while derived words,
// other parts of speech and words sharing only a short start do not match.
TEST(WordForms, formsOfOneWordShareAKey_otherWordsDoNot) {
    struct Case {
        const char *name, *a, *b;
        bool same;
    };
    const Case cases[] = {
        {"noun", "реформа", "реформы", true},
        {"noun, instrumental plural", "реформами", "реформа", true},
        {"noun, genitive plural", "реформ", "реформе", true},
        {"adjective", "красивый", "красивого", true},
        {"adjective, feminine", "западная", "западный", true},
        {"verb", "читать", "читали", true},
        {"case does not count", "РЕФОРМАМИ", "Реформа", true},
        {"ё is е", "ёлка", "елки", true},
        {"ё is е in capitals too", "ЁЛКОЙ", "елка", true},
        {"ё inside a word", "шёл", "шел", true},
        {"a word the stemmer leaves whole finds itself", "человек", "человек", true},
        {"and its forms", "человек", "человека", true},
        {"a short word and its forms", "мир", "мира", true},
        {"a short word does not reach into a longer one", "мир", "мирный", false},
        {"a stem too short is no stem: the word matches itself", "имя", "имя", true},
        {"and no other word with that stem", "имя", "ими", false},
        {"a word built on another is another word", "реформа", "реформатор", false},
        {"adjective of a noun", "город", "городской", false},
        {"other words with a similar start", "вода", "водка", false},
        {"digits match only themselves", "1812", "1812", true},
        {"other digits", "1812", "18120", false},
        {"mixed letters and digits, case aside", "mp3", "MP3", true},
        {"Latin words by the English stemmer", "running", "runs", true},
        {"Latin, plural", "Studies", "study", true},
        {"Latin, other words", "news", "new", false},
        {"the two halves of a hyphenated word are words of their own", "северо", "север", true},
        {"a verb is no form of a noun of its root", "ввод", "вводить", false},
        {"nor is its reflexive verb", "вводить", "вводиться", false},
        {"a participle is no form of its verb", "сделанный", "сделать", false},
        {"an adjective is no form of a noun of its root", "ценный", "цена", false},
        {"nor a noun in -ость of its adjective", "прозрачность", "прозрачный", false},
        {"a vowel that comes and goes", "список", "списка", true},
        {"a vowel that comes and goes, й", "настроек", "настройка", true},
        {"-овать and -ует", "копировать", "копирует", true},
        {"the short form of an adjective", "возможен", "возможна", true},
        {"a gerund", "используя", "использовать", true},
        {"a noun that ends like a verb", "канал", "каналы", true},
        {"a noun that ends like an adjective", "режим", "режима", true},
        {"a noun in -сь is no reflexive verb", "запись", "записи", true},
        {"a reflexive verb", "вернулась", "вернулся", true},
    };
    // One TWordForms serves every case, so no case's answer may depend on the cases before it.
    core::TWordForms forms;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(forms.SameWord(W(c.a), W(c.b)), c.same) << c.a << " / " << c.b;
        core::TFormsMatcher matcher(W(c.a), forms);
        EXPECT_EQ(matcher.Matches(W(c.b)), c.same);
    }
}

TEST(StemTable, readsTheLinesAsTheIndexSearchDoes_andGroupsTheFormsOfAWord) {
    // A leading LF, an LF inside a keyword, a line without ':', an empty keyword, a last line
    // without CR: the reader's lines all the same.
    const std::string bytes = W("реформа\t:1:2\r\n"
                                "\nРЕФОРМЫ\t:3\r\n"
                                "рефо\nрмами\t:4\r\n"
                                "без двоеточия\r\n"
                                "\t:5\r\n"
                                "реформатор\t:6\r\n"
                                "мир\t:7");
    core::TStemTable table;
    ASSERT_TRUE(table.Build(bytes));
    EXPECT_EQ(table.LineCount(), 7u);
    core::TWordForms forms;
    // Keys gives the form keys of a word. The first key finds every line whose keyword is a form
    // of it: реформа, РЕФОРМЫ and the split реформами, but not реформатор.
    const auto lines = table.Lines(forms.Keys(W("реформами")).front());
    const std::vector<core::TKeywordLine> got(lines.begin(), lines.end());
    // at gives the byte offset of a number list in the input, so the expected spans cover ":1:2",
    // ":3" and ":4".
    const auto at = [&](const char *numbers) { return bytes.find(numbers); };
    EXPECT_EQ(got, (std::vector<core::TKeywordLine>{
                       {0, at(":1:2"), at(":1:2") + 4}, {1, at(":3"), at(":3") + 2}, {2, at(":4"), at(":4") + 2}}));
    EXPECT_EQ(table.Lines(forms.Keys(W("мира")).front()).size(), 1u);
    EXPECT_TRUE(table.Lines(forms.Keys(W("труд")).front()).empty());

    core::TStemTable stopped;
    // The callback is asked between steps. When it returns false, Build stops and returns false,
    // and lookups then find nothing.
    EXPECT_FALSE(stopped.Build(bytes, [] { return false; }));
    EXPECT_TRUE(stopped.Lines(forms.Keys(W("реформа")).front()).empty());
}

TEST(StemTable, aLargeIndexIsKeyedOnTwoThreads_withTheSameTable) {
    // Enough keywords for the second thread: nouns «кор…ник» told apart by syllables for the digits
    // of i, in five forms each; every word's forms are found again together.
    const char *syllables[] = {"ба", "ве", "ги", "до", "жу", "зо", "ка", "ле", "ми", "но"};
    // noun(i) spells each digit of i as a two-letter syllable between "кор" and "ник", so 12 gives
    // "корвегиник". The syllables are distinct, so no two numbers give the same word.
    const auto noun = [&](int i) {
        std::string word = "кор";
        for (const char d : std::to_string(i))
            word += syllables[d - '0'];
        return word + "ник";
    };
    std::string bytes;
    const char *endings[] = {"", "а", "у", "ом", "ами"};
    // 12000 nouns in five endings give 60000 lines, and the five lines of noun i all carry ":"
    // followed by i+1.
    for (int i = 0; i < 12000; ++i)
        for (const char *e : endings)
            bytes += W((noun(i) + e).c_str()) + "\t:" + std::to_string(i + 1) + "\r\n";
    core::TStemTable table;
    int looks = 0;
    // The callback always returns true but counts its calls, which shows Build asked more than
    // once without being stopped.
    ASSERT_TRUE(table.Build(bytes, [&] { return ++looks > 0; }));
    EXPECT_GT(looks, 1) << "asked between steps";
    EXPECT_EQ(table.LineCount(), 60001u) << "the LF behind the last CR is an empty last line, as the search reads it";
    core::TWordForms forms;
    // The first, last and two middle words are checked. Each must find exactly its five lines, all
    // carrying its own number.
    for (const int i : {0, 5999, 6000, 11999}) {
        SCOPED_TRACE(i);
        const auto lines = table.Lines(forms.Keys(W((noun(i) + "ами").c_str())).front());
        ASSERT_EQ(lines.size(), 5u);
        for (const auto &l : lines)
            EXPECT_EQ(bytes.substr(l.From, l.To - l.From), ":" + std::to_string(i + 1));
    }
}

// Page builds the HTML of one text, with its title in the head, as code-page bytes.
std::string Page(const char *title, const char *body) {
    return W((std::string("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>").c_str());
}

class FormsSearch : public ::testing::Test {
protected:
    // Ten texts cover forms of реформа, derived words (реформатор, мирный), capitals, ё, Latin and
    // a hyphenated word. The expected results below list them in this order, a.htm to j.htm.
    void SetUp() override {
        folder.Build({
            {"a.htm", W("Петр"), Page("Петр", "<p>Реформа Петра</p>")},
            {"b.htm", W("О реформах"), Page("О реформах", "<p>о реформах и реформаторах</p>")},
            {"c.htm", W("Капсом"), Page("Капсом", "<p>РЕФОРМЫ</p>")},
            {"d.htm", W("Деятель"), Page("Деятель", "<p>реформатор</p>")},
            {"e.htm", W("Договор"), Page("Договор", "<p>мирный договор</p>")},
            {"f.htm", W("Труд"), Page("Труд", "<p>мир и труд, миром и трудом</p>")},
            {"g.htm", W("Ёлка"), Page("Ёлка", "<p>Ёлки в лесу</p>")},
            {"h.htm", W("Вместе"), Page("Вместе", "<p>реформы и мир</p>")},
            {"i.htm", W("Латиница"), Page("Латиница", "<p>the runner runs</p>")},
            {"j.htm", W("Край"), Page("Край", "<p>северо-западный край</p>")},
        });
    }

    // Each call makes a fresh TMakeFind over the same folder. forms switches on the search by word
    // forms, and wholeWord is passed on to the search.
    Strings Search(const char *query, int mode, bool forms, bool wholeWord = false) {
        core::TMakeFind engine(folder);
        engine.Forms = forms;
        return searchtest::Refs(searchtest::RunIndexSearch(engine, W(query), mode, wholeWord).Hits);
    }

    TTextCollection folder;
};

// For each case the forms search must return exactly the expected texts. Every text the exact
// whole-word search finds must also be among them, so forms only ever widen the result.
TEST_F(FormsSearch, indexSearch_findsEveryFormOfEachWord_andWhatTheExactWholeWordSearchFinds) {
    struct Case {
        const char *name, *query;
        int mode;
        Strings expected;
    };
    const Case cases[] = {
        {"every form, no other word", "реформами", core::kAnyWord, {"a.htm", "b.htm", "c.htm", "h.htm"}},
        {"a short word not in a longer one", "мир", core::kAnyWord, {"f.htm", "h.htm"}},
        {"ё and capitals", "елкой", core::kAnyWord, {"g.htm"}},
        {"all words, each in any form", "реформа миром", core::kAllWords, {"h.htm"}},
        {"any word", "трудами реформ", core::kAnyWord, {"a.htm", "b.htm", "c.htm", "f.htm", "h.htm"}},
        {"Latin", "running", core::kAnyWord, {"i.htm"}},
        {"a hyphenated word is two words", "северо-западного", core::kAllWords, {"j.htm"}},
        {"a word built on another", "реформатор", core::kAnyWord, {"b.htm", "d.htm"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Strings forms = Search(c.query, c.mode, true);
        EXPECT_EQ(forms, c.expected);
        // This is a subset check only: the forms search may find texts the exact one does not.
        for (const std::string &exact : Search(c.query, c.mode, false, true))
            EXPECT_NE(std::find(forms.begin(), forms.end(), exact), forms.end()) << exact;
    }
    EXPECT_EQ(Search("реформами", core::kAnyWord, false, true), Strings{}) << "the exact search finds the form typed";
}

// Two searches in a row must agree, so a keyed index kept from the first run must still be valid
// in the second.
TEST_F(FormsSearch, theKeywordIndexIsKeyedOncePerRun_andAgainWhenItChanges) {
    EXPECT_EQ(Search("реформа", core::kAnyWord, true).size(), 4u);
    EXPECT_EQ(Search("реформа", core::kAnyWord, true).size(), 4u);
    // A changed index (a disk file with another size) is read and keyed anew.
    folder.Build({{"z.htm", W("Одна"), Page("Одна", "<p>реформой</p>")}});
    EXPECT_EQ(Search("реформа", core::kAnyWord, true), Strings{"z.htm"});
}

TEST_F(FormsSearch, aStopWhileTheIndexIsKeyed_endsTheSearchWithoutHits) {
    core::TMakeFind engine(folder);
    engine.Forms = true;
    // OnIdle runs while the index is being keyed and asks for a stop, so the run ends with no hits
    // and a false Result.
    engine.OnIdle = [&] { engine.StopRequested = true; };
    const auto run = searchtest::RunIndexSearch(engine, W("реформа"));
    EXPECT_TRUE(run.Hits.empty());
    EXPECT_FALSE(run.Result);
    // Nothing half made was kept: the next search keys the index whole.
    EXPECT_EQ(Search("реформа", core::kAnyWord, true).size(), 4u);
}

// Each entry is a caption, a target and a number. Caption words are matched by forms: "Реформатор"
// is not a form and is left out, while "О реформе и мире" holds both query words.
TEST_F(FormsSearch, contentsSearch_matchesTheCaptionWordsByForms) {
    const core::TContentsEntries entries = {
        {W("Реформы Петра"), "Works\\a.htm", 0},
        {W("Реформатор"), "Works\\d.htm", 0},
        {W("О реформе и мире"), "Works\\h.htm", 0},
    };
    core::TMakeFind engine(folder);
    engine.Forms = true;
    std::vector<std::string> refs, titles;
    std::vector<int> counts;
    // WordCounts points at a vector that the engine fills with one count per hit, in the order of
    // refs: 1 for a.htm and 2 for h.htm.
    engine.WordCounts = &counts;
    EXPECT_TRUE(engine.SearchContents(entries, W("реформами мир"), refs, titles, core::kAnyWord, false, false));
    // A contents hit is written as "index=", the entry's position, "=" and its target.
    EXPECT_EQ(refs, (Strings{"index=0=Works\\a.htm", "index=2=Works\\h.htm"}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
}

// OrderByRelevance puts hits with more query words first. Among equal counts, hits whose title
// holds a query word in any form come first, and otherwise the given order is kept. An empty
// counts vector counts as no words for every hit.
TEST(Relevance, allWordsFirst_thenFewer_titleHitsFirstWithinEach_elseTheOrderGiven) {
    struct Case {
        const char *name;
        Strings refs, titles;
        std::vector<int> counts;
        Strings expected;
    };
    const Case cases[] = {
        {"more words first", {"1", "2", "3"}, {"x", "y", "z"}, {1, 2, 1}, {"2", "1", "3"}},
        {"a title hit first among equals",
         {"1", "2", "3", "4"},
         {"Итоги", "Реформы Петра", "Итоги", "Реформа"},
         {2, 2, 1, 1},
         {"2", "1", "4", "3"}},
        {"stable otherwise", {"1", "2", "3"}, {"a", "b", "c"}, {1, 1, 1}, {"1", "2", "3"}},
        {"a missing count is none", {"1", "2"}, {"a", "b"}, {}, {"1", "2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Titles go through W so that the comparison with the forms of "реформами" and "петр"
        // works on code-page bytes.
        Strings refs = c.refs, titles;
        for (const std::string &t : c.titles)
            titles.push_back(W(t.c_str()));
        std::vector<int> counts = c.counts;
        core::OrderByRelevance(refs, titles, counts, {W("реформами"), W("петр")}, {true, false, false});
        EXPECT_EQ(refs, c.expected);
        ASSERT_EQ(titles.size(), refs.size());
        // Each ref is the 1-based row of its original title, so stoi(ref) - 1 finds the title it
        // started with.
        for (size_t i = 0; i < refs.size(); ++i)
            EXPECT_EQ(titles[i], W(c.titles[static_cast<size_t>(std::stoi(refs[i]) - 1)].c_str()))
                << "titles move with their hits";
    }
}

// WordSearchTexts orders its result by relevance only when Rank is set; otherwise it keeps the
// collection's order.
TEST_F(FormsSearch, rankedTextSearch_listsTextsHoldingAllWordsFirst_titlesWithAWordFirstAmongThem) {
    TFakeFindHost host;
    core::TFindClass request(folder, host);
    request.Query = W("мир реформ");
    // Forms and Rank are settings the request reads on each run; the same request is reused,
    // changing them between runs.
    request.Forms = true;
    request.Rank = true;
    ASSERT_TRUE(request.WordSearchTexts());
    // h holds both; then those holding one, whose titles hold none but b's («О реформах»).
    EXPECT_EQ(request.ResultRefs, (Strings{"h.htm", "b.htm", "a.htm", "c.htm", "f.htm"}));
    request.Rank = false;
    request.WordSearchTexts();
    EXPECT_EQ(request.ResultRefs, (Strings{"a.htm", "b.htm", "c.htm", "f.htm", "h.htm"})) << "the collection's order";
    request.Forms = false;
    request.Rank = true;
    request.WholeWord = true;
    request.Query = W("мир труд");
    request.WordSearchTexts();
    EXPECT_EQ(request.ResultRefs, (Strings{"f.htm", "h.htm"})) << "the exact search ranks too";
}

// TFormsQuery finds the phrase's words one after another, each in any form. A sentence end,
// another word order, a different short word or a longer word breaks the match. A hit is {start,
// length}: "реформе образования" at 2 is 7 + 1 + 11 = 19 long, and with three blank characters
// between the words it is 21.
TEST(FormsPhrase, theWordsOfAPhraseFollowOneAnotherInAnyOfTheirForms) {
    struct Case {
        const char *name, *query, *text;
        core::TFindHit expected;
    };
    // «о » is 2 characters, so a hit there starts at 2.
    const Case cases[] = {
        {"each word in another form", "реформы образования", "о реформе образования в России", {2, 19}},
        {"blanks of any kind count as one", "реформы образования", "о реформе \xc2\xa0 образования", {2, 21}},
        {"a sentence between them", "реформы образования", "о реформе. Образования", {}},
        {"in another order", "образования реформы", "о реформе образования", {}},
        {"a short word matches only itself", "война и мир", "войны и мира", {0, 12}},
        {"another short word", "война и мир", "войны а мира", {}},
        {"a longer word is no form", "война и мир", "войны и мирный", {}},
        {"the signs between the words count", "северо-западный", "на северо-западном краю", {3, 15}},
        {"a blank is no hyphen", "северо-западный", "на северо западном краю", {}},
        {"one word, the first of its forms", "реформами", "реформатор и реформы", {13, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::TFormsQuery query(W(c.query));
        // Every find starts at position 0, and TFindText is given no mark positions.
        EXPECT_EQ(query.Find(core::TFindText(U16(c.text), {}), 0), c.expected);
    }
}

// Hit starts and lengths count the mark as a character of the text, so positions after it are one
// higher.
TEST(FormsPhrase, aPassedOverMarkPartsNoWord_andAFindFromInsideAWordSkipsIt) {
    // A comment mark's picture inside «реформой».
    std::u16string text = U16("реформой и реформы");
    // U+FFFC goes in at index 4 and its position is handed to TFindText, so the find passes over
    // it and «реформой» still reads as one word. Its hit spans 9 characters: the 8 letters plus
    // the mark.
    text.insert(4, 1, u'\uFFFC');
    const core::TFindText find(text, {4});
    core::TFormsQuery query(W("реформа"));
    EXPECT_EQ(query.Find(find, 0), (core::TFindHit{0, 9}));
    // A find that starts at 2 lies inside the first word, so that word is skipped rather than
    // matched from its middle. The next form starts at 12, that is 9 plus " и ".
    EXPECT_EQ(query.Find(find, 2), (core::TFindHit{12, 7})) << "from inside the first word: the next one";
    EXPECT_EQ(query.Count(find), 2);
    core::TFormsQuery phrase(W("реформа и реформа"));
    // The phrase hit runs from 0 across both words and the mark, 19 characters in all.
    EXPECT_EQ(phrase.Find(find, 0), (core::TFindHit{0, 19}));
}

// PhraseSearch(true) searches the texts. With Forms on, "Реформой образования" matches, while
// "реформа. Образование" does not because a sentence end stands between the words.
TEST_F(FormsSearch, phraseSearch_keepsTheTextsWhereTheWordsFollowOneAnotherInAnyForm) {
    folder.Build({
        {"near.htm", W("Рядом"), Page("Рядом", "<p>Реформой образования занялись</p>")},
        {"apart.htm", W("Порознь"), Page("Порознь", "<p>реформа. Образование потом</p>")},
        {"exact.htm", W("Точно"), Page("Точно", "<p>реформы образования</p>")},
    });
    TFakeFindHost host;
    core::TFindClass request(folder, host);
    request.Query = W("реформы образования");
    request.Forms = true;
    ASSERT_TRUE(request.PhraseSearch(true));
    EXPECT_EQ(request.ResultRefs, (Strings{"near.htm", "exact.htm"}));
    // Without forms, only the phrase exactly as typed is found.
    request.Forms = false;
    request.PhraseSearch(true);
    EXPECT_EQ(request.ResultRefs, (Strings{"exact.htm"})) << "without forms, the phrase as typed";
}

// PhraseSearch(false) searches the ContentsTree captions. "Войны и мира" holds the phrase in other
// forms; "Война, мир" lacks the "и" and has a comma.
TEST_F(FormsSearch, contentsPhrase_keepsTheCaptionsHoldingThePhraseInAnyForm) {
    const core::TContentsEntries entries = {
        {W("Войны и мира страницы"), "Works\\a.htm", 0},
        {W("Война, мир"), "Works\\b.htm", 0},
    };
    TFakeFindHost host;
    core::TFindClass request(folder, host);
    request.Query = W("война и мир");
    request.Forms = true;
    request.ContentsTree = &entries;
    ASSERT_TRUE(request.PhraseSearch(false));
    EXPECT_EQ(request.ResultRefs, (Strings{"index=0=Works\\a.htm"}));
}

// A viewer whose find by forms is the core rule, recording the marking and the current hit.
class TFormsTarget : public TFakeTarget {
public:
    using TFakeTarget::TFakeTarget;
    // The find starts at the caret and uses the core TFormsQuery. A hit is selected, the caret
    // moves past it and its start is recorded; with no hit, the selection stays and false is
    // returned.
    bool FindForms(const std::string &what) override {
        core::TFormsQuery query(what);
        const core::TFindHit hit = query.Find(core::TFindText(Text, {}), static_cast<size_t>(Caret_));
        if (hit.Start < 0)
            return false;
        SelStart_ = static_cast<int>(hit.Start);
        SelLength_ = static_cast<int>(hit.Length);
        Caret_ = SelStart_ + SelLength_;
        Hits.push_back(SelStart_);
        return true;
    }
    // Records each marking by forms; the fake's list of exact markings is left untouched.
    void HighlightForms(const std::vector<std::string> &words) override {
        Shown = true;
        MarkedForms.push_back(words);
    }
    // Records the current hit's start, or -1 when the walk found none.
    void ShowCurrentHit(bool found) override { Current.push_back(found ? SelStart_ : -1); }

    std::vector<Strings> MarkedForms;
    std::vector<int> Current;
};

// Four presses with Forms on find the three forms of реформа, pass over "реформатор", and finish
// on the fourth press. HighlightForms is called once, with the typed query word, and nothing is
// marked exactly.
TEST(FormsWalk, enterWalksEveryFormOfTheWord_eachShownAsTheCurrentHit) {
    TTextCollection folder;
    TFakeFindHost host;
    core::TFindClass request(folder, host);
    core::TFindTextState state;
    // реформа at 0, реформы at 9, реформатор at 18 (no form), реформе at 31.
    TFormsTarget target(W("<p>реформа, реформы; реформатор и реформе</p>"));
    request.Query = W("реформами");
    request.Forms = true;
    std::vector<core::TFindOutcome> outcomes;
    // Every press shares the same state, so each one continues from the previous hit.
    for (int i = 0; i < 4; ++i)
        outcomes.push_back(request.FindInText(target, state, true, false));
    EXPECT_EQ(target.Hits, (std::vector<int>{0, 9, 31}));
    EXPECT_EQ(outcomes.back(), core::TFindOutcome::Finished);
    EXPECT_EQ(target.Current, (std::vector<int>{0, 9, 31, -1})) << "each hit in its own colour, none at the end";
    EXPECT_EQ(target.MarkedForms, (std::vector<Strings>{{W("реформами")}}));
    EXPECT_TRUE(target.Marked.empty()) << "no exact marking";

    // The text opened from a result line: marked by forms, the first form found.
    TFormsTarget opened(W("<p>о реформах</p>"));
    state.QueryWords = {W("реформа")};
    // With the last argument true, the opened text is marked by forms and moved to its first form,
    // "реформах" at 2.
    request.ShowHitsInText(opened, state, 3, false, false, true);
    EXPECT_EQ(opened.Hits, (std::vector<int>{2}));
    EXPECT_EQ(opened.MarkedForms.size(), 1u);
    EXPECT_EQ(opened.Current, (std::vector<int>{2}));
}

// With forms on, only "реформах" counts, because "реформаторах" is another word. The exact hint
// counts every place where the letters occur, which is two here.
TEST_F(FormsSearch, theHintCountsTheHitsOfEveryForm) {
    const core::TTextHint forms = core::TextHint(folder, "Works\\b.htm", {W("реформа")}, false, false, true);
    EXPECT_TRUE(forms.Read);
    EXPECT_EQ(forms.Occurrences, 1) << "«реформах»; «реформаторах» is another word";
    EXPECT_EQ(forms.Sentence, W("о реформах и реформаторах"));
    const core::TTextHint exact = core::TextHint(folder, "Works\\b.htm", {W("реформа")}, false, false);
    EXPECT_EQ(exact.Occurrences, 2) << "parts of words without forms";
}

// CurrentHitMark chooses a back colour for the current hit that differs from both the text colour
// and the back colour of the marks. When the marks have no colours, the choice is the same as for
// white on black.
TEST(CurrentHitMark, standsApartFromBothColoursOfTheMarks) {
    struct Case {
        const char *name;
        core::TMark marks;
        uint32_t expectedBack;
    };
    const Case cases[] = {
        {"white on black: orange", {0xFFFFFF, 0x000000}, 0x0096FF},
        {"on orange: yellow", {0x000000, 0x0090F0}, 0x00FFFF},
        {"orange text on yellow: blue", {0x0096FF, 0x00FFFF}, 0xC8501E},
        {"no colours: orange", {core::kNoColor, core::kNoColor}, 0x0096FF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::CurrentHitMark(c.marks).BackColor, c.expectedBack);
    }
}

// PlaceClearOf returns the window's new top-left corner, keeping an 8-unit margin from the hit. A
// hit at y 420 that is 16 high puts a 300-high window at 420 - 8 - 300 = 112 above it or at 420 +
// 16 + 8 = 444 below it, whichever is nearer. When neither fits on the screen the window goes
// beside the hit, at 500 + 60 + 8 = 568. When nothing fits, it stays where it was.
TEST(PlaceClearOf, theSearchWindowMovesOffTheHitToTheNearestPlaceOnTheScreen) {
    struct Case {
        const char *name;
        core::TScreenBox window, hit;
        std::pair<int, int> expected;
    };
    const core::TScreenBox screen{0, 0, 1280, 900};
    const Case cases[] = {
        {"covers nothing: stays", {100, 100, 500, 300}, {700, 500, 60, 16}, {100, 100}},
        {"over the hit: above it, nearer", {300, 200, 500, 300}, {400, 420, 60, 16}, {300, 412 - 300}},
        {"over the hit: below it, nearer", {300, 300, 500, 300}, {400, 420, 60, 16}, {300, 444}},
        {"near the top: below it", {300, 50, 500, 300}, {400, 120, 60, 16}, {300, 144}},
        {"the margin counts", {100, 100, 500, 300}, {100, 405, 60, 16}, {100, 97}},
        {"too tall for above or below: beside", {300, 0, 500, 900}, {500, 400, 60, 16}, {568, 0}},
        {"nowhere fits: stays", {0, 0, 1280, 900}, {500, 400, 60, 16}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::PlaceClearOf(c.window, c.hit, screen), c.expected);
    }
}

} // namespace
