// Any bytes as an archive file: opening, lookups and extraction may only raise the archive's own
// errors.
#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path ScratchFile() {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    const auto dir = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return dir / ("qm-fuzz-archive-" + std::to_string(::getpid()) + ".dat");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::filesystem::path file = ScratchFile();
    if (FILE *f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }

    core::TArchive archive;
    try {
        archive.OpenNative(file);
    } catch (const core::ELoadError &) {
        return 0;
    } catch (const core::EFOpenError &) {
        return 0;
    }

    static const char *const kPaths[] = {"rr.txt", "A", "A\\B", "\\A\\B\\C", "a/b/c.htm", "", "\\", "A\\\\B", "A\\"};
    for (const char *path : kPaths)
        archive.FindFile(path);
    archive.FindFile("c:\\prog\\a\\b", "C:\\PROG\\");

    core::TMemoryStream stream;
    std::string line;
    const auto count = static_cast<int>(archive.Entries().size());
    for (int i = 0; i < count; ++i) {
        const auto &e = archive.Entries()[static_cast<size_t>(i)];
        archive.FindFolderEntry(std::string(e.Name, strnlen(e.Name, core::kArchiveNameSize)), 0, e.Kind);
        try {
            if (archive.Extract(i, stream) == 0)
                while (core::ReadStreamLine(stream, line)) {
                }
        } catch (const core::ELoadError &) {
        }
    }
    return 0;
}
