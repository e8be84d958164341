#pragma once
// Builds a content archive in the format that fileinput.h describes: names folded, the entries of
// each folder consecutive and sorted by name, folders numbered breadth-first from the root (0), a
// member (and the directory) compressed only when that makes it smaller. The output depends only on
// the added paths and bytes.
#include "core/common/error.h"

#include <filesystem>
#include <memory>
#include <string>

namespace core {

// A path or file that cannot go into an archive, or an archive that cannot be written; the
// message names it.
class EArchiveWrite : public EError {
public:
    using EError::EError;
};

class TArchiveWriter {
public:
    TArchiveWriter();
    ~TArchiveWriter();
    TArchiveWriter(const TArchiveWriter &) = delete;
    TArchiveWriter &operator=(const TArchiveWriter &) = delete;

    // path is Windows-1251 with '\' or '/' between components; missing folders are created. Each
    // component must be 1 to 64 bytes long once folded; a path given twice, or a file and a folder
    // under one name, is refused.
    void AddFile(const std::string &path, std::string bytes);
    void AddFolder(const std::string &path);
    // Every folder and regular file under root, read when the archive is built. File names are
    // converted from UTF-8 to Windows-1251; a name without such a form is refused.
    void AddTree(const std::filesystem::path &root);

    std::string Build() const;
    // Writes a new file beside out and renames it over out.
    void Write(const std::filesystem::path &out) const;

private:
    struct Node;
    Node &Place(const std::string &path, bool folder);
    std::unique_ptr<Node> m_root;
};

} // namespace core
