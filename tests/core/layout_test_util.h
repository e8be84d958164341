#pragma once
// Fixtures for the layout and start-up tests: a temporary program folder and file helpers.
#include "archive_test_util.h"

#include "core/archive/fileinput.h"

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

} // namespace layouttest
