#pragma once
// Helpers of the annotation tests: Russian literals as Windows-1251, files in a temporary folder.
#include "archive_test_util.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/comment_mark.h"

#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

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

#ifndef _WIN32
// While it lives, every write of this process beyond `bytes` into a file fails as on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_signal)(int) = SIG_DFL;
};
#endif

} // namespace annotest
