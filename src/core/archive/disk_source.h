#pragma once
// Files read from the disk only, below one native folder: for pages that live beside the program
// and never in the archive (the about page). Paths are Windows-1251 and relative to the folder;
// a component whose exact name is missing matches one that differs only in letter case, and ".."
// is refused, so nothing outside the folder is read.
#include "core/archive/content_source.h"

#include <filesystem>

namespace core {

class TDiskContentSource : public TContentSource {
public:
    explicit TDiskContentSource(std::filesystem::path root) : m_root(std::move(root)) {}

    TMemoryStream Read(const std::string &path) const override;
    bool Exists(const std::string &path) const override;
    const std::filesystem::path &Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

} // namespace core
