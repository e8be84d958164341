/*
 * Keeps collection files in memory under folded paths: Add stores bytes, Read copies them into a
 * new stream at position 0 or throws EFOpenError, and Exists checks for the key.
 */
#include "core/archive/content_source.h"

#include "core/archive/fileinput.h"
#include "core/common/messages.h"

namespace core {

namespace {

// Only one leading separator is dropped, so "/rr.txt" and "RR.TXT" both become "RR.TXT", while
// "//a" keeps one backslash.
std::string Key(const std::string &path) {
    std::string folded = FoldedArchivePath(path);
    if (!folded.empty() && folded.front() == '\\')
        folded.erase(0, 1);
    return folded;
}

} // namespace

void TMemoryContentSource::Add(const std::string &path, std::string bytes) {
    // A second Add of a path that folds to the same key replaces the earlier bytes.
    m_files[Key(path)] = std::move(bytes);
}

TMemoryStream TMemoryContentSource::Read(const std::string &path) const {
    const auto it = m_files.find(Key(path));
    if (it == m_files.end())
        throw EFOpenError(messages::FileOpenError(path));
    TMemoryStream s;
    s.Write(it->second.data(), it->second.size());
    s.Seek(0);
    return s;
}

bool TMemoryContentSource::Exists(const std::string &path) const {
    return m_files.count(Key(path)) > 0;
}

} // namespace core
