/*
 * Tests ReadStreamLine on a TMemoryStream. Only CR ends a line, LF bytes are dropped wherever they
 * stand, and all other bytes, including high Windows-1251 bytes and zeros, pass through unchanged.
 * A table of inputs is read to the end through ReadAll, and two more tests check where reading
 * starts and what a read at the end gives.
 */
#include "core/archive/compr_stream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct LineCase {
    const char *name;
    std::string input;
    std::vector<std::string> lines; // what successive calls return with True; the next call gives False
};

// The line starts as "junk" so the final check shows that a False read clears it. The cap of 100
// lines stops a reader that never returns False from looping forever.
std::vector<std::string> ReadAll(const std::string &input) {
    core::TMemoryStream stream;
    stream.Write(input.data(), input.size());
    stream.Seek(0);
    std::vector<std::string> lines;
    std::string line = "junk";
    while (ReadStreamLine(stream, line)) {
        lines.push_back(line);
        if (lines.size() > 100)
            break;
    }
    EXPECT_EQ(line, "") << "a False read leaves the line empty";
    return lines;
}

TEST(ReadStreamLine, lineEndCases_matchTheReader) {
    const LineCase cases[] = {
        {"empty stream gives no line", "", {}},
        {"CR LF lines, final CR LF adds one empty line", "one\r\ntwo\r\n", {"one", "two", ""}},
        {"bare LF ends nothing: one single line", "one\ntwo\nthree", {"onetwothree"}},
        {"final line without CR is returned", "one\rtwo", {"one", "two"}},
        {"final bare CR adds no extra line", "one\rtwo\r", {"one", "two"}},
        {"a line of only CR is empty", "\r", {""}},
        {"two CRs give an empty line between", "a\r\rb", {"a", "", "b"}},
        {"LF inside a line is dropped", "ab\ncd\r", {"abcd"}},
        {"lone LF gives one empty line", "\n", {""}},
        {"LF CR: LF dropped, CR ends the line", "a\n\rb", {"a", "b"}},
        {"high Windows-1251 bytes pass unchanged", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n", {"\xCF\xF0\xE8\xE2\xE5\xF2", ""}},
        {"zero bytes are kept", std::string("a\0b\r", 4), {std::string("a\0b", 3)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.input), c.lines);
    }
}

TEST(ReadStreamLine, startsAtTheStreamPosition_andLeavesItAfterTheLineEnd) {
    core::TMemoryStream stream;
    const std::string text = "skip\rkeep\rrest";
    stream.Write(text.data(), text.size());
    // Position 5 skips "skip\r". Reading "keep\r" leaves the stream at 10, just after the CR.
    stream.Seek(5);
    std::string line;
    ASSERT_TRUE(ReadStreamLine(stream, line));
    EXPECT_EQ(line, "keep");
    EXPECT_EQ(stream.Position(), 10u);
}

TEST(ReadStreamLine, atTheEnd_returnsFalseWithEmptyLine) {
    core::TMemoryStream stream;
    // No Seek follows the Write, so the position is already past "x" and no bytes remain to read.
    stream.Write("x", 1);
    std::string line = "old";
    EXPECT_FALSE(ReadStreamLine(stream, line));
    EXPECT_EQ(line, "");
}

} // namespace
