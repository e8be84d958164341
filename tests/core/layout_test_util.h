#pragma once
// Fixtures for the layout and start-up tests: a temporary program folder and file helpers.
#include "core/archive/fileinput.h"
#include "core/startup/globals.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace layouttest {

class TTempDir {
public:
    TTempDir() {
        std::random_device rd;
        const auto base = std::filesystem::temp_directory_path();
        do
            m_path = base / ("qm-layout-test-" + std::to_string(rd()));
        while (!std::filesystem::create_directory(m_path));
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TTempDir(const TTempDir &) = delete;
    TTempDir &operator=(const TTempDir &) = delete;

    const std::filesystem::path &Path() const { return m_path; }
    // A program path with a trailing separator (temporary paths are ASCII, so also Windows-1251).
    std::string Folder() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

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
