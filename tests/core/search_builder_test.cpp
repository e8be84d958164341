/*
 * Tests the path from a page's HTML to the search index files and back. HtmlTitle and
 * HtmlVisibleText turn a page into its title and the text the viewer shows. TIndexBuilder splits
 * that text into lower-case keywords and produces the file index and the keyword index, which the
 * search engine reads back. The CollectionIndex fixture writes an archive holding rr.txt,
 * struct.txt, contents lists and pages, then opens it as a collection. The tests check which texts
 * CollectionTexts picks and in what order, and what WriteCollectionIndex writes to disk. Failures
 * to open the archive or a contents list surface as EFOpenError.
 */
#include "search_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/collection/collection.h"
#include "core/layout/read_struct.h"
#include "core/search/html_visible_text.h"
#include "core/search/index_builder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using searchtest::Refs;
using testutil::W;
using Strings = std::vector<std::string>;

// One table row: a label for SCOPED_TRACE, the input HTML as code-page bytes, and the expected
// result.
struct TextCase {
    const char *name;
    std::string html;
    std::string expected;
};

// HtmlTitle takes the first complete <title> element, decodes entities into code-page bytes, folds
// whitespace runs into one blank and trims the ends. A title that never closes yields an empty
// string. "#:#" gets a blank inserted because that sequence separates a file name from its title
// in the file index.
TEST(HtmlTitle, cases_decodeEntitiesAndFoldBlanks) {
    const TextCase cases[] = {
        {"plain title", W("<html><head><title>Реформы Петра</title></head>"), W("Реформы Петра")},
        {"tag case and attributes do not matter", W("<TITLE lang=ru>Война</Title>"), W("Война")},
        {"entities become Windows-1251 characters", W("<title>Образ &laquo;Шинели&raquo; &mdash; итоги</title>"),
         W("Образ «Шинели» — итоги")},
        {"numeric entities, decimal and hex", "<title>&#1025;&#x451;&#65;&#X42;</title>", W("ЁёAB")},
        {"a character the code page lacks becomes a blank", "<title>a&#8730;b</title>", "a b"},
        {"runs of blanks, tabs and line ends become one blank, ends trimmed", "<title>\r\n  one\t\ttwo \r\n</title>",
         "one two"},
        {"no title", "<html><body>text</body></html>", ""},
        {"a title that is not closed gives none", "<title>open", ""},
        {"the first title counts", "<title>first</title><title>second</title>", "first"},
        {"#:# cannot split the file index line", "<title>a#:#b</title>", "a#: #b"},
        {"tags inside the title are its text", "<title>a <b>b</b></title>", "a <b>b</b>"},
        {"a tag that only starts with title is not a title", "<titles>x</titles><title>y</title>", "y"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::HtmlTitle(c.html), c.expected);
    }
}

// Because every block end adds a blank, each expected text ends in one, and the cell case ends in
// two. &#0; decodes to a NUL byte, which then turns into a blank just as a literal NUL does.
TEST(HtmlVisibleText, cases_dropMarkupAndKeepWhatTheReaderSees) {
    // The text the viewer shows: a blank for each block, line or cell end (the last block's too).
    const TextCase cases[] = {
        {"head, title, style and script are not visible",
         "<html><head><title>T</title><style>p{x}</style><script>var a = '<p>';</script></head><body>seen</body>",
         "seen "},
        {"inline tags join the text around them", "<p>sl<b>ov</b>o <span>x</span>y</p>", "slovo xy "},
        {"unknown tags join it too, as the viewer shows them", "a<x-y>b<o:p>c", "abc "},
        {"line breaks and cells stand for a blank", "one<br>two<td>three</td>", "one two three  "},
        {"a comment joins the text around it, as the viewer shows it", "a<!-- <p>hidden</p> -->b", "ab "},
        {"a '<' that opens no tag is text", "a < b <3", "a < b <3 "},
        {"entities decode, unknown ones stay", "&amp;&lt;&nbsp;&foo;&#0;", "&<\xA0&foo;  "},
        {"every named entity decodes; what the code page lacks is a blank",
         "&phi;&Delta;&radic;&thinsp;&rarr;&not;&euro;", "     \xAC\x88 "},
        {"an entity without ';' stays", "&amp x", "&amp x "},
        {"NUL bytes become blanks", std::string("a\0b", 3), "a b "},
        {"an unclosed script hides the rest", "a<script>b", "a "},
        {"closing tags are found without regard to case", "<STYLE>x</Style>y", "y "},
        {"a longer tag name does not close the element", "<style>x</styles>y</style>z", "z "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::HtmlVisibleText(c.html), c.expected);
    }
}

// Keywords are the visible words in lower case, with hyphenated words split in two. Each keyword
// line carries ":n" for every 1-based text number that holds it, and the lines are sorted by byte
// value. The title of a.htm is not indexed.
TEST(IndexBuilder, twoTexts_writeSortedLowerCaseKeywordsWithAscendingNumbers) {
    core::TIndexBuilder builder;
    builder.AddText("a.htm", W("Первый"), W("<title>Первый</title><p>Мир и ТРУД, мир!</p>"));
    builder.AddText("b.htm", W("Второй"), W("<p>труд 1812 северо-западный ёлка</p>"));
    EXPECT_EQ(builder.TextCount(), 2u);
    // The file index holds one "name#:#title" line per AddText call, in call order, each ending in
    // CRLF.
    EXPECT_EQ(builder.FileIndex(), "a.htm#:#" + W("Первый") + "\r\nb.htm#:#" + W("Второй") + "\r\n");
    EXPECT_EQ(builder.KeywordIndex(), "1812\t:2\r\n" + W("ёлка\t:2\r\n") + W("западный\t:2\r\n") + W("мир\t:1\r\n") +
                                          W("северо\t:2\r\n") + W("труд\t:1:2\r\n"))
        << "byte order puts ё (0xB8) before а (0xE0); the title is no visible text";
    // KeywordCount counts distinct keywords: 1812, ёлка, западный, мир, северо and труд make 6.
    EXPECT_EQ(builder.KeywordCount(), 6u);
}

// Names such as phi or Delta must not turn into keywords. The characters they decode to are blanks
// or non-letter bytes, so only the Russian words remain, «мир» among them from inside the quotes.
TEST(IndexBuilder, entityNames_areNoWords_theCharactersTheyStandForAre) {
    core::TIndexBuilder builder;
    builder.AddText("a.htm", "A",
                    W("<p>угол &phi; равен &Delta;x, &radic;2&thinsp;&rarr; предел &not; равно &laquo;мир&raquo;</p>"));
    EXPECT_EQ(builder.KeywordIndex(), W("мир\t:1\r\nпредел\t:1\r\nравен\t:1\r\nравно\t:1\r\nугол\t:1\r\n"));
}

TEST(IndexBuilder, builtIndex_isReadBackByTheEngine) {
    searchtest::TSearchFolder folder;
    core::TIndexBuilder builder;
    builder.AddText("a.htm", "A", W("<p>Пригород и город</p>"));
    builder.AddText("b.htm", "B", W("<p>Городской транспорт</p>"));
    builder.AddText("c.htm", "C", W("<p>Сельское хозяйство</p>"));
    folder.WriteKeywords(builder.KeywordIndex());
    folder.WriteFiles(builder.FileIndex());
    EXPECT_EQ(Refs(searchtest::RunIndexSearch(folder, W("ГОР")).Hits), (Strings{"a.htm", "b.htm"}));
    EXPECT_EQ(Refs(searchtest::RunIndexSearch(folder, W("город"), core::kAnyWord, true).Hits), (Strings{"a.htm"}));
    EXPECT_EQ(Refs(searchtest::RunIndexSearch(folder, W("город хозяйство"), core::kAllWords).Hits), (Strings{}));
    EXPECT_EQ(Refs(searchtest::RunIndexSearch(folder, W("город хозяйство")).Hits),
              (Strings{"a.htm", "b.htm", "c.htm"}));
}

constexpr const char *kTree = "*tree\r\nidnf=";
constexpr const char *kTreeKeys = ";\r\nwidth=200;\r\nselectcolor=0,0,128; selectcolortext=255,255,255\r\nfnlist=";

// A small collection: two sections, a picture section, texts in the collection folder and one outside.
class CollectionIndex : public ::testing::Test {
protected:
    // The archive is written as QM_bin.dat in the temp folder and read back by OpenCollection.
    // rr.txt gives the code QM, the folder Works and the title, and struct.txt names two contents
    // trees and one picture tree. A fatal failure on Listed skips the test body.
    void SetUp() override {
        core::TArchiveWriter writer;
        writer.AddFile("rr.txt", W("Papers\tWorks\tQM\tРефераты\t\r\n\r\nend\r\n"));
        writer.AddFile("struct.txt", std::string(kTree) + "htmltree" + kTreeKeys + "tree1.lst; number=1\r\n" + kTree +
                                         "imgtree" + kTreeKeys + "pics.lst; number=1\r\n" + kTree + "htmltree" +
                                         kTreeKeys + "tree2.lst; number=2\r\n");
        // tree1 lists b.htm twice (once with "=300" after the name) and a file in Other. tree2
        // lists a picture and b.htm again in capitals. These are the duplicates and outsiders that
        // CollectionTexts must drop.
        writer.AddFile("Works\\tree1.lst", W("Works\\b.htm;Раздел Б\r\n\tWorks\\b.htm=300;Глава\r\n"
                                             "\tWorks\\a.htm;Без заголовка\r\nOther\\x.htm;Чужой\r\n"));
        writer.AddFile("Works\\tree2.lst", W("Works\\Sub\\c.html;Третий\r\nWorks\\img\\p.jpg;Рисунок\r\n"
                                             "WORKS\\B.HTM;Снова Б\r\n"));
        // pics.lst belongs to the picture tree, so d.htm is in no contents tree and is found only
        // as a page of the archive.
        writer.AddFile("Works\\pics.lst", W("Works\\d.htm;Не раздел\r\n"));
        writer.AddFile("Works\\a.htm", W("<p>Город</p>"));
        writer.AddFile("Works\\b.htm", W("<title>Текст Б</title><p>Пригород</p>"));
        writer.AddFile("Works\\Sub\\c.html", W("<title></title><p>Деревня</p>"));
        writer.AddFile("Works\\d.htm", W("<title>Д</title><p>Село</p>"));
        writer.AddFile("Works\\img\\p.jpg", "jpeg");
        writer.AddFile("Other\\x.htm", W("<p>Чужой текст</p>"));
        writer.Write(dir.Path() / "QM_bin.dat");
        collection = core::OpenCollection(dir.Path());
        ASSERT_TRUE(collection->Listed);
    }

    // dir is declared before collection, so the collection is destroyed first, before the folder
    // it was opened from is removed.
    testutil::TTempDir dir;
    std::unique_ptr<core::TCollection> collection;
};

TEST_F(CollectionIndex, openCollection_setsTheSettingsTheReaderSets) {
    const auto &g = *collection;
    EXPECT_EQ(g.ProgramFolder, dir.Path());
    EXPECT_EQ(g.CollectionCode, "QM");
    EXPECT_EQ(g.CollectionFolder, "Works\\");
    EXPECT_EQ(g.CollectionTitle, W("Рефераты"));
    // ContentsSections keeps only the two contents trees, not the picture tree, so the second
    // section is tree2.lst.
    ASSERT_EQ(core::ContentsSections(g.LayoutRecords).size(), 2u);
    EXPECT_EQ(core::ContentsSections(g.LayoutRecords)[1]->ListFile, "Works\\tree2.lst");
}

TEST_F(CollectionIndex, texts_comeInContentsOrderThenTheArchivesOtherPages) {
    // Each entry holds the name relative to the collection folder, the full archive path and the
    // first contents caption; d.htm is in no contents tree, so its caption is empty.
    const std::vector<core::TIndexText> expected = {
        {"b.htm", "Works\\b.htm", W("Раздел Б")},
        {"a.htm", "Works\\a.htm", W("Без заголовка")},
        {"Sub\\c.html", "Works\\Sub\\c.html", W("Третий")},
        {"d.htm", "Works\\d.htm", ""},
    };
    EXPECT_EQ(core::CollectionTexts(*collection), expected)
        << "the scroll part is ignored, a text is listed once whatever its case, texts outside the collection "
           "folder and pictures are left out, and pages found only in the archive come last, named in lower case";
}

TEST_F(CollectionIndex, writeCollectionIndex_writesBothFilesForTheReader) {
    // WriteCollectionIndex writes QM_files.idx into the given folder and returns a summary whose
    // Texts is the number of texts indexed.
    const auto summary = core::WriteCollectionIndex(*collection, dir.Path() / "Works");
    EXPECT_EQ(summary.Texts, 4u);
    // The title in the file index comes from the page's <title> when that is not empty, and
    // otherwise from the contents caption: b.htm gets "Текст Б", while c.html's empty title falls
    // back to "Третий".
    EXPECT_EQ(testutil::ReadBytes(dir.Path() / "Works" / "QM_files.idx"),
              "b.htm#:#" + W("Текст Б") + "\r\na.htm#:#" + W("Без заголовка") + "\r\nSub\\c.html#:#" + W("Третий") +
                  "\r\nd.htm#:#" + W("Д") + "\r\n")
        << "without a title the first contents caption names the text";
    // No .part file may be left once the index is written.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Works" / "QM_files.idx.part"));

    // The archive holds no index, so the reader's engine finds the files on the disk.
    const auto run = searchtest::RunIndexSearch(*collection, W("город"));
    // "город" finds b.htm through "Пригород" and a.htm through "Город", in file-index order with
    // their titles. Other\x.htm lies outside the collection folder, so "чужой" finds nothing.
    EXPECT_EQ(run.Hits, (searchtest::THits{{"b.htm", W("Текст Б")}, {"a.htm", W("Без заголовка")}}));
    EXPECT_EQ(Refs(searchtest::RunIndexSearch(*collection, W("село деревня")).Hits), (Strings{"Sub\\c.html", "d.htm"}));
    EXPECT_TRUE(searchtest::RunIndexSearch(*collection, W("чужой")).Hits.empty());
}

TEST_F(CollectionIndex, textWithoutTitleOrCaption_isNamedByItsFileName) {
    // The fixture's collection is released before a new archive is written over the same
    // QM_bin.dat.
    collection.reset();
    core::TArchiveWriter writer;
    writer.AddFile("rr.txt", "Papers\tWorks\tQM\tT\t\r\n\r\nend\r\n");
    writer.AddFile("struct.txt", std::string(kTree) + "htmltree" + kTreeKeys + "tree1.lst; number=1\r\n");
    // a.htm has an empty caption and no title, and e.htm is in no list, so both are named by their
    // file names.
    writer.AddFile("Works\\tree1.lst", "Works\\a.htm;\r\n");
    writer.AddFile("Works\\a.htm", "<p>text</p>");
    writer.AddFile("Works\\e.htm", "<p>other</p>");
    writer.Write(dir.Path() / "QM_bin.dat");
    collection = core::OpenCollection(dir.Path());
    core::WriteCollectionIndex(*collection, dir.Path() / "out");
    EXPECT_EQ(testutil::ReadBytes(dir.Path() / "out" / "QM_files.idx"), "a.htm#:#a.htm\r\ne.htm#:#e.htm\r\n");
}

TEST_F(CollectionIndex, missingContentsList_failsTheBuild) {
    // Pointing the first contents section at a list the archive does not hold makes
    // CollectionTexts throw EFOpenError, so the section is not skipped.
    collection->LayoutRecords[0].ListFile = "Works\\none.lst";
    EXPECT_THROW(core::CollectionTexts(*collection), core::EFOpenError);
}

TEST(OpenCollection, folderWithoutArchive_throwsTheFileOpenError) {
    testutil::TTempDir dir;
    // With no archive in the folder, OpenCollection throws EFOpenError.
    EXPECT_THROW(core::OpenCollection(dir.Path()), core::EFOpenError);
}

} // namespace
