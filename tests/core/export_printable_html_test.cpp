// The printable HTML: notes appended after the body text, read from the link file the way the
// printed notes are numbered; the document from the work folder first, then the collection.
#include "archive_test_util.h"

#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/export/printable_html.h"

#include <gtest/gtest.h>

namespace {

using testutil::W;

// AppendNotes looks for "</BODY>" exactly and, failing that, for "</body>". It drops that tag and
// everything after it, then adds "<hr>", one numbered "<sup>n</sup>note<br>" per note, and
// "</BODY></HTML>". A note is the text after the second ';' up to the next LF, and the search for
// the ';' runs across line ends. Worked example: "12;only\n3;4;b\n" has its second ';' on the next
// line after "3", so the note is "4;b".
TEST(AppendNotes, notesAndBodyTags_table) {
    struct Case {
        const char *name;
        std::string html;
        std::string notes;
        std::string expected;
    };
    const std::string body = "<html><body><p>text</p>";
    const Case cases[] = {
        {"three notes, the last line without LF is not used", body + "</body>\n</html>\n",
         "1;2;first\n3;4;second\n5;6;third\n7;8;fourth",
         body + "<hr><sup>1</sup>first<br><sup>2</sup>second<br><sup>3</sup>third<br></BODY></HTML>"},
        {"three notes ending with LF are all used", body + "</body></html>", "1;2;a\n3;4;b\n5;6;c\n",
         body + "<hr><sup>1</sup>a<br><sup>2</sup>b<br><sup>3</sup>c<br></BODY></HTML>"},
        {"CR LF line ends: the CR stays in the note", body + "</body>", W("1;2;Пётр I\r\n3;4;Сенат\r\n"),
         body + W("<hr><sup>1</sup>Пётр I\r<br><sup>2</sup>Сенат\r<br></BODY></HTML>")},
        {"no body tag: unchanged", "<p>no end</p>", "1;2;a\n", "<p>no end</p>"},
        {"other letter cases of the tag do not count", "<p>x</p></Body>", "1;2;a\n", "<p>x</p></Body>"},
        {"upper case tag wins over an earlier lower case one", "a</body>b</BODY>c", "1;2;n\n",
         "a</body>b<hr><sup>1</sup>n<br></BODY></HTML>"},
        {"everything after the body is dropped", "<p>x</p></body></html><!-- tail --><p>after</p>", "",
         "<p>x</p><hr></BODY></HTML>"},
        {"notes of two characters or less", "x</body>", "\n\n", "x<hr></BODY></HTML>"},
        {"notes without any LF", "x</body>", "1;2;only note", "x<hr></BODY></HTML>"},
        {"a note keeps its further ';'", "x</body>", "1;2;a;b\n", "x<hr><sup>1</sup>a;b<br></BODY></HTML>"},
        {"a heading line without ';' runs into the first note", "x</body>", W("Примечания\r\n10;20;Табель\r\n"),
         W("x<hr><sup>1</sup>Табель\r<br></BODY></HTML>")},
        {"a line with one ';' takes the next line's start", "x</body>", "12;only\n3;4;b\n",
         "x<hr><sup>1</sup>4;b<br></BODY></HTML>"},
        {"no ';' at all: the first line is one note", "x</body>", "plain\nnext\n",
         "x<hr><sup>1</sup>plain<br></BODY></HTML>"},
        {"the second ';' on a last line without LF: an empty note, nothing after it read", "x</body>", "1;x\n;y",
         "x<hr><sup>1</sup><br></BODY></HTML>"},
        {"only LFs around the ';'", "x</body>", "\n;\n;", "x<hr><sup>1</sup><br></BODY></HTML>"},
        {"empty note", "x</body>", "1;2;\n3;4;b\n", "x<hr><sup>1</sup><br><sup>2</sup>b<br></BODY></HTML>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::AppendNotes(c.html, c.notes), c.expected);
    }
}

// DocumentFileName keeps what follows the last '/' or '\'. PrintableNotesPath puts the folder
// before the name cut at its first dot and adds ".txt": "hist01.part2.htm" gives "hist01.txt".
TEST(DocumentFileName, folderPartsDropped_table) {
    EXPECT_EQ(core::DocumentFileName("Works\\hist01.htm"), "hist01.htm");
    EXPECT_EQ(core::DocumentFileName("/opt/q/Works/hist01.htm"), "hist01.htm");
    EXPECT_EQ(core::DocumentFileName("C:\\q\\Works/a\\b.htm"), "b.htm");
    EXPECT_EQ(core::DocumentFileName("b.htm"), "b.htm");
    EXPECT_EQ(core::DocumentFileName("Works\\"), "");
    EXPECT_EQ(core::PrintableNotesPath(W("Работы\\"), "hist01.part2.htm"), W("Работы\\hist01.txt"));
    EXPECT_EQ(core::PrintableNotesPath("W\\", "noext"), "W\\noext.txt");
}

class BuildPrintableHtmlTest : public ::testing::Test {
protected:
    BuildPrintableHtmlTest() {
        m_source.Add(m_folder + "a.htm", W("<p>Текст</p></body></html>"));
        m_source.Add(m_folder + "a.txt", W("1;2;Примечание\r\n"));
        m_source.Add(m_folder + "b.htm", W("<p>Без примечаний</p></body>"));
        m_source.Add(m_folder + "c.part.htm", "<p>c</p></body>");
        m_source.Add(m_folder + "c.txt", "1;2;by the first dot\n");
        // Both c.txt and c.part.txt exist, so the output shows which dot names the link file.
        m_source.Add(m_folder + "c.part.txt", "1;2;by the last dot\n");
    }

    const std::string m_folder = W("Работы\\");
    core::TMemoryContentSource m_source;
    testutil::TTempDir m_work;
};

// The folders of the requested path are ignored: a.htm is read under m_folder, and its notes come
// from a.txt beside it.
TEST_F(BuildPrintableHtmlTest, notesFromTheLinkFile_onlyTheFileNameOfThePathCounts) {
    EXPECT_EQ(core::BuildPrintableHtml(m_source, m_folder, m_work.Path(), "Elsewhere\\deep/a.htm"),
              W("<p>Текст</p><hr><sup>1</sup>Примечание\r<br></BODY></HTML>"));
}

// Without b.txt no notes are appended, not even the "<hr>". The lowercase "</body>" stays as
// stored.
TEST_F(BuildPrintableHtmlTest, noLinkFile_htmlExactlyAsStored) {
    EXPECT_EQ(core::BuildPrintableHtml(m_source, m_folder, m_work.Path(), "b.htm"), W("<p>Без примечаний</p></body>"));
}

TEST_F(BuildPrintableHtmlTest, linkFileNamedUpToTheFirstDot) {
    EXPECT_EQ(core::BuildPrintableHtml(m_source, m_folder, m_work.Path(), "c.part.htm"),
              "<p>c</p><hr><sup>1</sup>by the first dot<br></BODY></HTML>");
}

// A copy in the work folder replaces the stored HTML, while the notes are still read from the
// collection. An empty work folder path ({}) means no disk lookup, so the stored text is returned.
TEST_F(BuildPrintableHtmlTest, workFolderCopyOverridesTheCollection_notesStillFromTheCollection) {
    testutil::WriteBytes(m_work.Path() / "a.htm", "<p>edited</p></BODY>");
    EXPECT_EQ(core::BuildPrintableHtml(m_source, m_folder, m_work.Path(), "a.htm"),
              W("<p>edited</p><hr><sup>1</sup>Примечание\r<br></BODY></HTML>"));
    // A Cyrillic file name is looked up under its UTF-8 name on the disk.
    m_source.Add(m_folder + W("отчёт.htm"), "archive");
    testutil::WriteBytes(m_work.Path() / "отчёт.htm", "disk");
    EXPECT_EQ(core::BuildPrintableHtml(m_source, m_folder, m_work.Path(), W("отчёт.htm")), "disk");
    EXPECT_EQ(core::BuildPrintableHtml(m_source, m_folder, {}, W("отчёт.htm")), "archive") << "no work folder";
}

// Both an absent document and a name with no file part throw EFOpenError.
TEST_F(BuildPrintableHtmlTest, missingDocument_throwsOpenError) {
    EXPECT_THROW(core::BuildPrintableHtml(m_source, m_folder, m_work.Path(), "none.htm"), core::EFOpenError);
    EXPECT_THROW(core::BuildPrintableHtml(m_source, m_folder, m_work.Path(), "Works\\"), core::EFOpenError);
}

} // namespace
