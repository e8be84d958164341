#pragma once
// A collection whose program folder is a fresh temporary folder: files written there are read from
// the disk; an archive written there can be opened.
#include "archive_test_util.h"

#include "core/collection/collection.h"

namespace testutil {

class TFolderCollection : public core::TCollection {
public:
    TFolderCollection() { ProgramFolder = m_dir.Path(); }

    const std::filesystem::path &Path() const { return m_dir.Path(); }
    void Put(const std::string &relative, const std::string &bytes) const {
        WriteBytes(m_dir.Path() / relative, bytes);
    }
    void OpenArchive(const std::string &name) { Archive.OpenNative(m_dir.Path() / name); }

private:
    TTempDir m_dir;
};

} // namespace testutil
