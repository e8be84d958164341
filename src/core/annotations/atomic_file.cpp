/*
 * Writes a file whole by way of a fixed "<name>.new" beside it, and reads a file whole up to a
 * size limit. A write creates the folder when missing, writes the temporary file, flushes it to
 * the disk and renames it over the target. Any failure removes the temporary file and throws
 * through Fail, with a Russian reason chosen from errno. A read never throws: it reports a missing
 * file, the bytes, or an Unreadable state with a message. PathForMessage gives the path text for
 * the messages of both, in Windows-1251.
 */
#include "core/annotations/atomic_file.h"

#include "core/annotations/annotation_error.h"
#include "core/text/codepage.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace core {
namespace {

namespace fs = std::filesystem;

// Groups errno values into a few Russian phrases: no space (also the disk quota where EDQUOT
// exists), no write permission, file too large, folder unreachable. Any other code is shown by its
// number.
std::string Reason(int error) {
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Utf8ToCp1251("на диске нет места");
    case EACCES:
    case EPERM:
    case EROFS:
        return Utf8ToCp1251("нет права записи в папку");
    case EFBIG:
        return Utf8ToCp1251("файл превысил допустимый размер");
    case ENOENT:
    case ENOTDIR:
        return Utf8ToCp1251("папка недоступна");
    default:
        return Utf8ToCp1251("ошибка записи (код ") + std::to_string(error) + ")";
    }
}

// The message tells the user the old content was kept; the target is replaced only by the final
// rename.
[[noreturn]] void Fail(const fs::path &file, int error) {
    throw EAnnotationFile(Utf8ToCp1251("Не удалось сохранить файл ") + "\"" + PathForMessage(file) +
                          "\": " + Reason(error) + Utf8ToCp1251(". Прежнее содержимое файла сохранено."));
}

#ifndef _WIN32
// Writes everything, retrying after signals; the errno of a failure, or 0.
int WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of zero bytes is taken as a full disk, so the loop cannot spin forever.
        if (n == 0)
            return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// So that the rename itself survives a power loss; some file systems refuse, which is harmless.
void SyncFolder(const fs::path &folder) {
    // An empty folder means the file lives in the current directory, hence ".".
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}
#endif

} // namespace

std::string PathForMessage(const fs::path &path) {
    // u8string gives UTF-8 bytes as char8_t; they are viewed as char to convert them to
    // Windows-1251.
    const std::u8string u8 = path.u8string();
    return Utf8ToCp1251(std::string_view(reinterpret_cast<const char *>(u8.data()), u8.size()));
}

void WriteFileAtomically(const fs::path &file, std::string_view bytes) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    // An is_directory error is ignored here; create_directories reports the real problem.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            Fail(file, ec.value());
    }
    fs::path temp = file;
    temp += ".new";
#ifdef _WIN32
    {
        std::FILE *out = _wfopen(temp.c_str(), L"wbc"); // "c": fflush commits to the disk
        if (!out)
            Fail(file, errno);
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0 &&
                        _commit(_fileno(out)) == 0;
        // errno is taken before fclose, which may change it. When the writes succeeded but fclose
        // failed, fclose's errno is the reason instead.
        const int error = errno;
        if (std::fclose(out) != 0 || !ok) {
            fs::remove(temp, ec);
            Fail(file, ok ? errno : error);
        }
    }
    // std::filesystem::rename replaces an existing file, so the old content stays until this
    // single step.
    fs::rename(temp, file, ec);
    if (ec) {
        const int error = ec.value();
        fs::remove(temp, ec);
        Fail(file, error);
    }
#else
    // O_TRUNC reuses a .new left behind by a killed write. O_NOFOLLOW makes the open fail instead
    // of following a symbolic link at that name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        Fail(file, errno);
    int error = WriteAll(fd, bytes);
    // fsync comes before the rename; otherwise a power loss after the rename could leave the new
    // name holding data never written.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // Each step runs only while no error is recorded, so the first error is the one reported.
    if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail(file, error);
    }
    // Runs only after a successful rename, and its own failure is not reported.
    SyncFolder(folder);
#endif
}

TFileBytes ReadFileBounded(const fs::path &file, uintmax_t limit) {
    TFileBytes result;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Checked before ec, because status reports a missing file through ec too. A missing file
    // gives State Missing and no bytes.
    if (status.type() == fs::file_type::not_found)
        return result;
    const auto unreadable = [&](const char *why) {
        result.State = TFileReadState::Unreadable;
        result.Bytes.clear();
        result.Problem =
            Utf8ToCp1251("Не удалось прочитать файл ") + "\"" + PathForMessage(file) + "\": " + Utf8ToCp1251(why) + ".";
        return result;
    };
    if (ec || status.type() != fs::file_type::regular)
        return unreadable("это не файл или он недоступен");
    const uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return unreadable("он недоступен");
    // The size is checked before any read, so a file over the limit is never loaded.
    if (size > limit)
        return unreadable("он слишком велик");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return unreadable("нет доступа");
    result.Bytes.resize(static_cast<size_t>(size));
    in.read(result.Bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken reads short and counts as unreadable.
    if (in.gcount() != static_cast<std::streamsize>(size))
        return unreadable("ошибка чтения");
    // A file that grew since the size was taken: read the rest up to the limit.
    char extra[4096];
    // Example: limit 100, size 90 when taken and 120 bytes by now. The loop appends the rest and,
    // once past 100, reports the file as too large.
    while (in.read(extra, sizeof extra) || in.gcount() > 0) {
        result.Bytes.append(extra, static_cast<size_t>(in.gcount()));
        if (result.Bytes.size() > limit)
            return unreadable("он слишком велик");
    }
    result.State = TFileReadState::Read;
    return result;
}

} // namespace core
