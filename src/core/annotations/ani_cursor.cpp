/*
 * Takes the first frame of an animated RIFF ACON cursor, or a plain .cur or .ico file as it is,
 * and returns its bytes with a hot spot. FirstCursorFrame walks the top-level chunks with Chunks.
 * It reads the frame flag from anih, the first step from seq and the frames from the fram list,
 * then checks the chosen frame with IconFile. Multi-byte fields are read little-endian, and
 * offsets are checked against the data's length before bytes are read at them.
 */
#include "core/annotations/ani_cursor.h"

#include <vector>

namespace core {
namespace {

constexpr size_t kIconDirSize = 6;
constexpr size_t kIconEntrySize = 16;
constexpr uint32_t kIconFlag = 1;

uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16;
}

struct TChunk {
    std::string_view Id;
    std::string_view Data;
};

// The chunks of a RIFF body in order; stops at the first chunk whose size runs past the end.
std::vector<TChunk> Chunks(std::string_view body) {
    std::vector<TChunk> out;
    size_t at = 0;
    // Each chunk has a 4-byte id and a 4-byte size, and odd-sized data is followed by one pad
    // byte, hence size & 1. Example: a chunk of size 5 at 0 moves at to 14.
    while (body.size() - at >= 8) {
        const uint32_t size = U32(body, at + 4);
        if (size > body.size() - at - 8)
            break;
        out.push_back({body.substr(at, 4), body.substr(at + 8, size)});
        at += 8 + size + (size & 1);
        // The pad byte of the last chunk can push at one past the end; stopping here keeps
        // body.size() - at from wrapping around.
        if (at > body.size())
            break;
    }
    return out;
}

// A .cur or .ico file with its hot spot; nullopt when the directory is not one.
std::optional<TCursorFrame> IconFile(std::string_view bytes) {
    if (bytes.size() < kIconDirSize + kIconEntrySize)
        return std::nullopt;
    const uint16_t type = U16(bytes, 2);
    // The reserved field must be 0, the type must be 1 (icon) or 2 (cursor), and the count must be
    // nonzero; only the first directory entry is used.
    if (U16(bytes, 0) != 0 || (type != 1 && type != 2) || U16(bytes, 4) == 0)
        return std::nullopt;
    const size_t entry = kIconDirSize;
    const uint32_t length = U32(bytes, entry + 8);
    const uint32_t offset = U32(bytes, entry + 12);
    // Written so that offset + length cannot overflow, and the entry's image must lie within the
    // bytes.
    if (offset > bytes.size() || length > bytes.size() - offset)
        return std::nullopt;
    TCursorFrame frame;
    // The whole file is kept as the image, not just the entry's bitmap.
    frame.Image = std::string(bytes);
    if (type == 2) {
        // For a cursor, the entry's fields at offsets 4 and 6 hold the hot spot.
        frame.HotX = U16(bytes, entry + 4);
        frame.HotY = U16(bytes, entry + 6);
    } else {
        // An icon has no hot spot; Windows takes its middle.
        const int width = static_cast<unsigned char>(bytes[entry]) ? static_cast<unsigned char>(bytes[entry]) : 256;
        // A stored 0 means 256, so a 0 by 0 entry gets the hot spot 128, 128.
        const int height =
            static_cast<unsigned char>(bytes[entry + 1]) ? static_cast<unsigned char>(bytes[entry + 1]) : 256;
        frame.HotX = width / 2;
        frame.HotY = height / 2;
    }
    return frame;
}

} // namespace

std::optional<TCursorFrame> FirstCursorFrame(std::string_view bytes) {
    // Anything shorter than a RIFF header, or not starting with RIFF, is tried as a plain .cur or
    // .ico.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF")
        return IconFile(bytes);
    if (bytes.substr(8, 4) != "ACON")
        return std::nullopt;
    const uint32_t riffSize = U32(bytes, 4);
    std::string_view body = bytes.substr(12);
    // The RIFF size also counts the 4-byte form type, hence the 4. A size that is not smaller than
    // the data plus 4 is ignored, and the body then runs to the end.
    if (riffSize >= 4 && riffSize - 4 < body.size())
        body = body.substr(0, riffSize - 4);

    bool iconFrames = true;
    std::optional<uint32_t> firstStep;
    std::vector<std::string_view> frames;
    for (const TChunk &c : Chunks(body)) {
        if (c.Id == "anih" && c.Data.size() >= 36) {
            // Bit 0 of the anih flags says the frames are icon or cursor files.
            iconFrames = (U32(c.Data, 32) & kIconFlag) != 0;
        } else if (c.Id == "seq " && c.Data.size() >= 4) {
            firstStep = U32(c.Data, 0);
        } else if (c.Id == "LIST" && c.Data.size() >= 4 && c.Data.substr(0, 4) == "fram") {
            for (const TChunk &f : Chunks(c.Data.substr(4)))
                if (f.Id == "icon")
                    frames.push_back(f.Data);
        }
    }
    // Frames that are raw bitmaps rather than cursor files are not read.
    if (!iconFrames || frames.empty())
        return std::nullopt;
    // Without a seq chunk, frame 0 is used; with one, its first step picks the frame, and a step
    // past the last frame gives nothing.
    const uint32_t index = firstStep.value_or(0);
    if (index >= frames.size())
        return std::nullopt;
    return IconFile(frames[index]);
}

} // namespace core
