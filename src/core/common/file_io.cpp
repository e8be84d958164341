#include "core/common/file_io.h"

#include "core/common/messages.h"
#include "core/common/paths.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace core {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path &file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

[[noreturn]] void Fail(const fs::path &file, int error, bool olderKept) {
    throw EFileError(messages::FileNotSaved(PathToCp1251(file), error, olderKept));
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
        if (n == 0)
            return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// So that the rename itself survives a power loss; some file systems refuse, which is harmless.
void SyncFolder(const fs::path &folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// Makes a new temporary beside file and opens it for writing, with the permissions of file when
// that is a regular file; its name goes to temp. Returns the descriptor, or -errno.
int OpenTemp(const fs::path &file, fs::path &temp) {
    struct stat old {};
    const bool keepMode = ::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    int error = EEXIST;
    for (int i = 0; i < 10; ++i) {
        temp = file;
        temp += i == 0 ? std::string(".new") : ".new" + std::to_string(i);
        struct stat st {};
        if (::lstat(temp.c_str(), &st) == 0) {
            // Left by a killed write, or put there by hand: taken away without following a link.
            const int gone = S_ISDIR(st.st_mode) ? ::rmdir(temp.c_str()) : ::unlink(temp.c_str());
            if (gone != 0 && errno != ENOENT) {
                error = errno;
                continue;
            }
        }
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            if (keepMode)
                (void)::fchmod(fd, old.st_mode & 07777);
            return fd;
        }
        error = errno;
        if (error != EEXIST && error != EISDIR && error != ELOOP)
            return -error;
    }
    return -error;
}

// Writes bytes to a new temporary beside file and syncs it; the temporary's name goes to temp.
// Returns 0 or the errno of the failure (nothing is left behind then).
int WriteTemp(const fs::path &file, std::string_view bytes, fs::path &temp) {
    const int fd = OpenTemp(file, temp);
    if (fd < 0)
        return -fd;
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(temp.c_str());
    return error;
}
#endif

void MakeFolderOf(const fs::path &file) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            Fail(file, ec.value(), false);
    }
}

TFileBytes Unreadable(const fs::path &file, messages::TReadProblem why) {
    TFileBytes result;
    result.State = TFileReadState::Unreadable;
    result.Problem = messages::FileNotRead(PathToCp1251(file), why);
    return result;
}

} // namespace

void WriteFileAtomically(const fs::path &file, std::string_view bytes, const TWriteOptions &options) {
    if (options.MakeFolder)
        MakeFolderOf(file);
    const bool older = Exists(file);
#ifdef _WIN32
    fs::path temp = file;
    temp += ".new";
    std::error_code ec;
    {
        std::FILE *out = _wfopen(temp.c_str(), L"wbc"); // "c": fflush commits to the disk
        if (!out)
            Fail(file, errno, older);
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0 &&
                        _commit(_fileno(out)) == 0;
        const int error = errno;
        if (std::fclose(out) != 0 || !ok) {
            fs::remove(temp, ec);
            Fail(file, ok ? errno : error, older);
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        const int error = ec.value();
        fs::remove(temp, ec);
        Fail(file, error, older);
    }
#else
    fs::path temp;
    int error = WriteTemp(file, bytes, temp);
    if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
    }
    if (error != 0)
        Fail(file, error, older);
    SyncFolder(file.parent_path());
#endif
}

bool WriteNewFile(const fs::path &file, std::string_view bytes) {
    MakeFolderOf(file);
    if (Exists(file))
        return false;
#ifdef _WIN32
    WriteFileAtomically(file, bytes);
    return true;
#else
    fs::path temp;
    if (const int error = WriteTemp(file, bytes, temp); error != 0)
        Fail(file, error, false);
    // A hard link never replaces what is there; where the file system has none, a rename after the
    // look above does nearly as well.
    bool made = ::link(temp.c_str(), file.c_str()) == 0;
    int error = made ? 0 : errno;
    if (!made && error != EEXIST) {
        made = !Exists(file) && ::rename(temp.c_str(), file.c_str()) == 0;
        error = made ? 0 : errno;
    }
    ::unlink(temp.c_str());
    if (!made && error != EEXIST && error != 0)
        Fail(file, error, false);
    if (made)
        SyncFolder(file.parent_path());
    return made;
#endif
}

TFileBytes ReadFileBounded(const fs::path &file, uintmax_t limit) {
#ifdef _WIN32
    TFileBytes result;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found)
        return result;
    if (ec || status.type() != fs::file_type::regular)
        return Unreadable(file, messages::TReadProblem::NotAFile);
    const uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return Unreadable(file, messages::TReadProblem::NoAccess);
    if (size > limit)
        return Unreadable(file, messages::TReadProblem::TooLarge);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Unreadable(file, messages::TReadProblem::NoAccess);
    result.Bytes.resize(static_cast<size_t>(size));
    in.read(result.Bytes.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size))
        return Unreadable(file, messages::TReadProblem::ReadFailed);
    // A file that grew since the size was taken: read the rest up to the limit.
    char extra[4096];
    while (in.read(extra, sizeof extra) || in.gcount() > 0) {
        result.Bytes.append(extra, static_cast<size_t>(in.gcount()));
        if (result.Bytes.size() > limit)
            return Unreadable(file, messages::TReadProblem::TooLarge);
    }
    result.State = TFileReadState::Read;
    return result;
#else
    TFileBytes result;
    // Without O_NONBLOCK opening a pipe would wait for a writer; the type is checked on what was
    // opened, so nothing can be swapped in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return result;
        return Unreadable(file, errno == EACCES ? messages::TReadProblem::NoAccess : messages::TReadProblem::NotAFile);
    }
    struct TClose {
        int fd;
        ~TClose() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Unreadable(file, messages::TReadProblem::NotAFile);
    if (static_cast<uintmax_t>(st.st_size) > limit)
        return Unreadable(file, messages::TReadProblem::TooLarge);
    result.Bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        if (done == result.Bytes.size()) {
            // A file that grew since its size was taken: read the rest up to the limit.
            if (result.Bytes.size() > limit)
                return Unreadable(file, messages::TReadProblem::TooLarge);
            result.Bytes.resize(result.Bytes.size() + 4096);
        }
        const ssize_t n = ::read(fd, result.Bytes.data() + done, result.Bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Unreadable(file, messages::TReadProblem::ReadFailed);
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    result.Bytes.resize(done);
    if (result.Bytes.size() > limit)
        return Unreadable(file, messages::TReadProblem::TooLarge);
    result.State = TFileReadState::Read;
    return result;
#endif
}

TFolderLock::TFolderLock(const fs::path &folder) {
#ifndef _WIN32
    m_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // The holder keeps it for one read and write; one that keeps it far longer is stuck, and
    // waiting for it forever would stop this reader too.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(m_fd);
    m_fd = -1;
#else
    (void)folder;
#endif
}

TFolderLock::~TFolderLock() {
#ifndef _WIN32
    if (m_fd >= 0)
        ::close(m_fd); // closing lets the lock go
#endif
}

std::optional<std::string> UpdateFile(const fs::path &file, uintmax_t limit,
                                      const std::function<std::optional<std::string>(const TFileBytes &)> &change) {
    TFolderLock lock(file.parent_path());
    std::optional<std::string> bytes = change(ReadFileBounded(file, limit));
    if (bytes)
        WriteFileAtomically(file, *bytes);
    return bytes;
}

} // namespace core
