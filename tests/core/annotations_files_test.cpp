// The anchor file and the comment file: bytes on disk, damage, atomic rewrites and their failures.
#include "annotations_test_util.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/annotation_error.h"
#include "core/annotations/comment_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace fs = std::filesystem;
using namespace annotest;
using core::TAnnotationFileState;
using core::TCommentAnchor;
using core::TCommentFile;

TEST(AnchorFile, records_areTwelveLittleEndianBytesAndReadBack) {
    const std::vector<TCommentAnchor> anchors = {{0x01020304, -1, 38},
                                                 {0, 0, 0},
                                                 {std::numeric_limits<int32_t>::max(), 7, 40},
                                                 {std::numeric_limits<int32_t>::min(), 2, 1}};
    // Four anchors of 12 bytes each make 48.
    const std::string bytes = core::EncodeAnchors(anchors);
    ASSERT_EQ(bytes.size(), 48u);
    // Each field is four little-endian bytes: -1 gives four 0xFF bytes, and 38 gives 0x26 and
    // three zeros.
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x04\x03\x02\x01\xFF\xFF\xFF\xFF\x26\x00\x00\x00", 12));

    TTempDir dir;
    const fs::path file = dir.Path() / "text.num";
    // The file holds exactly the encoded records, with nothing before or after them.
    core::WriteAnchorFile(file, anchors);
    EXPECT_EQ(ReadBytes(file), bytes);
    const core::TAnchorFile read = core::ReadAnchorFile(file);
    EXPECT_EQ(read.State, TAnnotationFileState::Whole);
    EXPECT_EQ(read.Anchors, anchors);
    EXPECT_TRUE(read.Problem.empty());

    // An empty list gives a zero-byte file, which reads as Whole, not as Missing or Damaged.
    core::WriteAnchorFile(file, {});
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(core::ReadAnchorFile(file).State, TAnnotationFileState::Whole);
    EXPECT_FALSE(fs::exists(dir.Path() / "text.num.new"));
}

TEST(AnchorFile, sizeNotAMultipleOfTwelve_readsTheWholeRecordsAndReportsDamage) {
    const std::string whole = core::EncodeAnchors({{10, 1, 38}, {60, 2, 38}});
    struct Case {
        const char *name;
        std::string bytes;
        size_t records;
    };
    const Case cases[] = {
        {"one byte", "\x01", 0},
        {"eleven bytes", whole.substr(0, 11), 0},
        {"one record and a byte", whole.substr(0, 13), 1},
        {"two records and eleven bytes", whole + std::string(11, '\x7F'), 2},
    };
    TTempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.Path() / "t.num";
        WriteBytes(file, c.bytes);
        const core::TAnchorFile read = core::ReadAnchorFile(file);
        EXPECT_EQ(read.State, TAnnotationFileState::Damaged);
        ASSERT_EQ(read.Anchors.size(), c.records);
        for (size_t i = 0; i < c.records; ++i)
            EXPECT_EQ(read.Anchors[i].Number, static_cast<int32_t>(i + 1));
        // The problem text names the file.
        EXPECT_NE(read.Problem.find("t.num"), std::string::npos);
    }
}

TEST(AnchorFile, missingOrUnreadable_areToldApart) {
    TTempDir dir;
    EXPECT_EQ(core::ReadAnchorFile(dir.Path() / "none.num").State, TAnnotationFileState::Missing);
    // A folder at the file's path exists but cannot be read as a file, so it is Unreadable and not
    // Missing.
    fs::create_directory(dir.Path() / "folder.num");
    const core::TAnchorFile read = core::ReadAnchorFile(dir.Path() / "folder.num");
    EXPECT_EQ(read.State, TAnnotationFileState::Unreadable);
    EXPECT_FALSE(read.Problem.empty());
}

#ifndef _WIN32
TEST(AtomicWrite, failure_leavesTheOldFileAndIsReportedInRussian) {
    TTempDir dir;
    const fs::path file = dir.Path() / "text.num";
    const std::vector<TCommentAnchor> old = {{5, 1, 38}};
    core::WriteAnchorFile(file, old);
    // Every write beyond a few bytes fails as on a full disk (root ignores permissions, so this is
    // what a test can provoke; a folder left at the new file's name no longer stops a write).
    std::optional<TFileSizeLimit> full(std::in_place, 20);
    try {
        core::WriteAnchorFile(file, {{9, 2, 38}, {80, 3, 38}});
        // Reached only when the save did not throw.
        FAIL() << "no exception";
    } catch (const core::EAnnotationFile &e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(W("Не удалось сохранить файл")), std::string::npos) << text;
        EXPECT_NE(text.find("text.num"), std::string::npos);
    }
    // The one old anchor is still read back after the failed save.
    EXPECT_EQ(core::ReadAnchorFile(file).Anchors, old);

    // The same for the comment file.
    full.reset();
    const fs::path comments = dir.Path() / "text.cmnt";
    core::StoreComment(comments, 1, {"a"});
    const std::string before = ReadBytes(comments);
    full.emplace(20);
    EXPECT_THROW(core::StoreComment(comments, 1, {"b"}), core::EAnnotationFile);
    // Taking a number writes the raised counter to the file, so it fails under the limit too.
    EXPECT_THROW(core::NextCommentNumber(comments), core::EAnnotationFile);
    EXPECT_EQ(ReadBytes(comments), before);
}
#endif

TEST(AtomicWrite, missingWorkFolder_isCreated) {
    TTempDir dir;
    const fs::path file = dir.Path() / "work" / "deeper" / "t.num";
    // Both parent folders are missing; the save makes them.
    core::WriteAnchorFile(file, {{1, 1, 38}});
    EXPECT_EQ(core::ReadAnchorFile(file).Anchors.size(), 1u);
}

TEST(CommentFileLines, lineEnds_crLfCrOrLf_andWrittenWithCrLf) {
    struct Case {
        const char *name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // CR LF is one break, and a lone CR or LF is one break each; a line end after the last line
    // adds no empty line.
    const Case cases[] = {
        {"empty", "", {}},
        {"no line end", "a", {"a"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"mixed", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"CR then CR LF", "a\r\r\n", {"a", ""}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::SplitCommentFileLines(c.bytes), c.lines);
    }
    // Every line, the last one too, ends in CR LF.
    EXPECT_EQ(core::JoinCommentFileLines({"1", "", "x"}), "1\r\n\r\nx\r\n");
}

TEST(CommentFileEscape, linesOfPercentSigns_roundTripAndNoOtherLineChanges) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    // Lines made only of five or more '%' get one more '%' when stored, so a stored line of
    // exactly five is always a block separator; shorter runs and lines with any other character
    // are kept as typed.
    const Case cases[] = {
        {"", ""},
        {"%%%%", "%%%%"},
        {"%%%%%", "%%%%%%"},
        {"%%%%%%", "%%%%%%%"},
        {"%%%%% ", "%%%%% "},
        {"a%%%%%", "a%%%%%"},
        {W("текст"), W("текст")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(core::EscapeCommentLine(c.typed), c.stored);
        EXPECT_EQ(core::UnescapeCommentLine(c.stored), c.typed);
    }
    // Only lines made of six or more '%' read differently from how they are stored.
    for (size_t n = 0; n < 12; ++n) {
        const std::string line(n, '%');
        EXPECT_EQ(core::UnescapeCommentLine(core::EscapeCommentLine(line)), line);
        EXPECT_EQ(core::UnescapeCommentLine(line) == line, n < 6) << n;
    }
}

// The first line is the counter; a block starts at a "%%%%%" line with a decimal number on the
// next line, and its text runs to the next block start or the end.
TEST(CommentFile, blocks_foundByTheirNumberLineFromTheSecondLineOn) {
    struct Case {
        const char *name;
        std::string bytes;
        int32_t number;
        std::optional<std::vector<std::string>> text;
    };
    // Counter 3, an empty block 0, block 1 of three lines with an empty one, an empty block 2, and
    // block 3 at the end.
    const std::string file =
        CrLf({"3", "%%%%%", "0", "%%%%%", "1", "первая", "", "строка", "%%%%%", "2", "%%%%%", "3", "последняя"});
    const Case cases[] = {
        {"lines up to the next block", file, 1, WLines({"первая", "", "строка"})},
        {"a block without lines", file, 2, std::vector<std::string>{}},
        {"the last block runs to the end", file, 3, WLines({"последняя"})},
        {"the empty block of a new file", file, 0, std::vector<std::string>{}},
        {"no block", file, 4, std::nullopt},
        {"the first line never starts a block", CrLf({"%%%%%", "1", "x"}), 1, std::nullopt},
        {"the last line is no block start", CrLf({"1", "%%%%%", "1", "x", "%%%%%"}), 1, WLines({"x", "%%%%%"})},
        {"a number line that is not decimal starts no block but ends one",
         CrLf({"2", "%%%%%", "1", "x", "%%%%%", "два", "y", "%%%%%", "2", "z"}), 1, WLines({"x"})},
        {"the first of two blocks with one number", CrLf({"2", "%%%%%", "2", "a", "%%%%%", "2", "b"}), 2,
         WLines({"a"})},
        {"number with a sign", CrLf({"2", "%%%%%", "+2", "a"}), 2, WLines({"a"})},
        {"stored escape reads back", CrLf({"1", "%%%%%", "1", "%%%%%%", "%%%%%%%"}), 1,
         std::vector<std::string>{"%%%%%", "%%%%%%"}},
        {"bare LF file", "1\n%%%%%\n1\nx\n", 1, std::vector<std::string>{"x"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TCommentFile::Parse(c.bytes).BlockText(c.number), c.text);
    }
    const TCommentFile parsed = TCommentFile::Parse(file);
    // Block 0 is among the numbers, and LastNumber is the counter on the first line.
    EXPECT_EQ(parsed.Numbers(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(parsed.LastNumber(), 3);
    // A file of the old format is written back byte for byte.
    EXPECT_EQ(parsed.Serialize(), file);
}

TEST(CommentFile, setBlock_replacesInPlaceOrAppends_andTypedSeparatorsStayText) {
    TCommentFile f = TCommentFile::Parse(CrLf({"3", "%%%%%", "0", "%%%%%", "1", "a", "%%%%%", "2", "b", "%%%%%", "3"}));
    // Block 2's two lines are replaced where they stand; the rest of the file is left byte for
    // byte.
    f.SetBlock(2, WLines({"новый", "текст"}));
    EXPECT_EQ(f.Serialize(),
              CrLf({"3", "%%%%%", "0", "%%%%%", "1", "a", "%%%%%", "2", "новый", "текст", "%%%%%", "3"}));
    // A number without a block is appended at the end, so with no text the number line is the last
    // line.
    f.SetBlock(4, {});
    EXPECT_EQ(f.Lines().back(), "4");

    // A typed "%%%%%" followed by a typed number must not become a block of its own.
    const std::vector<std::string> tricky = {"%%%%%", "2", "%%%%%%", "", "\\"};
    f.SetBlock(1, tricky);
    EXPECT_EQ(f.BlockText(1), tricky);
    EXPECT_EQ(f.BlockText(2), WLines({"новый", "текст"}));
    // Still one block per number; the typed lines added no numbers.
    EXPECT_EQ(f.Numbers(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // The escaping also holds after a write and a fresh parse.
    const TCommentFile reread = TCommentFile::Parse(f.Serialize());
    EXPECT_EQ(reread.BlockText(1), tricky);

    // A line holding line breaks becomes several lines.
    f.SetBlock(3, {"a\r\nb\nc\r", ""});
    EXPECT_EQ(f.BlockText(3), (std::vector<std::string>{"a", "b", "c", "", ""}));
}

TEST(CommentFile, lastLineSeparatorOfAnOlderFile_staysTextWhenABlockIsAppended) {
    // The file's last line "%%%%%" has no number after it, so it is text of block 1.
    TCommentFile f = TCommentFile::Parse(CrLf({"1", "%%%%%", "0", "%%%%%", "1", "x", "%%%%%"}));
    ASSERT_EQ(f.BlockText(1), WLines({"x", "%%%%%"}));
    // The appended block brings its own separator, so the old last line stays text and does not
    // start block 2.
    f.SetBlock(2, {"y"});
    EXPECT_EQ(f.BlockText(1), WLines({"x", "%%%%%"}));
    EXPECT_EQ(f.BlockText(2), WLines({"y"}));
}

TEST(CommentFile, removeBlock_onlyMiddleLastAndMissing) {
    const std::string base = CrLf({"3", "%%%%%", "0", "%%%%%", "1", "a", "%%%%%", "2", "b", "c", "%%%%%", "3", "d"});
    struct Case {
        const char *name;
        int32_t number;
        bool removed;
        std::string after;
    };
    // Removing a block drops its separator line, number line and text; an unknown number returns
    // false and changes nothing.
    const Case cases[] = {
        {"middle", 2, true, CrLf({"3", "%%%%%", "0", "%%%%%", "1", "a", "%%%%%", "3", "d"})},
        {"last", 3, true, CrLf({"3", "%%%%%", "0", "%%%%%", "1", "a", "%%%%%", "2", "b", "c"})},
        {"missing", 7, false, base},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCommentFile f = TCommentFile::Parse(base);
        EXPECT_EQ(f.RemoveBlock(c.number), c.removed);
        EXPECT_EQ(f.Serialize(), c.after);
    }
    // Removing the only numbered block leaves the counter line, still 1, and block 0.
    TCommentFile only = TCommentFile::Parse(CrLf({"1", "%%%%%", "0", "%%%%%", "1", "a"}));
    EXPECT_TRUE(only.RemoveBlock(1));
    EXPECT_EQ(only.Serialize(), CrLf({"1", "%%%%%", "0"}));
}

TEST(CommentFileOps, firstComment_createsTheFileAsStatedThenItsBlock) {
    TTempDir dir;
    const fs::path file = dir.Path() / "text.cmnt";
    // Without a file there is nothing to edit, so the result is absent rather than empty.
    EXPECT_EQ(core::CommentTextFor(file, 1), std::nullopt); // no file: nothing to edit
    // Taking the first number makes the file with counter 1 and an empty block 0.
    EXPECT_EQ(core::NextCommentNumber(file), 1);
    EXPECT_EQ(ReadBytes(file), "1\r\n%%%%%\r\n0\r\n");
    // Block 1 is not in the file yet, and its text reads as empty rather than absent.
    EXPECT_EQ(core::CommentTextFor(file, 1), std::vector<std::string>{}); // new number: empty text
    core::StoreComment(file, 1, WLines({"Хорошая мысль", "вторая строка"}));
    // The block is appended after block 0, and the counter stays at 1.
    EXPECT_EQ(ReadBytes(file), CrLf({"1", "%%%%%", "0", "%%%%%", "1", "Хорошая мысль", "вторая строка"}));

    EXPECT_EQ(core::NextCommentNumber(file), 2);
    EXPECT_EQ(core::NextCommentNumber(file), 3); // a cancelled comment still uses up its number
    core::StoreComment(file, 3, {"c"});
    EXPECT_EQ(ReadBytes(file),
              CrLf({"3", "%%%%%", "0", "%%%%%", "1", "Хорошая мысль", "вторая строка", "%%%%%", "3", "c"}));
    // Deleting an existing block returns true, and deleting it a second time returns false.
    EXPECT_TRUE(core::DeleteComment(file, 1));
    EXPECT_FALSE(core::DeleteComment(file, 1));
    EXPECT_EQ(ReadBytes(file), CrLf({"3", "%%%%%", "0", "%%%%%", "3", "c"}));
}

TEST(CommentFileOps, counterThatIsNotANumber_failsAndChangesNothing) {
    TTempDir dir;
    const fs::path file = dir.Path() / "t.cmnt";
    // Cases: an empty file, a word, an empty line, 2147483647, whose next number would overflow
    // int32_t, and -1.
    for (const std::string &bytes : {std::string(""), CrLf({"x", "%%%%%", "0"}), CrLf({"", "%%%%%", "0"}),
                                     CrLf({"2147483647", "%%%%%", "0"}), CrLf({"-1"})}) {
        SCOPED_TRACE(bytes);
        WriteBytes(file, bytes);
        try {
            core::NextCommentNumber(file);
            FAIL() << "no exception";
        } catch (const core::EAnnotationFile &e) {
            // The message says the file is damaged, and the file keeps its bytes.
            EXPECT_NE(std::string(e.what()).find(W("повреждён")), std::string::npos);
        }
        EXPECT_EQ(ReadBytes(file), bytes);
    }
    // Editing and deleting do not need the counter.
    WriteBytes(file, CrLf({"x", "%%%%%", "1", "a"}));
    EXPECT_EQ(core::CommentTextFor(file, 1), std::vector<std::string>{"a"});
    EXPECT_TRUE(core::DeleteComment(file, 1));
}

TEST(CommentFileOps, emptyFile_getsACounterLineSoTheBlockCanBeFound) {
    TTempDir dir;
    const fs::path file = dir.Path() / "t.cmnt";
    WriteBytes(file, "");
    core::StoreComment(file, 3, {"x"});
    // An existing empty file gets the stored number, 3, as its counter and no block 0; without a
    // first line the block's separator would be the counter line and start no block.
    EXPECT_EQ(ReadBytes(file), CrLf({"3", "%%%%%", "3", "x"}));
    EXPECT_EQ(core::CommentTextFor(file, 3), std::vector<std::string>{"x"});
}

TEST(CommentFileOps, missingOrUnreadableFile) {
    TTempDir dir;
    const fs::path missing = dir.Path() / "none.cmnt";
    // Deleting from a missing file returns false and does not make the file.
    EXPECT_FALSE(core::DeleteComment(missing, 1));
    EXPECT_FALSE(fs::exists(missing));
    // Text typed for a file that vanished meanwhile is still stored.
    core::StoreComment(missing, 4, {"x"});
    // A missing file is made as a new one, with counter 4 and block 0, then block 4.
    EXPECT_EQ(ReadBytes(missing), CrLf({"4", "%%%%%", "0", "%%%%%", "4", "x"}));

    const fs::path folder = dir.Path() / "folder.cmnt";
    fs::create_directory(folder);
    EXPECT_THROW(core::CommentTextFor(folder, 1), core::EAnnotationFile);
    EXPECT_THROW(core::StoreComment(folder, 1, {"x"}), core::EAnnotationFile);
    EXPECT_THROW(core::NextCommentNumber(folder), core::EAnnotationFile);
    // All three calls throw and leave the folder in place.
    EXPECT_TRUE(fs::is_directory(folder));
}
