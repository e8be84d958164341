#include "core/archive/fileinput.h"

#include "core/archive/compr_stream.h"
#include "core/common/messages.h"
#include "core/common/paths.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>
#include <zlib.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace core {

namespace {

constexpr size_t kMaxPath = 1023;
constexpr size_t kMaxComponent = 100;
constexpr int64_t kDirectoryHeaderSize = 16;
constexpr int64_t kFolderRecordSize = 8;
constexpr int64_t kEntryRecordSize = 80;

// Deflate cannot expand more than 1032:1 (a 258-byte match per two bits), so an unpacked size above
// that is damage, caught before anything of that size is allocated. The directory is held whole in
// memory as well, so it also stays under 1 GiB (13 million entries, far beyond any collection).
constexpr int64_t kMaxInflateRatio = 1032;
constexpr int64_t kMaxDirectorySize = int64_t(1) << 30;

// Folders whose ranges overlap would make the lookup index larger than the entry table; past this
// budget the remaining folders are scanned in table order instead.
constexpr int64_t kIndexSlack = 65536;

// '/' becomes '\\', Latin a-z and Cyrillic а-я become upper case; every other byte stays.
inline char FoldByte(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/')
        return '\\';
    if ((c >= 'a' && c <= 'z') || c >= 0xE0)
        return static_cast<char>(c - 0x20);
    return ch;
}

// A hash of a folded name, eight bytes at a time.
uint32_t NameHash(std::string_view name) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, name.data() + i, 8);
        h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, name.data() + i, name.size() - i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return static_cast<uint32_t>(h);
}

int32_t ReadLe32(const unsigned char *p) {
    const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return static_cast<int32_t>(v);
}

std::string_view EntryName(const TArchiveEntry &e) {
    const void *zero = std::memchr(e.Name, 0, kArchiveNameSize);
    const size_t n = zero ? static_cast<size_t>(static_cast<const char *>(zero) - e.Name) : kArchiveNameSize;
    return {e.Name, n};
}

// Read-only file with positioned reads, so extractions never depend on a shared file position.
class TReadFile {
public:
    TReadFile() = default;
    ~TReadFile() { Close(); }
    TReadFile(const TReadFile &) = delete;
    TReadFile &operator=(const TReadFile &) = delete;

    // notAFile (when given) is set when the name is there but no regular file: a folder, a pipe or
    // a device.
    bool Open(const std::filesystem::path &file, bool *notAFile = nullptr) {
        Close();
        if (notAFile)
            *notAFile = false;
#ifdef _WIN32
        m_fd = _wopen(file.c_str(), _O_RDONLY | _O_BINARY);
#else
        // O_NONBLOCK: opening a pipe would otherwise wait for a writer forever. It changes nothing
        // for the reads of a regular file.
        m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0 && errno == EISDIR && notAFile)
            *notAFile = true;
        if (m_fd >= 0) {
            struct stat st {};
            if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                if (notAFile)
                    *notAFile = true;
                Close();
                return false;
            }
        }
#endif
        return m_fd >= 0;
    }

    void Close() {
        if (m_fd >= 0) {
#ifdef _WIN32
            _close(m_fd);
#else
            ::close(m_fd);
#endif
        }
        m_fd = -1;
    }

    bool IsOpen() const {
        return m_fd >= 0;
    }

    int64_t Size() const {
#ifdef _WIN32
        struct _stati64 st {};
        return _fstati64(m_fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
#else
        struct stat st {};
        return ::fstat(m_fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
#endif
    }

    // Reads n bytes at offset; returns how many arrived (fewer at the end of the file or on error).
    size_t ReadAt(void *dst, size_t n, int64_t offset) const {
        auto *out = static_cast<char *>(dst);
        size_t done = 0;
#ifdef _WIN32
        if (_lseeki64(m_fd, offset, SEEK_SET) < 0)
            return 0;
        while (done < n) {
            const unsigned chunk = static_cast<unsigned>(std::min<size_t>(n - done, 1u << 30));
            const int got = _read(m_fd, out + done, chunk);
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
#else
        while (done < n) {
            const ssize_t got = ::pread(m_fd, out + done, n - done, static_cast<off_t>(offset + int64_t(done)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
#endif
        return done;
    }

private:
    int m_fd = -1;
};

// Output between two questions whether an extraction may go on, and the packed bytes read at once.
constexpr size_t kExtractStep = size_t(2) << 20;
constexpr size_t kPackedChunk = size_t(1) << 20;

// Inflates a member into target, which holds the stated size. A stream that ends cleanly with
// fewer bytes keeps the bytes produced (other builders may overstate sizes); one that does not end
// cleanly, or that would produce more than stated, is damage.
bool InflateMember(const unsigned char *packed, size_t packedSize, TMemoryStream &target) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef *>(packed);
    z.avail_in = static_cast<uInt>(packedSize);
    z.next_out = reinterpret_cast<Bytef *>(target.MutableData());
    z.avail_out = static_cast<uInt>(target.Size());
    int rc = inflate(&z, Z_FINISH);
    const size_t produced = target.Size() - z.avail_out;
    // Output full but the stream not at its end: the stream is longer than stated.
    if ((rc == Z_BUF_ERROR || rc == Z_OK) && z.avail_out == 0) {
        unsigned char probe = 0;
        z.next_out = &probe;
        z.avail_out = 1;
        rc = inflate(&z, Z_FINISH);
        if (rc != Z_STREAM_END || z.avail_out == 0)
            rc = Z_DATA_ERROR;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return false;
    target.SetSize(produced);
    return true;
}

} // namespace

namespace {

enum TStepResult { kStepDone, kStepDamaged, kStepStopped };

// A large buffer about to be filled: where the system offers large pages, the buffer asks for them,
// so that tens of megabytes take a few dozen page faults instead of thousands.
void AdviseLargePages(char *data, size_t size) {
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    const auto begin = (reinterpret_cast<uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kLarge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// The same in steps: the packed bytes are read a chunk at a time and the output grows a step at a
// time, keepGoing being asked between the steps, so that the first question comes early and none
// waits for a whole large member.
template <typename TReader>
TStepResult InflateInSteps(const TReader &read, size_t packedSize, size_t size, TMemoryStream &target,
                           const std::function<bool()> &keepGoing) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return kStepDamaged;
    std::vector<unsigned char> chunk(std::min(packedSize, kPackedChunk) + 1);
    target.Clear();
    target.Reserve(size);
    AdviseLargePages(target.MutableData(), size);
    size_t readSoFar = 0;
    size_t given = 0;
    int rc = Z_OK;
    bool damaged = false;
    while (rc != Z_STREAM_END && !damaged) {
        if (z.avail_in == 0 && readSoFar < packedSize) {
            const size_t n = std::min(kPackedChunk, packedSize - readSoFar);
            if (read(chunk.data(), n, readSoFar) != n) {
                damaged = true;
                break;
            }
            readSoFar += n;
            z.next_in = chunk.data();
            z.avail_in = static_cast<uInt>(n);
        }
        if (z.avail_out == 0) {
            if (given == size) {
                // Output full but the stream not at its end: the stream is longer than stated.
                unsigned char probe = 0;
                z.next_out = &probe;
                z.avail_out = 1;
                rc = inflate(&z, Z_FINISH);
                damaged = rc != Z_STREAM_END || z.avail_out == 0;
                break;
            }
            if (given > 0 && !keepGoing()) {
                inflateEnd(&z);
                target.Clear();
                return kStepStopped;
            }
            const size_t step = std::min(kExtractStep, size - given);
            target.SetSize(given + step);
            z.next_out = reinterpret_cast<Bytef *>(target.MutableData() + given);
            z.avail_out = static_cast<uInt>(step);
            given += step;
        }
        rc = inflate(&z, Z_NO_FLUSH);
        // Damaged: an error of zlib's, or the packed bytes ended before the stream.
        const bool truncated = rc == Z_BUF_ERROR && z.avail_in == 0 && readSoFar == packedSize;
        if (truncated || (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR))
            damaged = true;
    }
    const size_t produced = size_t(z.total_out);
    inflateEnd(&z);
    if (damaged || rc != Z_STREAM_END)
        return kStepDamaged;
    target.SetSize(produced);
    return kStepDone;
}

} // namespace

struct TArchive::Impl {
    TReadFile file;
    std::string path;
    int64_t fileSize = 0;
    int64_t dataStart = 0;
    std::vector<TArchiveFolder> folders;
    std::vector<TArchiveEntry> entries;
    std::vector<std::string_view> names; // views into entries[i].Name
    int root = -1;
    int current = -1;

    // Per folder, an open-addressing table of its entry indices by name hash, filled in table order
    // with linear probing, so that of equal names the one the table order meets first is found
    // first. tableStart[f] < 0 means folder f is scanned in table order.
    std::vector<int32_t> slots; // -1 empty
    std::vector<int64_t> tableStart;
    std::vector<uint32_t> tableMask;

    [[noreturn]] void Damaged() const { throw ELoadError(messages::DamagedFile(path)); }

    void Reset() {
        file.Close();
        path.clear();
        fileSize = dataStart = 0;
        folders.clear();
        entries.clear();
        names.clear();
        slots.clear();
        tableStart.clear();
        tableMask.clear();
        root = current = -1;
    }

    void Load(const std::filesystem::path &native, const std::string &displayPath);
    void LoadDirectory(const std::vector<unsigned char> &dir);
    void BuildIndex();
    int Find(std::string_view name, int folder, int kind) const;
};

void TArchive::Impl::Load(const std::filesystem::path &native, const std::string &displayPath) {
    bool notAFile = false;
    if (!file.Open(native, &notAFile))
        throw EFOpenError(notAFile ? messages::NotAFile(displayPath) : messages::FileOpenError(displayPath));
    path = displayPath;
    fileSize = file.Size();

    unsigned char header[8];
    if (fileSize < 8 || file.ReadAt(header, 8, 0) != 8)
        Damaged();
    const int64_t packedSize = ReadLe32(header + 4) ^ static_cast<int32_t>(kHeaderMask2);
    const int64_t size = int64_t(ReadLe32(header) ^ static_cast<int32_t>(kHeaderMask1)) + packedSize;
    if (packedSize < 0 || packedSize > fileSize - 8 || size < kDirectoryHeaderSize || size > kMaxDirectorySize ||
        (size != packedSize && size > packedSize * kMaxInflateRatio))
        Damaged();

    std::vector<unsigned char> dir(static_cast<size_t>(size));
    if (size == packedSize) {
        if (file.ReadAt(dir.data(), dir.size(), 8) != dir.size())
            Damaged();
    } else {
        std::vector<unsigned char> packed(static_cast<size_t>(packedSize));
        if (file.ReadAt(packed.data(), packed.size(), 8) != packed.size())
            Damaged();
        uLongf got = static_cast<uLongf>(size);
        if (uncompress(dir.data(), &got, packed.data(), static_cast<uLong>(packedSize)) != Z_OK ||
            got != static_cast<uLongf>(size))
            Damaged();
    }
    dataStart = 8 + packedSize;
    LoadDirectory(dir);
    BuildIndex();
}

void TArchive::Impl::LoadDirectory(const std::vector<unsigned char> &dir) {
    const unsigned char *p = dir.data();
    const int64_t folderCount = ReadLe32(p);
    const int64_t entryCount = ReadLe32(p + 4);
    const int64_t rootIndex = ReadLe32(p + 12);
    if (folderCount < 0 || entryCount < 0 ||
        kDirectoryHeaderSize + kFolderRecordSize * folderCount + kEntryRecordSize * entryCount >
            static_cast<int64_t>(dir.size()))
        Damaged();
    if (rootIndex < 0 || rootIndex >= folderCount)
        Damaged();

    folders.resize(static_cast<size_t>(folderCount));
    p += kDirectoryHeaderSize;
    for (auto &f : folders) {
        f.FirstEntry = ReadLe32(p);
        f.EntryCount = ReadLe32(p + 4);
        p += kFolderRecordSize;
        if (f.FirstEntry < 0 || f.EntryCount < 0 || int64_t(f.FirstEntry) + f.EntryCount > entryCount)
            Damaged();
    }

    entries.resize(static_cast<size_t>(entryCount));
    for (auto &e : entries) {
        std::memcpy(e.Name, p, kArchiveNameSize);
        e.Offset = ReadLe32(p + 64);
        e.PackedSize = ReadLe32(p + 68);
        e.UnpackedSize = ReadLe32(p + 72);
        e.Kind = ReadLe32(p + 76);
        p += kEntryRecordSize;
        if (e.Kind == kArchiveFolder && (e.Offset < 0 || e.Offset >= folderCount))
            Damaged();
        if (e.Kind == kArchiveFile &&
            (e.Offset < 0 || e.PackedSize < 0 || e.UnpackedSize < 0 || dataStart + e.Offset + e.PackedSize > fileSize))
            Damaged();
    }
    names.reserve(entries.size());
    for (const auto &e : entries)
        names.push_back(EntryName(e));
    root = current = static_cast<int>(rootIndex);
}

void TArchive::Impl::BuildIndex() {
    tableStart.assign(folders.size(), -1);
    tableMask.assign(folders.size(), 0);
    const int64_t budget = 4 * static_cast<int64_t>(entries.size()) + kIndexSlack;
    for (size_t f = 0; f < folders.size(); ++f) {
        const auto &folder = folders[f];
        uint32_t size = 2;
        while (size < 2 * static_cast<uint64_t>(folder.EntryCount))
            size *= 2;
        if (static_cast<int64_t>(slots.size()) + size > budget)
            continue;
        const auto start = static_cast<int64_t>(slots.size());
        tableStart[f] = start;
        tableMask[f] = size - 1;
        slots.resize(slots.size() + size, -1);
        int32_t *table = slots.data() + start;
        for (int32_t i = 0; i < folder.EntryCount; ++i) {
            const int32_t e = folder.FirstEntry + i;
            uint32_t h = NameHash(names[static_cast<size_t>(e)]) & tableMask[f];
            while (table[h] >= 0)
                h = (h + 1) & tableMask[f];
            table[h] = e;
        }
    }
}

int TArchive::Impl::Find(std::string_view name, int folder, int kind) const {
    if (folder < 0 || static_cast<size_t>(folder) >= folders.size() || name.size() > kArchiveNameSize)
        return -1;
    const auto &f = folders[static_cast<size_t>(folder)];
    int found = -1;
    if (const int64_t start = tableStart[static_cast<size_t>(folder)]; start >= 0) {
        const int32_t *table = slots.data() + start;
        const uint32_t mask = tableMask[static_cast<size_t>(folder)];
        for (uint32_t h = NameHash(name) & mask; table[h] >= 0; h = (h + 1) & mask)
            if (names[static_cast<size_t>(table[h])] == name) {
                found = table[h];
                break;
            }
    } else {
        for (int32_t i = f.FirstEntry; i < f.FirstEntry + f.EntryCount; ++i)
            if (names[static_cast<size_t>(i)] == name) {
                found = i;
                break;
            }
    }
    if (found < 0 || entries[static_cast<size_t>(found)].Kind != kind)
        return -1;
    return found;
}

void FoldArchivePath(char *buffer, size_t length) {
    for (size_t i = 0; i < length; ++i)
        buffer[i] = FoldByte(buffer[i]);
}

std::string FoldedArchivePath(std::string path) {
    FoldArchivePath(path.data(), path.size());
    return path;
}

TArchive::TArchive() : m(new Impl) {}

TArchive::~TArchive() {
    delete m;
}

void TArchive::Open(const std::string &archivePath) {
    Close();
    const auto disk = ResolveDiskPath(archivePath);
    try {
        m->Load(disk ? *disk : NativePath(archivePath), archivePath);
    } catch (...) {
        Close();
        throw;
    }
}

void TArchive::OpenNative(const std::filesystem::path &file) {
    Close();
    try {
        m->Load(file, PathToCp1251(file));
    } catch (...) {
        Close();
        throw;
    }
}

void TArchive::Close() {
    m->Reset();
}

bool TArchive::IsOpen() const {
    return m->file.IsOpen() && m->root >= 0;
}

int TArchive::FindFile(const std::string &path, const std::string &base) const {
    if (!IsOpen() || path.size() > kMaxPath)
        return -1;
    char buffer[kMaxPath];
    for (size_t i = 0; i < path.size(); ++i)
        buffer[i] = FoldByte(path[i]);
    std::string_view rest(buffer, path.size());
    if (!base.empty() && base.size() <= rest.size()) {
        // The base folds as the path does, compared in place.
        size_t i = 0;
        while (i < base.size() && FoldByte(base[i]) == rest[i])
            ++i;
        if (i == base.size())
            rest.remove_prefix(base.size());
    }
    int folder = m->current;
    if (!rest.empty() && rest.front() == '\\') {
        rest.remove_prefix(1);
        folder = m->root;
    }
    for (;;) {
        const size_t sep = rest.find('\\');
        if (sep == std::string_view::npos)
            return rest.size() > kMaxComponent ? -1 : m->Find(rest, folder, kArchiveFile);
        if (sep > kMaxComponent)
            return -1;
        const int entry = m->Find(rest.substr(0, sep), folder, kArchiveFolder);
        if (entry < 0)
            return -1;
        folder = m->entries[static_cast<size_t>(entry)].Offset;
        rest.remove_prefix(sep + 1);
    }
}

int TArchive::FindFolderEntry(const std::string &name, int folder, int kind) const {
    return IsOpen() ? m->Find(name, folder, kind) : -1;
}

int TArchive::Extract(int entry, TMemoryStream &target) const {
    return Extract(entry, target, {});
}

int TArchive::Extract(int entry, TMemoryStream &target, const std::function<bool()> &keepGoing) const {
    if (!IsOpen() || entry < 0 || static_cast<size_t>(entry) >= m->entries.size())
        return -1;
    const TArchiveEntry &e = m->entries[static_cast<size_t>(entry)];
    if (e.Kind != kArchiveFile)
        return -1;
    const int64_t at = m->dataStart + e.Offset;
    const auto size = static_cast<size_t>(e.UnpackedSize);
    if (keepGoing && e.PackedSize != e.UnpackedSize) {
        if (int64_t(e.UnpackedSize) > int64_t(e.PackedSize) * kMaxInflateRatio)
            m->Damaged();
        const auto read = [this, at](unsigned char *dst, size_t n, size_t offset) {
            return m->file.ReadAt(dst, n, at + int64_t(offset));
        };
        const TStepResult r = InflateInSteps(read, static_cast<size_t>(e.PackedSize), size, target, keepGoing);
        if (r == kStepStopped)
            return kExtractStopped;
        if (r == kStepDamaged) {
            target.Clear();
            m->Damaged();
        }
        target.Seek(0);
        return 0;
    }
    if (keepGoing) {
        // Stored as is: read in steps too.
        target.Clear();
        target.Reserve(size);
        AdviseLargePages(target.MutableData(), size);
        for (size_t done = 0; done < size;) {
            if (done > 0 && !keepGoing()) {
                target.Clear();
                return kExtractStopped;
            }
            const size_t step = std::min(kExtractStep, size - done);
            target.SetSize(done + step);
            if (m->file.ReadAt(target.MutableData() + done, step, at + int64_t(done)) != step) {
                target.Clear();
                m->Damaged();
            }
            done += step;
        }
        target.Seek(0);
        return 0;
    }
    if (e.PackedSize == e.UnpackedSize) {
        target.SetSize(size);
        if (m->file.ReadAt(target.MutableData(), size, at) != size) {
            target.Clear();
            m->Damaged();
        }
    } else {
        if (int64_t(e.UnpackedSize) > int64_t(e.PackedSize) * kMaxInflateRatio)
            m->Damaged();
        // Each call has its own buffer, so extractions may run on several threads at once.
        const auto packedSize = static_cast<size_t>(e.PackedSize);
        const std::unique_ptr<unsigned char[]> packed(new unsigned char[packedSize > 0 ? packedSize : 1]);
        if (m->file.ReadAt(packed.get(), packedSize, at) != packedSize)
            m->Damaged();
        target.SetSize(size);
        if (!InflateMember(packed.get(), packedSize, target)) {
            target.Clear();
            m->Damaged();
        }
    }
    target.Seek(0);
    return 0;
}

const std::vector<TArchiveFolder> &TArchive::Folders() const {
    return m->folders;
}

const std::vector<TArchiveEntry> &TArchive::Entries() const {
    return m->entries;
}

int TArchive::RootFolder() const {
    return m->root;
}

const std::string &TArchive::Path() const {
    return m->path;
}

int64_t TArchive::DataStart() const {
    return m->dataStart;
}

} // namespace core
