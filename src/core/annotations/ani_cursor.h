#pragma once
// The annotation cursors: animated cursor files (".ani") of which the reader shows the first frame.
//
// An animated cursor is a RIFF file of form "ACON":
//   "RIFF" size "ACON"
//     "anih" 36 bytes: header size, frame count, step count, width, height, bit count, planes,
//                      display rate, flags (bit 0: the frames are icon or cursor files)
//     "rate" optional, one 32-bit rate per step
//     "seq " optional, one 32-bit frame index per step: the order the frames are shown in
//     "LIST" "fram" { "icon" size <a whole .ico or .cur file> }...
// Chunks are padded to an even size; all numbers are little-endian. A .cur file starts with the
// 6-byte directory (0, type 2, count) and 16-byte entries whose plane and bit-count fields hold the
// hot spot's x and y.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct TCursorFrame {
    std::string Image; // a whole .cur or .ico file, as image readers take it
    int HotX = 0;
    int HotY = 0;
};

// The frame shown first (the first step of "seq " when there is one, else the first frame). Bytes
// that are a plain .cur or .ico file are taken as their own frame. nullopt for anything else, or
// when a size or index points outside the bytes.
std::optional<TCursorFrame> FirstCursorFrame(std::string_view bytes);

} // namespace core
