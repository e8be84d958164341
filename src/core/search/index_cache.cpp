/*
 * Keeps up to four index files in memory slots keyed by collection path. Open first builds a
 * source stamp, either the archive entry's number, offset and sizes or the disk file's size and
 * write time. It then picks a slot with SlotFor and returns the slot's stream as is when the slot
 * is valid and holds the same stamp. Otherwise Prepare makes the stream writable and the bytes are
 * filled in again by Extract or ReadWholeFile. m_clock is shared by all slots and orders their
 * LastUse for eviction.
 */
#include "core/search/index_cache.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/common/messages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace core {
namespace fs = std::filesystem;
namespace {

// Two collections' pairs at most are searched in one run.
constexpr size_t kMaxSlots = 4;

// Four MiB: with keepGoing, the file is read in steps of this size and keepGoing is asked between
// steps.
constexpr size_t kReadStep = size_t(4) << 20;

bool ReadWholeFile(const fs::path &file, size_t expected, TMemoryStream &stream,
                   const std::function<bool()> &keepGoing) {
    std::FILE *f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    stream.SetSize(expected);
    size_t got = 0;
    while (got < expected) {
        // Without keepGoing, a single fread asks for every expected byte.
        const size_t step = keepGoing ? std::min(kReadStep, expected - got) : expected - got;
        const size_t read = std::fread(stream.MutableData() + got, 1, step, f);
        got += read;
        if (read < step)
            break;
        // keepGoing is asked only while bytes remain: for 10 MiB it is asked after 4 and 8 MiB,
        // not after 10.
        if (got < expected && keepGoing && !keepGoing()) {
            std::fclose(f);
            throw EReadStopped{};
        }
    }
    // Trims the stream to the bytes actually read, in case the file shrank or a read fell short.
    stream.SetSize(got);
    // The file may have grown since its size was taken.
    char chunk[65536];
    stream.Seek(got);
    // got is reused here as the count of each extra chunk appended past the expected size.
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        stream.Write(chunk, got);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    stream.Seek(0);
    return ok;
}

} // namespace

void TIndexCache::Clear() {
    for (auto &slot : m_slots)
        slot.Valid = false;
}

void TIndexCache::Release() {
    m_slots.clear();
}

TIndexCache::TSlot &TIndexCache::SlotFor(const std::string &path) {
    TSlot *chosen = nullptr;
    for (auto &slot : m_slots)
        if (slot.Path == path)
            chosen = &slot;
    // A path seen for the first time gets a new slot until there are four.
    if (!chosen && m_slots.size() < kMaxSlots)
        chosen = &m_slots.emplace_back();
    if (!chosen) {
        chosen = &m_slots.front();
        // The first invalid slot wins at once; otherwise the slot with the smallest LastUse is
        // reused.
        for (auto &slot : m_slots)
            if (!slot.Valid || slot.LastUse < chosen->LastUse) {
                chosen = &slot;
                if (!slot.Valid)
                    break;
            }
    }
    chosen->Path = path;
    return *chosen;
}

// Makes the slot's stream writable: its own memory when nobody else holds it.
void TIndexCache::Prepare(TSlot &slot) {
    // Clearing Valid first means a throw while reading leaves this slot uncached.
    slot.Valid = false;
    // A use_count above one means a caller still holds the old stream, so it gets fresh memory
    // rather than being overwritten.
    if (!slot.Data || slot.Data.use_count() > 1)
        slot.Data = std::make_shared<TMemoryStream>();
}

std::shared_ptr<const TMemoryStream> TIndexCache::Open(const TCollection &files, const std::string &path,
                                                       const std::function<bool()> &keepGoing) {
    const TArchive &archive = files.Archive;
    const int entry = archive.FindFile(path);
    std::string source;
    fs::path diskFile;
    if (entry >= 0) {
        const TArchiveEntry &e = archive.Entries()[static_cast<size_t>(entry)];
        source = "archive:" + archive.Path() + ":" + std::to_string(entry) + ":" + std::to_string(e.Offset) + ":" +
                 std::to_string(e.PackedSize) + ":" + std::to_string(e.UnpackedSize);
    } else {
        const auto disk = files.DiskFile(path);
        std::error_code sizeError, timeError;
        const auto size = disk ? fs::file_size(*disk, sizeError) : 0;
        const auto time = disk ? fs::last_write_time(*disk, timeError) : fs::file_time_type{};
        if (!disk || sizeError || timeError)
            throw EFOpenError(messages::FileOpenError(path));
        diskFile = *disk;
        source = "disk:" + diskFile.string() + ":" + std::to_string(size) + ":" +
                 std::to_string(time.time_since_epoch().count());
    }

    TSlot &slot = SlotFor(path);
    // LastUse is bumped on a cache hit too, so a slot that is read often stays out of eviction.
    slot.LastUse = ++m_clock;
    if (slot.Valid && slot.Source == source)
        return slot.Data;

    Prepare(slot);
    TMemoryStream &data = *slot.Data;
    if (entry >= 0) {
        const int rc = archive.Extract(entry, data, keepGoing);
        if (rc == TArchive::kExtractStopped)
            throw EReadStopped{};
        if (rc != 0)
            throw EFOpenError(messages::FileOpenError(path));
    } else {
        std::error_code ec;
        const auto size = fs::file_size(diskFile, ec);
        if (ec || !ReadWholeFile(diskFile, static_cast<size_t>(size), data, keepGoing))
            throw EFOpenError(messages::FileOpenError(path));
    }
    data.Seek(0);
    slot.Source = std::move(source);
    slot.Valid = true;
    return slot.Data;
}

} // namespace core
