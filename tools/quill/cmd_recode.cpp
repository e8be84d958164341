/*
 * Copies a folder tree. Files with text extensions are converted from UTF-8 to Windows-1251; the
 * rest are copied byte for byte, and every file is written atomically. A target inside the source
 * is refused. The walk stops at the first failing file with its message, and a listing error is
 * reported after the walk.
 */
#include "commands.h"

#include "core/common/file_io.h"
#include "core/common/paths.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>

namespace quill {
namespace fs = std::filesystem;
namespace {

// The extension is compared in lower case, so PAGE.HTM counts as text. A file with no extension
// gives an empty string and is copied unchanged.
bool IsTextFile(const fs::path &file) {
    std::string ext = core::PathToUtf8(file.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static const std::array<std::string, 5> kText = {".htm", ".html", ".txt", ".css", ".lst"};
    return std::find(kText.begin(), kText.end(), ext) != kText.end();
}

// The files of a collection go into its archive, whose members are never larger.
constexpr uintmax_t kMaxFileSize = INT32_MAX;

// The bytes of a file, or the exit code after the message.
int ReadFile(const fs::path &file, std::string &data) {
    // A missing file gets a plain message. Any other failed state carries core's own Windows-1251
    // explanation, converted to UTF-8.
    core::TFileBytes read = core::ReadFileBounded(file, kMaxFileSize);
    if (read.State != core::TFileReadState::Read)
        return Fail(read.State == core::TFileReadState::Missing ? "cannot read " + core::PathToUtf8(file)
                                                                : core::Cp1251ToUtf8(read.Problem));
    data = std::move(read.Bytes);
    return 0;
}

// 0 when written, or the exit code after the message.
int WriteFile(const fs::path &file, const std::string &data) {
    try {
        // MakeFolder is off because the walk creates each folder before it reaches that folder's
        // files.
        core::WriteFileAtomically(file, data, {.MakeFolder = false});
    } catch (const core::EFileError &e) {
        return Fail(ErrorText(e));
    }
    return 0;
}

// Converts line by line so that an error can name its line. A leading byte order mark is dropped:
// it marks the encoding and is no character of the text.
int Recode(const fs::path &from, const fs::path &to) {
    std::string utf8;
    if (const int rc = ReadFile(from, utf8); rc != 0)
        return rc;
    size_t pos = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string out;
    out.reserve(utf8.size());
    // Each slice keeps its newline, so "\r\n" endings pass through unchanged, and a last line
    // without a newline is still converted.
    for (size_t line = 1; pos < utf8.size(); ++line) {
        size_t end = utf8.find('\n', pos);
        // For "a\nb", the first slice is bytes 0 to 2 ("a\n"); the second is "b" and ends at the
        // size.
        end = end == std::string::npos ? utf8.size() : end + 1;
        const auto converted = core::Utf8ToCp1251Strict(std::string_view(utf8).substr(pos, end - pos));
        if (!converted)
            return Fail(core::PathToUtf8(from) + ":" + std::to_string(line) +
                        ": a character without a Windows-1251 form, or malformed UTF-8");
        out += *converted;
        pos = end;
    }
    return WriteFile(to, out);
}

} // namespace

int CmdRecode(const TArgs &args) {
    if (args.size() != 2)
        return UsageError("recode");
    const fs::path source = ArgPath(args[0]);
    const fs::path target = ArgPath(args[1]);
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return Fail("not a folder: " + args[0]);
    // weakly_canonical lets a target that does not exist yet be compared. With source /s, target
    // /s/out gives "out" and is refused, /t gives "../t" and is allowed, and /s itself gives "."
    // and is also refused.
    const fs::path sourceAbs = fs::weakly_canonical(source, ec);
    const fs::path targetAbs = fs::weakly_canonical(target, ec);
    const auto rel = targetAbs.lexically_relative(sourceAbs);
    if (!rel.empty() && *rel.begin() != "..")
        return Fail("the target folder lies inside the source folder");
    fs::create_directories(target, ec);
    if (ec)
        return Fail("cannot create " + args[1] + ": " + ec.message());

    // The walk stops at the first listing error, which is reported after the loop. ec is shared
    // with the create calls, so a type check on an entry uses its own typeError.
    for (fs::recursive_directory_iterator it(source, ec), end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::path dest = target / it->path().lexically_relative(source);
        std::error_code typeError;
        // An entry whose type cannot be read counts as a file.
        if (it->is_directory(typeError)) {
            fs::create_directories(dest, ec);
            if (ec)
                return Fail("cannot create " + core::PathToUtf8(dest) + ": " + ec.message());
        } else if (IsTextFile(it->path())) {
            if (const int rc = Recode(it->path(), dest); rc != 0)
                return rc;
        } else {
            std::string bytes;
            if (const int rc = ReadFile(it->path(), bytes); rc != 0)
                return rc;
            if (const int rc = WriteFile(dest, bytes); rc != 0)
                return rc;
        }
    }
    if (ec)
        return Fail("cannot list " + args[0] + ": " + ec.message());
    return 0;
}

} // namespace quill
