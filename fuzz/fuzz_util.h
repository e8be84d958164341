#pragma once
// Helpers shared by the fuzz targets: a failed property ends the run like a sanitizer finding,
// inputs that hold several files are split at a two-byte separator, and files that a reader
// insists on finding on the disk go into a folder of the process that is removed at exit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace qm_fuzz {

[[noreturn]] inline void Fail(const char *what, const char *file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
    std::abort();
}

// Between the files of one input; NUL bytes stand in no text file of a collection.
inline constexpr std::string_view kPartSeparator{"\0\1", 2};

// The first `count` - 1 separators cut the input; the last part keeps the rest. Missing parts
// are empty.
inline std::vector<std::string_view> SplitParts(std::string_view input, size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const size_t at = input.find(kPartSeparator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kPartSeparator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

// A fresh folder for this process under the temporary folder (scripts/fuzz.sh points TMPDIR at a
// folder of its own). Kept for the whole run, never destroyed, so the exit handler can still
// remove it; a crashed run leaves it to the script.
inline const std::filesystem::path &ScratchFolder() {
    static const auto *folder = [] {
        auto *dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                              ("qm-fuzz-" + std::to_string(::getpid())));
        std::filesystem::remove_all(*dir);
        std::filesystem::create_directories(*dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return dir;
    }();
    return *folder;
}

// Writes a new file: cutting an existing one to nothing first would make the file system flush it
// to the disk at close, which costs far more than the run itself.
inline void WriteFile(const std::filesystem::path &file, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("the scratch file could be written", __FILE__, __LINE__);
}

} // namespace qm_fuzz

#define QM_FUZZ_CHECK(cond) ((cond) ? void() : ::qm_fuzz::Fail(#cond, __FILE__, __LINE__))
