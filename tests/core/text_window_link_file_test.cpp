// Link files: the notes beside a text, read line by line, with bad lines and bad numbers.
#include "archive_test_util.h"
#include "collection_test_util.h"

#include "core/archive/archive_writer.h"
#include "core/text_window/link_file.h"

#include <gtest/gtest.h>

namespace {

using testutil::W;

// Each row feeds one raw line to ParseLinkLine and compares the whole optional result. A line
// needs at least one ';' to give a link. A number field that is not a plain integer becomes 0, and
// the note is still kept.
TEST(ParseLinkLine, fieldsAndBadNumbers_table) {
    struct Case {
        const char *name;
        std::string line;
        std::optional<core::TLinkFile> expected;
    };
    // "около 1500;1520;Пётр" keeps 1520 and the note, but the words before the start number make
    // the start 0. "12;note" has only one separator, so the start is 12, the end is 0, and the
    // note is the whole line with the ';' removed.
    const Case cases[] = {
        {"start, end, note", W("404;431;Лекция «Космический рой»"),
         core::TLinkFile{404, 431, W("Лекция «Космический рой»")}},
        {"note keeps further ';'", "1;2;a;b;;c", core::TLinkFile{1, 2, "a;b;;c"}},
        {"empty note", "5;9;", core::TLinkFile{5, 9, ""}},
        {"words before the start number", W("около 1500;1520;Пётр"), core::TLinkFile{0, 1520, W("Пётр")}},
        {"both numbers bad", W("конец;примечаний;правка"), core::TLinkFile{0, 0, W("правка")}},
        {"blanks around a number make it bad", " 12;13 ;x", core::TLinkFile{0, 0, "x"}},
        {"negative numbers are numbers", "-3;-1;x", core::TLinkFile{-3, -1, "x"}},
        {"number too large", "99999999999;1;x", core::TLinkFile{0, 1, "x"}},
        {"one ';': end 0, the line without it", "12;note", core::TLinkFile{12, 0, "12note"}},
        {"only ';'", ";", core::TLinkFile{0, 0, ""}},
        {"no ';' at all", W("Примечания к работе"), std::nullopt},
        {"empty line", "", std::nullopt},
    };
    for (const Case &c : cases) {
        // The row name is added to any failure message, so a failing row can be told from the
        // others.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ParseLinkLine(c.line), c.expected);
    }
}

// The stream mixes CRLF, a bare LF, a bare CR and a last line with no terminator. Lines split on
// CR and stray LF bytes are dropped. The heading line and "без" have no ';' and are skipped, which
// leaves three links in file order.
TEST(ReadLinkFile, skipsLinesWithoutSeparator_andKeepsFileOrder) {
    const std::string bytes = W("Примечания к работе\r\n1996;2010;Табель\r\n\r\n1183;1196;Северная война\n\rбез\r"
                                "3372;3381;Цитата");
    core::TMemoryStream stream;
    stream.Write(bytes.data(), bytes.size());
    // This rewinds to the start, so ReadLinkFile reads the bytes just written rather than starting
    // at the end.
    stream.Seek(0);
    const core::TNoteRanges got = core::ReadLinkFile(stream);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (core::TLinkFile{1996, 2010, W("Табель")}));
    EXPECT_EQ(got[1], (core::TLinkFile{1183, 1196, W("Северная война")})) << "LF bytes are dropped";
    EXPECT_EQ(got[2], (core::TLinkFile{3372, 3381, W("Цитата")})) << "a last line without CR counts";
}

// NoteRangeAt returns the index of the first range whose start and end both include pos, or -1.
// Position 15 lies in "a" (10..20) and in "b" (15..30), and "a" wins. Position 21 fits only "b".
// The reversed range 50..45 never matches, so 47 gives -1.
TEST(NoteRangeAt, inclusiveBounds_firstRangeInFileOrderWins) {
    const core::TNoteRanges ranges = {{10, 20, "a"}, {15, 30, "b"}, {40, 40, "c"}, {50, 45, "reversed"}};
    struct Case {
        int pos;
        int expected;
    };
    for (const Case c : {Case{9, -1}, Case{10, 0}, Case{20, 0}, Case{21, 1}, Case{30, 1}, Case{31, -1}, Case{40, 2},
                         Case{47, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(core::NoteRangeAt(ranges, c.pos), c.expected);
    }
    // An empty list gives -1 for any position.
    EXPECT_EQ(core::NoteRangeAt({}, 0), -1);
}

TEST(LoadNoteRanges, readsTheTxtBesideTheText_fromTheArchiveOrTheDisk) {
    testutil::TFolderCollection files;
    core::TArchiveWriter writer;
    writer.AddFile("Works\\a.txt", "1;2;archive note\r");
    writer.AddFile("Works\\a.htm", "<html></html>");
    writer.Write(files.Path() / "QM_bin.dat");
    // The second line has no ';', so only one range is expected from this file.
    files.Put("Works/b.txt", "3;4;disk note\r\nno separator\r\n");
    files.OpenArchive("QM_bin.dat");

    EXPECT_EQ(core::LoadNoteRanges(files, "Works\\a.htm"), (core::TNoteRanges{{1, 2, "archive note"}}));
    EXPECT_EQ(core::LoadNoteRanges(files, "Works\\b.htm"), (core::TNoteRanges{{3, 4, "disk note"}}));
    EXPECT_TRUE(core::LoadNoteRanges(files, "Works\\c.htm").empty()) << "no link file: no notes";
}

} // namespace
