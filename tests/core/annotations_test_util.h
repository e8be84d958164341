#pragma once
// Helpers of the annotation tests: Russian literals as Windows-1251, files in a temporary folder.
#include "archive_test_util.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/comment_mark.h"

#include <string>
#include <vector>

namespace annotest {

using testutil::ReadBytes;
using testutil::TTempDir;
using testutil::W;
using testutil::WriteBytes;

inline const std::string kPicture = "comment.gif";

inline std::string Mark(int32_t n) {
    return core::CommentMark(n, kPicture);
}

inline int32_t MarkLength(int32_t n) {
    return static_cast<int32_t>(Mark(n).size());
}

// Lines of Russian UTF-8 literals as Windows-1251.
inline std::vector<std::string> WLines(std::initializer_list<const char *> utf8) {
    std::vector<std::string> out;
    for (const char *s : utf8)
        out.push_back(W(s));
    return out;
}

// CR LF after every line, as the comment file is written.
inline std::string CrLf(std::initializer_list<const char *> utf8) {
    std::string out;
    for (const char *s : utf8)
        out += W(s) + "\r\n";
    return out;
}

} // namespace annotest
