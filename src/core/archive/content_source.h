#pragma once
// Where the files of a collection are read from: the content archive first, then the disk of the
// program folder. Paths are Windows-1251, relative to the program folder, with '\' or '/' between
// their parts ("rr.txt", "HtmlStart\About\index.htm", CollectionFolder + name).
#include "core/archive/memory_stream.h"

#include <map>
#include <string>

namespace core {

class TContentSource {
public:
    virtual ~TContentSource() = default;

    // The whole file, positioned at 0. Throws EFOpenError when neither the archive nor the disk
    // holds the path, ELoadError when the archive member is damaged. Safe to call from several
    // threads at once.
    virtual TMemoryStream Read(const std::string &path) const = 0;
    // True when the disk (asked first) or the archive holds the path.
    virtual bool Exists(const std::string &path) const = 0;
};

// Files held in memory, for tests and for tools that build a collection. Paths compare after
// folding, as in the archive.
class TMemoryContentSource : public TContentSource {
public:
    void Add(const std::string &path, std::string bytes);

    TMemoryStream Read(const std::string &path) const override;
    bool Exists(const std::string &path) const override;

private:
    std::map<std::string, std::string> m_files; // folded path -> bytes
};

} // namespace core
