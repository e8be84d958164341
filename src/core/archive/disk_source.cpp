#include "core/archive/disk_source.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/common/messages.h"

namespace core {

namespace {

// Links inside a page may start at the root ("\HtmlStart\..."): that is still below the folder.
std::string Relative(const std::string &path) {
    size_t start = 0;
    while (start < path.size() && (path[start] == '\\' || path[start] == '/'))
        ++start;
    return path.substr(start);
}

} // namespace

TMemoryStream TDiskContentSource::Read(const std::string &path) const {
    TMemoryStream s;
    const auto file = ResolveDiskPath(m_root, Relative(path));
    if (!file || !ReadDiskFile(*file, s))
        throw EFOpenError(messages::FileOpenError(path));
    s.Seek(0);
    return s;
}

bool TDiskContentSource::Exists(const std::string &path) const {
    return ResolveDiskPath(m_root, Relative(path)).has_value();
}

} // namespace core
