// Any bytes as "struct.txt" in a temporary program folder, read through the disk fallback.
#include "core/collection/collection.h"
#include "core/layout/read_struct.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Kept for the whole run (never destroyed), so the exit handler can still remove it.
const std::filesystem::path &Folder() {
    static const auto *folder = [] {
        auto *dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                              ("qm-fuzz-layout-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return dir;
    }();
    return *folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static core::TCollection files;
    files.ProgramFolder = Folder();
    {
        std::ofstream out(Folder() / "struct.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    core::TDynamicDataArray records;
    core::ReadLayout(files, "struct.txt", "Coll\\", records);
    return 0;
}
