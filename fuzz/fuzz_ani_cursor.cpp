// Any bytes as a cursor file of the annotations: the frame taken is a piece of the file whose
// first image lies inside it, and the hot spot is one a cursor can have.
#include "fuzz_util.h"

#include "core/annotations/ani_cursor.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

uint32_t U32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;)
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::optional<core::TCursorFrame> frame = core::FirstCursorFrame(input);
    if (!frame)
        return 0;
    const std::string_view image = frame->Image;
    QM_FUZZ_CHECK(input.find(image) != std::string_view::npos);
    // A directory of at least one entry, whose image lies inside the frame.
    QM_FUZZ_CHECK(image.size() >= 22);
    const uint32_t length = U32(image, 6 + 8);
    const uint32_t offset = U32(image, 6 + 12);
    QM_FUZZ_CHECK(offset <= image.size() && length <= image.size() - offset);
    QM_FUZZ_CHECK(frame->HotX >= 0 && frame->HotX <= 0xFFFF && frame->HotY >= 0 && frame->HotY <= 0xFFFF);
    // The frame of a frame is itself.
    const std::optional<core::TCursorFrame> again = core::FirstCursorFrame(image);
    QM_FUZZ_CHECK(again && again->Image == frame->Image && again->HotX == frame->HotX && again->HotY == frame->HotY);
    return 0;
}
