#pragma once
// Fixtures for the layout and start-up tests: a temporary program folder and file helpers.
#include "core/archive/fileinput.h"
#include "core/startup/globals.h"

#include "archive_test_util.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace layouttest {

// The temporary folder of the archive tests serves here too.
using testutil::TTempDir;

inline void WriteBytes(const std::filesystem::path &file, const std::string &bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fresh globals and no open archive, with ProgramFolder at a temporary folder.
class TProgramFolder {
public:
    TProgramFolder() {
        core::CurrentArchive().Close();
        core::Globals() = core::TGlobals{};
        core::Globals().ProgramFolder = m_dir.Folder();
    }
    ~TProgramFolder() {
        core::CurrentArchive().Close();
        core::Globals() = core::TGlobals{};
    }
    TProgramFolder(const TProgramFolder &) = delete;
    TProgramFolder &operator=(const TProgramFolder &) = delete;

    const std::filesystem::path &Path() const { return m_dir.Path(); }
    std::string Folder() const { return m_dir.Folder(); }

private:
    TTempDir m_dir;
};

} // namespace layouttest
