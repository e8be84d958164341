// The displayed text that core works out for a page against the one a real document builds: on
// tricky pages written by hand, on thousands of generated ones, and on every text of the sample
// collection. Where core claims an exact answer, the two texts must be equal in the form in which
// every find gives the same hits; the title must be the same; and finds of phrases cut from the
// page must agree.
#include "../core/viewer_tricky_html.h"
#include "html_viewer_fixture.h"

#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/search/index_builder.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"
#include "core/viewer/displayed_text.h"
#include "core/viewer/find_rule.h"
#include "core/viewer/viewer_paths.h"

#include "platform/html_document.h"

#include <filesystem>
#include <random>
#include <set>
#include <sstream>

using viewertest::W;

namespace {

// Renders text for failure messages. Printable ASCII stays as is, and characters whose
// Windows-1251 byte is 0xC0 or above (А..я) are written as UTF-8. Anything else becomes its hex
// code in angle brackets, so an invisible U+2029 shows as "<2029>" and cannot hide a difference.
std::string Escaped(std::u16string_view text) {
    std::ostringstream out;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F)
            out << static_cast<char>(c);
        else if (const auto b = core::UnicodeToCp1251(c); b && *b >= 0xC0)
            out << core::Cp1251ToUtf8(std::string(1, static_cast<char>(*b)));
        else
            out << "<" << std::hex << static_cast<int>(c) << std::dec << ">";
    }
    return out.str();
}

// Where the two texts part, shown with a little context.
std::string Difference(std::u16string_view a, std::u16string_view b) {
    // i stops at the first unequal unit, or at the shorter length when one text is a prefix of the
    // other.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // Context starts up to 30 units before the split and runs 70 units. A split at 100 shows units
    // 70..139 of both texts, and substr clips at the end of each.
    const size_t from = i > 30 ? i - 30 : 0;
    return "at " + std::to_string(i) + "\n  document: " + Escaped(a.substr(from, 70)) +
           "\n  core:     " + Escaped(b.substr(from, 70));
}

// The words a reader finds in a shown text, lower-cased: the text in Windows-1251, what the code
// page lacks as a blank, split as the index splits.
std::set<std::string> ShownWords(std::u16string_view text) {
    // A character that Windows-1251 cannot hold, or that maps to byte 0, becomes a space. It then
    // separates words instead of gluing its neighbours together or ending the string.
    std::string bytes;
    for (const char16_t c : text) {
        const auto b = core::UnicodeToCp1251(c);
        bytes += b && *b ? static_cast<char>(*b) : ' ';
    }
    std::set<std::string> words;
    // The set drops duplicates and order, so pages are compared only by which words appear.
    for (const std::string &word : core::SplitWords(bytes, false))
        words.insert(core::Cp1251LowerCase(word));
    return words;
}

// The keywords the index builder takes from a page.
std::set<std::string> IndexedWords(const std::string &html) {
    // Each keyword line is read up to its first tab, and the next line starts after the following
    // CRLF. The page name and title passed here are fixed, so only the HTML decides the words.
    core::TIndexBuilder builder;
    builder.AddText("t.htm", "T", html);
    const std::string index = builder.KeywordIndex();
    std::set<std::string> words;
    for (size_t at = 0; at < index.size();) {
        const size_t tab = index.find('\t', at);
        words.insert(index.substr(at, tab - at));
        at = index.find("\r\n", tab) + 2;
    }
    return words;
}

// Words return to UTF-8 in set order, separated by spaces. This gives readable messages and lets
// the collection test compare two word lists as strings.
std::string Joined(const std::set<std::string> &words) {
    std::string out;
    for (const std::string &w : words)
        out += core::Cp1251ToUtf8(w) + " ";
    return out;
}

// The pages of the sample collection: every .htm and .html member of its archive.
std::vector<std::string> SamplePages(const core::TCollection &collection) {
    // Walks the archive's folder tree depth-first with an explicit stack, building
    // backslash-joined paths. Each folder's entries occupy FirstEntry..FirstEntry+EntryCount-1. A
    // folder entry's Offset is the index of its child folder.
    std::vector<std::string> pages;
    const auto &archive = collection.Archive;
    struct Frame {
        int folder;
        std::string prefix;
    };
    std::vector<Frame> stack{{archive.RootFolder(), ""}};
    while (!stack.empty()) {
        const Frame f = stack.back();
        stack.pop_back();
        const core::TArchiveFolder &folder = archive.Folders()[static_cast<size_t>(f.folder)];
        for (int k = 0; k < folder.EntryCount; ++k) {
            const core::TArchiveEntry &e = archive.Entries()[static_cast<size_t>(folder.FirstEntry + k)];
            // strnlen bounds the read by kArchiveNameSize, so a name that fills the whole field is
            // read without a terminator.
            const std::string name(e.Name, strnlen(e.Name, core::kArchiveNameSize));
            // Only the upper-case suffixes ".HTM" and ".HTML" are matched. The length check rules
            // out a name that is just ".HTM".
            if (e.Kind == core::kArchiveFolder)
                stack.push_back({e.Offset, f.prefix + name + "\\"});
            else if (name.size() > 4 && (name.ends_with(".HTM") || name.ends_with(".HTML")))
                pages.push_back(f.prefix + name);
        }
    }
    return pages;
}

// Phrases cut from the document's own text (those that Windows-1251 can hold), a few of them
// reaching over block ends, for the find comparison.
std::vector<std::string> PhrasesOf(std::u16string_view text, std::mt19937 &rng) {
    // A text under four units gives no phrases. Each of the 12 tries cuts a short run from a
    // random start, which may cross block separators.
    std::vector<std::string> out;
    if (text.size() < 4)
        return out;
    std::uniform_int_distribution<size_t> start(0, text.size() - 2);
    std::uniform_int_distribution<size_t> length(1, 14);
    for (int k = 0; k < 12; ++k) {
        const size_t from = start(rng);
        std::string phrase;
        bool ok = true;
        for (size_t i = from; i < std::min(text.size(), from + length(rng)); ++i) {
            const auto b = core::UnicodeToCp1251(text[i]);
            // Once a character fails, ok stays false for the rest of the try. The phrase is then
            // discarded whole rather than shortened around the gap.
            ok = ok && b && *b != 0;
            if (ok)
                phrase += static_cast<char>(*b);
        }
        if (ok && !phrase.empty())
            out.push_back(phrase);
    }
    return out;
}

// Exact is core's own claim that the page lies within its model. The tests decide from it whether
// a mismatch counts. Detail holds the first explanation worth printing.
struct TComparison {
    bool Exact = false;
    bool SameText = false;      // equal in the find-equivalent form
    bool SamePositions = false; // equal as they stand
    bool SameTitle = false;
    std::string Detail;
};

// Loads the page into a real document and compares it with core's reading of the same bytes.
TComparison Compare(platform::THtmlDocument &doc, const std::string &html, const core::TStyleSheetReader &sheets,
                    std::mt19937 &rng) {
    // SameText compares both texts after FindEquivalentText, while SamePositions needs the raw
    // texts to match unit for unit, block separators included. Detail reports the text difference
    // first, and the title only when the texts agree.
    TComparison r;
    const core::TDisplayedPage page = core::DisplayedPage(html, sheets);
    r.Exact = page.Exact;
    const std::u16string &shown = doc.DisplayedText();
    const std::u16string a = core::FindEquivalentText(shown);
    const std::u16string b = core::FindEquivalentText(page.Text);
    r.SameText = a == b;
    r.SamePositions = shown == page.Text;
    r.SameTitle = doc.Title() == page.Title;
    if (!r.SameText)
        r.Detail = Difference(a, b);
    else if (!r.SameTitle)
        r.Detail = "title: document \"" + core::Cp1251ToUtf8(doc.Title()) + "\", core \"" +
                   core::Cp1251ToUtf8(page.Title) + "\"";
    // The finds run only when the texts agree. Each phrase is tried with all four combinations of
    // whole-word and match-case. Only whether a hit exists is compared, not where it is. Any
    // disagreement clears SameText and replaces Detail, so the last disagreement is the one
    // reported.
    if (r.SameText)
        for (const std::string &phrase : PhrasesOf(shown, rng))
            for (const bool whole : {false, true})
                for (const bool matchCase : {false, true}) {
                    const int viewer = doc.FindText(phrase, 0, whole, matchCase);
                    const int64_t ours = core::FindInDisplayedText(page.Text, phrase, 0, whole, matchCase);
                    if ((viewer >= 0) != (ours >= 0)) {
                        r.SameText = false;
                        r.Detail = "find \"" + core::Cp1251ToUtf8(phrase) + "\" whole=" + std::to_string(whole) +
                                   " case=" + std::to_string(matchCase) + ": document " + std::to_string(viewer) +
                                   ", core " + std::to_string(ours);
                    }
                }
    return r;
}

// Random pages from the pieces real and broken pages are made of.
class TPageGenerator {
public:
    // Each generator owns its engine, so a page depends only on its seed and can be rebuilt from
    // it.
    explicit TPageGenerator(unsigned seed) : m_rng(seed) {}

    // A page is 1 to 60 pieces. A head-like prefix is added in 30 % of cases, a body opener in 30
    // % and a closer in 40 %. The page is converted to Windows-1251 only at the end, so a literal
    // UTF-8 no-break space or ellipsis becomes its code page byte.
    std::string Page() {
        std::string out;
        const int pieces = Pick(1, 60);
        if (Chance(30))
            out += Pick({"<html>", "<HTML>", "<html><head><title> Заголовок &amp; окно\n </title></head>",
                         "<head><title>Т</title><style>p { color: red }</style></head>\nтекст после head<body>",
                         "<!DOCTYPE html>", "<?xml version=\"1.0\"?>", "<meta charset=windows-1251>"});
        if (Chance(30))
            out += Pick({"<body>", "<BODY bgcolor=white>", "<qt>"});
        for (int i = 0; i < pieces; ++i)
            out += Piece();
        if (Chance(40))
            out += Pick({"</body></html>", "</html>", "</body>", "\r\n"});
        return W(out.c_str());
    }

private:
    // Draws 0..99 and compares it against percent, so Chance(30) is true on 30 of the 100
    // outcomes.
    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(m_rng) < percent; }
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // Picks one item uniformly by drawing an index in 0..size-1.
    const char *Pick(std::initializer_list<const char *> items) {
        return *(items.begin() + Pick(0, static_cast<int>(items.size()) - 1));
    }

    // Besides words and punctuation, the fragments cover white-space runs with CR, LF and tabs.
    // They include entities that are valid, upper-case, unterminated, empty or out of range
    // ("&#0;", "&#x;", "&#65537;"), and unknown names. Soft hyphens inside a word and raw UTF-8
    // characters are there too.
    std::string Text() {
        return Pick({"мир",
                     "Война и мир",
                     " и ",
                     "word",
                     "WORD",
                     "ёлка",
                     "Ёж",
                     "1812",
                     "северо-западный",
                     ",",
                     ".",
                     " ",
                     "  ",
                     "\n",
                     "\r\n",
                     "\t",
                     " \n ",
                     "&nbsp;",
                     "\xC2\xA0",
                     "&amp;",
                     "&AMP;",
                     "&amp",
                     "&lt;",
                     "&gt",
                     "&#1071;",
                     "&#x44F;",
                     "&#150;",
                     "&mdash;",
                     "&foo;",
                     "&#0;",
                     "&#65537;",
                     "&#x;",
                     "& x",
                     "&laquo;мир&raquo;",
                     "&quot;",
                     "a&b",
                     "&#32;",
                     "&#10;",
                     "&#160;",
                     "x&nbsp;&nbsp;y",
                     "«",
                     "—",
                     "&percnt;",
                     "&shy;",
                     "мир&shy;ной",
                     "\xE2\x80\xA6"});
    }

    // One of thirteen equally likely branches is drawn, and branches 0..2 give text, so about
    // three pieces in thirteen are text. The rest are families of markup: inline, block, breaks
    // and pictures, lists, tables, preformatted, comments and declarations, odd attributes, head
    // elements, and stray closing tags from the default branch.
    std::string Piece() {
        switch (Pick(0, 12)) {
        case 0:
        case 1:
        case 2:
            return Text();
        case 3:
            return Pick({"<b>",
                         "</b>",
                         "<i>",
                         "</i>",
                         "<span>",
                         "</span>",
                         "<font face=\"Arial\" size=+1>",
                         "</font>",
                         "<a href=\"x.htm\">",
                         "</a>",
                         "<a name=top>",
                         "<u>",
                         "</u>",
                         "<sub>",
                         "</sub>",
                         "<sup>",
                         "<small>",
                         "<x-y>",
                         "</x-y>",
                         "<o:p>",
                         "</o:p>",
                         "<nobr>",
                         "</nobr>",
                         "<B>",
                         "</B>",
                         "<em>",
                         "<strong>",
                         "<code>",
                         "<tt>",
                         "</tt>"});
        case 4:
            return Pick({"<p>", "</p>", "<P ALIGN=CENTER>", "<p class=\"x\"/>", "<div>", "</div>", "<div align=right>",
                         "<h1>", "</h1>", "<h2>", "</h2>", "<h3>", "</h3>", "<blockquote>", "</blockquote>", "<center>",
                         "</center>", "<address>", "</address>"});
        case 5:
            return Pick({"<br>", "<br/>", "<BR />", "<br>\n", "<hr>", "<hr/>", "<img src=\"a.gif\">",
                         "<img src=a.gif alt=\"картинка\" title=\"подпись\">", "<IMG SRC='b.gif' WIDTH=10>",
                         "<img src=\"c.gif\" align=left>", "<wbr>"});
        case 6:
            return Pick({"<ul>", "</ul>", "<ol>", "</ol>", "<li>", "</li>", "<ul><li>", "</li></ul>", "<dl>", "</dl>",
                         "<dt>", "<dd>", "</dd>", "<ul type=square>", "<ol>\n<li>"});
        case 7:
            return Pick({"<table>",        "<table border=1 cellpadding=\"4\">",
                         "</table>",       "<tr>",
                         "</tr>",          "<td>",
                         "</td>",          "<th>",
                         "</th>",          "<td colspan=2>",
                         "<td rowspan=2>", "<td rowspan=\"3\" colspan=2>",
                         "<caption>",      "</caption>",
                         "<thead>",        "<tbody>",
                         "</tbody>",       "<tr>\n<td>",
                         "</td>\n</tr>",   "<td colspan=0>",
                         "<td rowspan=x>", "<td colspan=\" 2 \">",
                         "</td><td>"});
        case 8:
            return Pick({"<pre>", "</pre>", "<pre>\n", "<pre>\r\n", "\n</pre>", "<PRE>  код\n  отступ</PRE>"});
        case 9:
            return Pick({"<!-- комментарий -->", "<!-- <p>скрыто</p> -->", "<!---->", "<!DOCTYPE x>", "<!-- a",
                         "<?php x ?>", "<!x>"});
        case 10:
            return Pick({"<p title=\"a > b\">", "<a href=\"x/y.htm\" onclick=\"return a>b\">",
                         "<p style=\"color:red\">", "<span class='x>y'>", "<td width=\"50%\">", "<p\nalign=center>",
                         "<b/>", "<i />", "<p =x>", "<font color=>"});
        case 11:
            return Pick({"<title>второй</title>", "<head>", "</head>", "<style>b{}</style>", "<meta name=x>",
                         "<link rel=stylesheet href=\"s.css\">", "<body>", "</body>", "<html>", "</html>"});
        default:
            return Pick({"</p>", "</div>", "</li>", "</td>", "</tr>", "</table>", "</ul>", "</ol>", "</h1>", "</i>",
                         "</span>", "</font>", "</a>", "</nobr>", "</pre>", "</caption>", "</zzz>"});
        }
    }

    std::mt19937 m_rng;
};

// Each test calls viewertest::App() before building any document.
class DisplayedTextEquivalence : public ::testing::Test {
protected:
    void SetUp() override { viewertest::App(); }
};

// The extra cases and the shared tricky pages must all be within the model and match the document
// in every respect, block positions included. One document is reloaded for every case. The fixed
// seed 7 makes the phrase picks repeat from run to run.
TEST_F(DisplayedTextEquivalence, handWrittenTrickyPages_readAsTheDocumentReadsThem) {
    struct Case {
        const char *name;
        const char *html;
    };
    const Case extra[] = {
        {"text after a div without children joins", "<div>один</div>два<div><b>три</b></div>четыре"},
        {"text between head and body is hidden", "<html><head><title>T</title></head>\nскрыто<body>видно</body>"},
        {"nobr makes blanks unbreakable", "<p>a <nobr>b c\nd</nobr> e</p>"},
        {"pre keeps blanks and breaks at LF, drops CR", "<pre>\r\n  a\r\n\tb  c\n</pre>после"},
        {"stray text in tables", "<table>x<tr>y<td>a</td>z<td>b</td></tr>w</table>после"},
        {"spans", "<table><tr><td rowspan=2>A</td><td>B</td></tr><tr><td>C</td></tr><tr><td colspan=3>D</td>"
                  "<td>E</td></tr></table>"},
        {"caption goes before the table", "до<table><caption>подпись</caption><tr><td>a</td></tr></table>после"},
        {"cells without rows", "<td>a<td>b</td><tr><td>c</table>d"},
        {"nested tables", "<table><tr><td>a<table><tr><td>b</td></tr></table>c</td><td>d</td></tr></table>e"},
        {"lists and text after them", "<ul><li>foo</ul>Blah<ol><li>x<li>y</ol> z"},
        {"a paragraph closes inline elements of a paragraph", "<p><b>Foo<p>Bar</b> baz"},
        {"br and blanks", "a <br> b<br>\n c <br/>d"},
        {"images collapse the next blank", "a<img src=x.gif>  b <img src=y.gif>c"},
        {"clipboard fragment", "<html><body>вне<!--StartFragment-->внутри<!--EndFragment-->вне</body></html>"},
        {"entities without semicolon and unknown ones", "&amp x &AMP; &foo; &#1071 &#x44f; &#150; a&b &percnt;"},
        {"hr between texts", "до<hr>после<hr/>конец"},
        {"definition lists", "<dl><dt>Термин<dd>Определение<dt>Второй</dl>хвост"},
        {"headings close", "<h1>Заголовок</h1>текст<h2>второй</h2>"},
        {"two titles: the last one counts", "<title>первый</title><p>текст<title>второй</title>"},
    };
    std::vector<Case> cases(extra, extra + std::size(extra));
    for (const auto &p : viewertest::kTrickyPages)
        cases.push_back({p.Name, p.Html});
    platform::THtmlDocument doc(nullptr);
    std::mt19937 rng(7);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string html = W(c.html);
        doc.LoadFromString(html);
        // The braces give an empty style-sheet reader, matching the DisplayedPage call without
        // sheets in the message below.
        const TComparison r = Compare(doc, html, {}, rng);
        EXPECT_TRUE(r.Exact);
        EXPECT_TRUE(r.SameText) << r.Detail;
        EXPECT_TRUE(r.SameTitle) << r.Detail;
        EXPECT_TRUE(r.SamePositions) << "block structure differs: "
                                     << Difference(doc.DisplayedText(), core::DisplayedPage(html).Text);
    }
}

// Pages core calls inexact are skipped, not compared. The loop stops after five failures so the
// log stays readable. At least 90 % of the pages must be exact: with 3000 pages, exact must exceed
// 2700. Matching positions are counted and recorded as a test property but not required.
TEST_F(DisplayedTextEquivalence, generatedPages_readAsTheDocumentReadsThem) {
    platform::THtmlDocument doc(nullptr);
    std::mt19937 rng(11);
    int exact = 0, samePositions = 0, failures = 0;
    const int pages = 3000;
    for (int i = 0; i < pages && failures < 5; ++i) {
        // Seeding with 1000 + i ties "page i" in a report to one reproducible page. The index test
        // below uses the same seeds, so both tests see the same pages.
        TPageGenerator generator(static_cast<unsigned>(1000 + i));
        const std::string html = generator.Page();
        doc.LoadFromString(html);
        const TComparison r = Compare(doc, html, {}, rng);
        if (!r.Exact)
            continue;
        ++exact;
        samePositions += r.SamePositions;
        if (!r.SameText || !r.SameTitle) {
            ++failures;
            ADD_FAILURE() << "page " << i << " " << r.Detail << "\n" << core::Cp1251ToUtf8(html);
        }
    }
    EXPECT_GT(exact, pages * 9 / 10) << "the generated pages should mostly be within the model";
    RecordProperty("same_positions", samePositions);
}

// Needs the packed sample collection next to the program. Every HTML member is loaded through the
// document, and core reads the same source with style sheets fetched through the document too.
TEST_F(DisplayedTextEquivalence, everyTextOfTheSampleCollection_readsAsTheDocumentReadsIt) {
    const std::filesystem::path program = QM_SAMPLE_PROGRAM_DIR;
    ASSERT_TRUE(std::filesystem::exists(program / "XX_bin.dat")) << "the build packs the sample collection";
    const auto collection = core::OpenCollection(program);
    const std::vector<std::string> pages = SamplePages(*collection);
    ASSERT_GE(pages.size(), 20u);
    platform::THtmlDocument doc(collection.get());
    std::mt19937 rng(3);
    for (const std::string &path : pages) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(doc.LoadFile(path));
        // Each href is resolved against the page's archive path, so "../s.css" from "A\\B\\p.htm"
        // reads "A\\s.css". A nullopt from ReadFile is passed straight back to core.
        const core::TStyleSheetReader sheets = [&](const std::string &href) -> std::optional<std::string> {
            return doc.ReadFile(core::ResolveLink(path, href));
        };
        // doc.Source() gives core the bytes the document loaded instead of reading the file a
        // second time.
        const TComparison r = Compare(doc, doc.Source(), sheets, rng);
        EXPECT_TRUE(r.Exact);
        EXPECT_TRUE(r.SameText) << r.Detail;
        EXPECT_TRUE(r.SameTitle) << r.Detail;
        EXPECT_TRUE(r.SamePositions) << Difference(doc.DisplayedText(), core::DisplayedPage(doc.Source(), sheets).Text);
    }
}

// For exact pages, the words the index builder stores must equal the words a reader sees, both
// lower-cased and split the same way. Pages outside the model are skipped before loading.
TEST_F(DisplayedTextEquivalence, generatedPages_indexTheWordsTheDocumentShows) {
    platform::THtmlDocument doc(nullptr);
    int failures = 0;
    for (int i = 0; i < 1500 && failures < 5; ++i) {
        TPageGenerator generator(static_cast<unsigned>(1000 + i));
        const std::string html = generator.Page();
        if (!core::DisplayedPage(html).Exact)
            continue;
        doc.LoadFromString(html);
        const std::set<std::string> shown = ShownWords(doc.DisplayedText());
        const std::set<std::string> indexed = IndexedWords(html);
        if (shown != indexed) {
            ++failures;
            ADD_FAILURE() << "page " << i << "\n  shown:   " << Joined(shown) << "\n  indexed: " << Joined(indexed)
                          << "\n"
                          << core::Cp1251ToUtf8(html);
        }
    }
}

TEST_F(DisplayedTextEquivalence, everyTextOfTheSampleCollection_indexesTheWordsTheDocumentShows) {
    const auto collection = core::OpenCollection(QM_SAMPLE_PROGRAM_DIR);
    const std::vector<std::string> pages = SamplePages(*collection);
    ASSERT_GE(pages.size(), 20u);
    platform::THtmlDocument doc(collection.get());
    for (const std::string &path : pages) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(doc.LoadFile(path));
        // The comparison is between joined strings, so a mismatch prints both word lists in full.
        EXPECT_EQ(Joined(IndexedWords(doc.Source())), Joined(ShownWords(doc.DisplayedText())));
    }
}

// Each page uses something outside the model: white-space set inline or in a style block, a -qt-
// paragraph property, or a linked style sheet with no reader to fetch it. With a reader, the
// linked page stays exact only while its sheet sets nothing unmodelled.
TEST_F(DisplayedTextEquivalence, pagesBeyondTheModel_sayTheyAreInexact) {
    const char *pages[] = {
        "<p style=\"white-space: pre\">a  b</p>",
        "<style>p { white-space: nowrap }</style><p>a b</p>",
        "<p style=\"-qt-paragraph-type:empty\"></p>",
        "<link rel=stylesheet type=\"text/css\" href=\"s.css\"><p>a</p>",
    };
    for (const char *p : pages) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(core::DisplayedPage(W(p)).Exact);
    }
    // A sheet that sets nothing the model leaves out keeps the reading exact.
    const core::TStyleSheetReader plain = [](const std::string &) { return std::string("p { color: red }"); };
    EXPECT_TRUE(core::DisplayedPage(W(pages[3]), plain).Exact);
    const core::TStyleSheetReader pre = [](const std::string &) { return std::string("p { white-space: pre }"); };
    EXPECT_FALSE(core::DisplayedPage(W(pages[3]), pre).Exact);
    // After the byte order mark, 0xC3 starts a two-byte sequence but '(' is no continuation byte,
    // so the UTF-8 is broken.
    EXPECT_FALSE(core::DisplayedPage("\xEF\xBB\xBF<p>a\xC3(</p>").Exact) << "broken UTF-8";
}

} // namespace
