// Any bytes as an anchor file plus a page, and as a comment file: putting the marks in never
// breaks the page or loses an anchor, and a comment file's blocks read back as written.
#include "core/annotations/anchor_file.h"
#include "core/annotations/comment_anchors.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_mark.h"
#include "core/annotations/search_marks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    if (input.empty())
        return 0;
    // First byte: how many records of anchors come first; the rest is the page.
    const size_t anchorBytes = std::min<size_t>(static_cast<unsigned char>(input[0]) % 16 * 12, input.size() - 1);
    const std::vector<core::TCommentAnchor> stored = core::DecodeAnchors(input.substr(1, anchorBytes));
    const std::string original(input.substr(1 + anchorBytes));

    std::string source = original;
    core::TAppliedAnchors applied = core::ApplyAnchors(source, stored, "comment.gif");
    if (applied.Marks.ForSaving().size() != stored.size())
        std::abort();
    // Each placed anchor points at its own mark; deleting them all gives the page back.
    for (const core::TCommentAnchor &a : applied.Marks.Anchors)
        if (core::CommentMarkAt(source, a.Position) != a.Number)
            std::abort();
    while (!applied.Marks.Anchors.empty())
        if (!core::DeleteCommentMark(source, applied.Marks, applied.Marks.Anchors.back().Position))
            std::abort();
    if (source != original)
        std::abort();

    // The page as a comment file: setting a block and reading it back.
    core::TCommentFile comments = core::TCommentFile::Parse(input);
    const std::vector<std::string> text = core::SplitCommentFileLines(input.substr(0, 200));
    comments.SetBlock(7, text);
    const auto reread = core::TCommentFile::Parse(comments.Serialize()).BlockText(7);
    if (!reread || *reread != text)
        std::abort();

    // Search marks over the whole page.
    core::MarkRanges(original, {{0, static_cast<int32_t>(original.size() / 2)}, {3, 9}}, {0xFFFFFF, 0});
    return 0;
}
