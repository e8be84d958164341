#pragma once
// Fixtures for the archive tests: a temporary folder, and hand-made archive bytes for damage cases.
#include "core/archive/fileinput.h"
#include "core/text/codepage.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace testutil {

// Windows-1251 form of a UTF-8 literal, so tests can write Russian names readably.
inline std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

class TTempDir {
public:
    TTempDir() {
        std::random_device rd;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            m_path = base / ("qm-archive-test-" + std::to_string(rd()));
            if (std::filesystem::create_directory(m_path))
                break;
        }
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TTempDir(const TTempDir &) = delete;
    TTempDir &operator=(const TTempDir &) = delete;

    const std::filesystem::path &Path() const { return m_path; }
    // The folder as a program path with a trailing separator (Windows-1251; temp paths are ASCII).
    std::string Folder() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::filesystem::path &file, const std::string &bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void PutLe32(std::string &out, int64_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string Deflate(const std::string &data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
              static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

// A directory written field by field, so that counts and indexes can lie.
struct TRawEntry {
    std::string name; // stored as given (already folded), cut or padded to 64 bytes
    int32_t offset = 0;
    int32_t packed = 0;
    int32_t unpacked = 0;
    int32_t kind = core::kArchiveFile;
};

struct TRawDirectory {
    std::optional<int32_t> folderCount; // default: folders.size()
    std::optional<int32_t> entryCount;  // default: entries.size()
    int32_t root = 0;
    std::vector<std::pair<int32_t, int32_t>> folders; // first entry, entry count
    std::vector<TRawEntry> entries;

    std::string Encode() const {
        std::string out;
        PutLe32(out, folderCount.value_or(static_cast<int32_t>(folders.size())));
        PutLe32(out, entryCount.value_or(static_cast<int32_t>(entries.size())));
        PutLe32(out, 0x1234);
        PutLe32(out, root);
        for (const auto &[first, count] : folders) {
            PutLe32(out, first);
            PutLe32(out, count);
        }
        for (const auto &e : entries) {
            char name[core::kArchiveNameSize] = {};
            std::memcpy(name, e.name.data(), std::min(e.name.size(), core::kArchiveNameSize));
            out.append(name, core::kArchiveNameSize);
            PutLe32(out, e.offset);
            PutLe32(out, e.packed);
            PutLe32(out, e.unpacked);
            PutLe32(out, e.kind);
        }
        return out;
    }
};

// Header + directory + data area. The directory is deflated unless stored is set; unpacked and
// packed override the sizes written in the header.
struct TRawArchive {
    std::string directory;
    std::string data;
    bool storeDirectory = false;
    std::optional<int64_t> unpacked;
    std::optional<int64_t> packed;

    std::string Bytes() const {
        const std::string stored = storeDirectory ? directory : Deflate(directory);
        const int64_t u = unpacked.value_or(static_cast<int64_t>(directory.size()));
        const int64_t p = packed.value_or(static_cast<int64_t>(stored.size()));
        std::string out;
        PutLe32(out, static_cast<uint32_t>(u - p) ^ core::kHeaderMask1);
        PutLe32(out, static_cast<uint32_t>(p) ^ core::kHeaderMask2);
        return out + stored + data;
    }
};

} // namespace testutil
