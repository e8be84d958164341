// The first frame of the animated cursors of the annotations, and plain cursor files.
#include "core/annotations/ani_cursor.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Appends v as two little-endian bytes; Put32 builds on it, low half first.
void Put16(std::string &s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string &s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Writes a RIFF chunk: id, 32-bit size of the data and the data, with a zero byte after odd-sized
// data that the size does not count. Example: "odd" gives 4 + 4 + 3 + 1 = 12 bytes.
std::string Chunk(const std::string &id, const std::string &data) {
    std::string s = id;
    Put32(s, static_cast<uint32_t>(data.size()));
    s += data;
    if (data.size() % 2)
        s += '\0';
    return s;
}

// A 2x2 cursor file with a hot spot; `tag` marks the pixel data so frames can be told apart.
std::string CurFile(int hotX, int hotY, char tag, uint16_t type = 2) {
    // 8 * 2 * 2 + 8 = 40 bytes filled with tag, the size the directory entry records.
    const std::string pixels(8 * 2 * 2 + 8, tag); // header-less stand-in: only the directory is read here
    std::string s;
    // A 6-byte header (reserved 0, type, one image) and then one 16-byte directory entry.
    Put16(s, 0);
    Put16(s, type);
    Put16(s, 1);
    s += static_cast<char>(2);
    s += static_cast<char>(2);
    s += '\0';
    s += '\0';
    // The hot spot goes where the entry holds two 16-bit fields after width, height and two zero
    // bytes.
    Put16(s, static_cast<uint32_t>(hotX));
    Put16(s, static_cast<uint32_t>(hotY));
    Put32(s, static_cast<uint32_t>(pixels.size()));
    // Pixels start after the 6-byte header and the 16-byte entry, hence 22.
    Put32(s, 22);
    return s + pixels;
}

// Nine 32-bit fields; the first, 36 = 9 * 4, is the header's own size, and the frame count is
// written twice.
std::string Anih(uint32_t frames, uint32_t flags) {
    std::string h;
    for (uint32_t v : {36u, frames, frames, 0u, 0u, 0u, 0u, 10u, flags})
        Put32(h, v);
    return Chunk("anih", h);
}

// A RIFF "ACON" form: the anih header, any extra chunks, then a LIST "fram" of "icon" chunks; the
// RIFF size counts everything after the size field.
std::string Ani(const std::vector<std::string> &frames, const std::string &extra = {}, uint32_t flags = 1) {
    std::string fram = "fram";
    for (const std::string &f : frames)
        fram += Chunk("icon", f);
    std::string body = "ACON" + Anih(static_cast<uint32_t>(frames.size()), flags) + extra + Chunk("LIST", fram);
    std::string s = "RIFF";
    Put32(s, static_cast<uint32_t>(body.size()));
    return s + body;
}

} // namespace

TEST(FirstCursorFrame, theFrameShownFirst_withItsHotSpot) {
    const std::string first = CurFile(3, 5, 'a');
    const std::string second = CurFile(7, 1, 'b');
    {
        SCOPED_TRACE("frames in order");
        const auto f = core::FirstCursorFrame(Ani({first, second}));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Image, first);
        EXPECT_EQ(f->HotX, 3);
        EXPECT_EQ(f->HotY, 5);
    }
    {
        // The three-byte INAM chunk has a pad byte that must be skipped before the "seq " chunk is
        // found.
        SCOPED_TRACE("a step order starting with the second frame, after an odd-sized chunk");
        std::string seq;
        // The step order 1, 0 makes the second frame the one shown first.
        Put32(seq, 1);
        Put32(seq, 0);
        const auto f = core::FirstCursorFrame(Ani({first, second}, Chunk("INAM", "odd") + Chunk("seq ", seq)));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Image, second);
        EXPECT_EQ(f->HotX, 7);
    }
    {
        SCOPED_TRACE("a plain cursor file is its own frame; an icon's hot spot is its middle");
        EXPECT_EQ(core::FirstCursorFrame(first)->Image, first);
        // Type 1 is an icon; its directory hot spot 0,0 is ignored and the middle of the 2x2
        // image, 1,1, is expected.
        const auto icon = core::FirstCursorFrame(CurFile(0, 0, 'c', 1));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->HotX, 1);
        EXPECT_EQ(icon->HotY, 1);
    }
}

TEST(FirstCursorFrame, damagedOrForeignBytes_giveNoFrame) {
    const std::string frame = CurFile(1, 1, 'a');
    const std::string whole = Ani({frame});
    std::string seqOutOfRange;
    // A step order with one step, frame 5, while the file holds a single frame.
    Put32(seqOutOfRange, 5);
    std::string badIcon = frame;
    // Byte 2 is the low byte of the type field.
    badIcon[2] = 7; // neither icon nor cursor
    struct Case {
        const char *name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"other RIFF form", "RIFF\x04\0\0\0WAVE"},
        {"no frames", Ani({})},
        {"frames are raw bitmaps", Ani({frame}, {}, 0)},
        {"step beyond the frames", Ani({frame}, Chunk("seq ", seqOutOfRange))},
        {"cut inside the frame list", whole.substr(0, whole.size() - 10)},
        {"frame that is no cursor", Ani({badIcon})},
        {"directory entry pointing outside", CurFile(1, 1, 'a').substr(0, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(core::FirstCursorFrame(c.bytes));
    }
}
