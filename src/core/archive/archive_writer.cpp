/*
 * Builds an archive from files and folders. AddFile, AddFolder and AddTree only record paths in a
 * tree of Nodes keyed by folded name, Place checking each path; AddTree's files are read later, in
 * Build. Build walks the tree breadth-first into a directory of folder records and fixed-width
 * name entries, then a data area of member bytes, each deflated when that shortens it. It deflates
 * the directory likewise and prefixes two masked length words; Write builds it all in memory
 * before writing.
 */
#include "core/archive/archive_writer.h"

#include "core/archive/fileinput.h"
#include "core/common/file_io.h"
#include "core/common/messages.h"
#include "core/common/paths.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <vector>
#include <zlib.h>

namespace core {
namespace fs = std::filesystem;
namespace {

// The low 32 bits little-endian: 0x01020304 gives bytes 04 03 02 01; a negative value wraps
// through uint32_t.
void PutLe32(std::string &out, int64_t value) {
    const auto v = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.append(bytes, 4);
}

// The zlib form of data when it is shorter than data, else nullopt.
std::optional<std::string> Deflated(const std::string &data) {
    // size goes in as the buffer size and comes back as the compressed length. A result not
    // shorter than the input is rejected, so stored data shorter than its original size is
    // deflated data.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK ||
        size >= data.size())
        return std::nullopt;
    out.resize(size);
    return out;
}

// A member larger than this cannot go into an archive.
constexpr uintmax_t kMaxMemberSize = std::numeric_limits<int32_t>::max();

// A missing file and an unreadable one give different messages.
std::string ReadWhole(const fs::path &file) {
    TFileBytes read = ReadFileBounded(file, kMaxMemberSize);
    if (read.State == TFileReadState::Missing)
        throw EArchiveWrite(messages::FileOpenError(PathToCp1251(file)));
    if (read.State == TFileReadState::Unreadable)
        throw EArchiveWrite(read.Problem);
    return std::move(read.Bytes);
}

} // namespace

struct TArchiveWriter::Node {
    bool folder = true;
    std::string path; // as first given, for messages
    std::string data;
    std::optional<fs::path> source;                        // read at build time
    // Names that fold alike become the same child, and the key order is Build's entry order.
    std::map<std::string, std::unique_ptr<Node>> children; // by folded name
};

TArchiveWriter::TArchiveWriter() : m_root(std::make_unique<Node>()) {}

TArchiveWriter::~TArchiveWriter() = default;

TArchiveWriter::Node &TArchiveWriter::Place(const std::string &path, bool folder) {
    std::vector<std::string> names;
    // Splits on both separators, so "a/b\c" gives a, b, c; a leading separator yields an empty
    // first name.
    for (size_t start = 0;;) {
        const size_t sep = path.find_first_of("\\/", start);
        names.push_back(path.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    // A lone "/" leaves one empty name and is still rejected.
    if (folder && names.size() > 1 && names.back().empty())
        names.pop_back(); // a trailing separator on a folder path
    for (const auto &name : names) {
        if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
            throw EArchiveWrite(messages::BadArchivePath(path));
        if (name.size() > kArchiveNameSize)
            throw EArchiveWrite(messages::ArchiveNameTooLong(path));
    }

    Node *node = m_root.get();
    std::string walked;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        // Every name before the last is a folder, so adding "a\b" creates folder a.
        const bool wantFolder = folder || !last;
        walked += (i ? "\\" : "") + names[i];
        auto &child = node->children[FoldedArchivePath(names[i])];
        if (!child) {
            child = std::make_unique<Node>();
            child->folder = wantFolder;
            child->path = walked;
        } else if (child->folder != wantFolder) {
            throw EArchiveWrite(messages::ArchiveFileAndFolder(path, child->path));
        } else if (last && !folder) {
            throw EArchiveWrite(messages::ArchivePathTwice(path));
        }
        node = child.get();
    }
    return *node;
}

void TArchiveWriter::AddFile(const std::string &path, std::string bytes) {
    Place(path, false).data = std::move(bytes);
}

void TArchiveWriter::AddFolder(const std::string &path) {
    Place(path, true);
}

void TArchiveWriter::AddTree(const fs::path &root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        throw EArchiveWrite(messages::NotAFolder(PathToCp1251(root)));
    // An iteration error ends the loop and is reported after it.
    for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::path relative = it->path().lexically_relative(root);
        const std::string utf8 = PathToUtf8(relative);
        const auto name = Utf8ToCp1251Strict(utf8);
        if (!name)
            throw EArchiveWrite(messages::NameWithoutCp1251Form(Utf8ToCp1251(utf8)));
        std::error_code typeError;
        // A failed type query counts as neither kind and ends in the error below.
        if (it->is_directory(typeError)) {
            AddFolder(*name);
        } else if (it->is_regular_file(typeError)) {
            // Only the path is kept; the file is read in Build, so it must still exist then.
            Place(*name, false).source = it->path();
        } else {
            throw EArchiveWrite(messages::NeitherFileNorFolder(*name));
        }
    }
    if (ec)
        throw EArchiveWrite(messages::FolderNotRead(PathToCp1251(root)));
}

std::string TArchiveWriter::Build() const {
    // Folders breadth-first: a folder's number is its place in this list.
    std::vector<const Node *> folders{m_root.get()};
    std::string records; // folder table, then entry table
    std::string entries;
    std::string dataArea;
    int64_t entryCount = 0;
    // folders grows while it is walked, so each child folder gets the next index and its record is
    // written later. A folder's children form one contiguous run of entries, and its record holds
    // the run's start and length. E.g. root with folder a and file b: root (0, 2), a becomes
    // folder 1, and a's run starts at entry 2.
    for (size_t f = 0; f < folders.size(); ++f) {
        const Node &folder = *folders[f];
        PutLe32(records, entryCount);
        PutLe32(records, static_cast<int64_t>(folder.children.size()));
        for (const auto &[name, child] : folder.children) {
            // A name of exactly 64 bytes has no terminator, as the format allows.
            char padded[kArchiveNameSize] = {};
            // The stored name is the folded key, not the spelling given.
            std::copy_n(name.data(), std::min(name.size(), kArchiveNameSize), padded);
            entries.append(padded, kArchiveNameSize);
            ++entryCount;
            if (child->folder) {
                PutLe32(entries, static_cast<int64_t>(folders.size()));
                PutLe32(entries, 0);
                PutLe32(entries, 0);
                PutLe32(entries, kArchiveFolder);
                folders.push_back(child.get());
                continue;
            }
            const std::string data = child->source ? ReadWhole(*child->source) : child->data;
            const auto deflated = Deflated(data);
            const std::string &stored = deflated ? *deflated : data;
            // Both the member's size and the data area's end must fit in int32.
            if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
                dataArea.size() + stored.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
                throw EArchiveWrite(messages::ArchiveTooLarge(child->path));
            // Data offset, stored size, original size, kind.
            PutLe32(entries, static_cast<int64_t>(dataArea.size()));
            PutLe32(entries, static_cast<int64_t>(stored.size()));
            PutLe32(entries, static_cast<int64_t>(data.size()));
            PutLe32(entries, kArchiveFile);
            dataArea += stored;
        }
    }

    std::string directory;
    PutLe32(directory, static_cast<int64_t>(folders.size()));
    PutLe32(directory, entryCount);
    PutLe32(directory, 0);
    PutLe32(directory, 0); // root folder
    directory += records;
    directory += entries;
    const auto deflated = Deflated(directory);
    const std::string &stored = deflated ? *deflated : directory;

    std::string out;
    out.reserve(8 + stored.size() + dataArea.size());
    // The first word is what deflation saved, 0 for a raw directory; e.g. 1000 bytes deflated to
    // 400 give 600 and 400, each XORed with its mask.
    PutLe32(out, static_cast<int64_t>((static_cast<uint32_t>(directory.size() - stored.size())) ^ kHeaderMask1));
    PutLe32(out, static_cast<int64_t>(static_cast<uint32_t>(stored.size()) ^ kHeaderMask2));
    out += stored;
    out += dataArea;
    return out;
}

void TArchiveWriter::Write(const fs::path &out) const {
    const std::string bytes = Build();
    try {
        // Any EFileError from the write is rethrown as EArchiveWrite with its text.
        WriteFileAtomically(out, bytes, {.MakeFolder = false});
    } catch (const EFileError &e) {
        throw EArchiveWrite(e.what());
    }
}

} // namespace core
