#include "core/archive/compr_stream.h"

#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/common/file_io.h"
#include "core/common/messages.h"
#include "core/text/codepage.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>
#include <vector>

namespace core {
namespace fs = std::filesystem;
namespace {

// As large as an archive member may be.
constexpr uintmax_t kMaxDiskFileSize = INT32_MAX;

std::string CaseKey(const fs::path &name) {
    const std::string utf8 = PathToUtf8(name);
    return Cp1251UpperCase(Utf8ToCp1251Strict(utf8).value_or(utf8));
}

bool IsWanted(const fs::path &p, bool wantFile) {
    std::error_code ec;
    return wantFile ? fs::is_regular_file(p, ec) : fs::is_directory(p, ec);
}

// The sibling in dir whose name equals name but for letter case (Latin and Cyrillic); with several,
// the first in byte order, so the choice does not depend on the directory's listing order.
std::optional<fs::path> FindCaseless(const fs::path &dir, const fs::path &name, bool wantFile) {
    const std::string key = CaseKey(name);
    std::optional<fs::path> best;
    std::error_code ec;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path().filename();
        const auto converted = Utf8ToCp1251Strict(PathToUtf8(candidate));
        if (!converted || Cp1251UpperCase(*converted) != key)
            continue;
        if (!IsWanted(dir / candidate, wantFile))
            continue;
        if (!best || candidate.native() < best->native())
            best = candidate;
    }
    return best;
}

} // namespace

TComprStream::TComprStream(const TContentSource &source, const std::string &path, uint16_t mode)
    : TMemoryStream(source.Read(path)) {
    // Share modes have no counterpart off Windows; the disk file is only read, whole, at once.
    (void)mode;
}

bool ArchiveFileExists(const TContentSource &source, const std::string &path) {
    return source.Exists(path);
}

bool ReadDiskFile(const fs::path &file, TMemoryStream &stream) {
    TFileBytes read = ReadFileBounded(file, kMaxDiskFileSize);
    if (read.State != TFileReadState::Read)
        return false;
    stream.Assign(std::move(read.Bytes));
    return true;
}

bool ReadStreamLine(TMemoryStream &stream, std::string &line) {
    try {
        line.clear();
        const size_t pos = stream.Position();
        const size_t size = stream.Size();
        if (pos >= size)
            return false;
        const char *data = stream.Data();
        const auto *cr = static_cast<const char *>(std::memchr(data + pos, '\r', size - pos));
        const size_t end = cr ? static_cast<size_t>(cr - data) : size;
        // LF bytes are dropped wherever they stand; usually there is one, at the start.
        for (size_t from = pos; from < end;) {
            const auto *lf = static_cast<const char *>(std::memchr(data + from, '\n', end - from));
            const size_t to = lf ? static_cast<size_t>(lf - data) : end;
            line.append(data + from, to - from);
            from = to + 1;
        }
        stream.Seek(cr ? end + 1 : end);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

namespace {

// Walks parts below start: each exact name, else a sibling that differs only in case.
std::optional<fs::path> WalkParts(fs::path current, const std::vector<fs::path> &parts) {
    if (parts.empty() || parts.back().empty())
        return std::nullopt; // names a folder
    for (size_t i = 0; i < parts.size(); ++i) {
        const fs::path &name = parts[i];
        const bool last = i + 1 == parts.size();
        if (IsWanted(current / name, last)) {
            current /= name;
            continue;
        }
        if (name == "." || name == "..")
            return std::nullopt;
        const auto match = FindCaseless(current, name, last);
        if (!match)
            return std::nullopt;
        current /= *match;
    }
    return current;
}

} // namespace

std::optional<fs::path> ResolveDiskPath(const std::string &path) {
    if (path.empty())
        return std::nullopt;
    const fs::path exact = NativePath(path);
    if (IsWanted(exact, true))
        return exact;
    const fs::path relative = exact.relative_path();
    return WalkParts(exact.root_path(), std::vector<fs::path>(relative.begin(), relative.end()));
}

std::optional<fs::path> ResolveDiskPath(const fs::path &root, const std::string &relative) {
    if (relative.empty())
        return std::nullopt;
    const fs::path rel = NativePath(relative).relative_path();
    std::vector<fs::path> parts;
    for (const auto &part : rel)
        if (!part.empty())
            parts.push_back(part);
    if (!relative.empty() && (relative.back() == '\\' || relative.back() == '/'))
        return std::nullopt;
    // Nothing above the root is ever read.
    for (const auto &part : parts)
        if (part == "." || part == "..")
            return std::nullopt;
    const fs::path exact = root / rel;
    if (IsWanted(exact, true))
        return exact;
    return WalkParts(root.empty() ? fs::path(".") : root, parts);
}

} // namespace core
