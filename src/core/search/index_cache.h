#pragma once
// The index files of the search, kept in memory for the run. An archive member cannot change while
// the program runs, so it is inflated once; a disk file is read again when its size or modification
// time changed. Buffers are reused: a file read again goes into the memory it had before, unless a
// search still holds that memory.
#include "core/archive/memory_stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {

class TCollection;

// Reading an index ended because the caller asked it to.
class EReadStopped {};

// Used on one thread at a time (the search runs on the GUI thread).
class TIndexCache {
public:
    // The bytes of a path of the collection, found as TComprStream finds it (the archive first,
    // then the disk), positioned at 0. Throws EFOpenError when neither holds the path, ELoadError
    // when the archive member is damaged. The stream stays valid while the caller holds it.
    // keepGoing, when given, is asked every few megabytes while a file is read or inflated; a false
    // answer ends the reading with EReadStopped and leaves nothing cached.
    std::shared_ptr<const TMemoryStream> Open(const TCollection &files, const std::string &path,
                                              const std::function<bool()> &keepGoing = {});

    // Forgets every file; the memory stays for the next reads.
    void Clear();
    // Forgets every file and frees the memory.
    void Release();

private:
    struct TSlot {
        std::string Path;
        std::string Source; // where the bytes came from and the stamp that proves them current
        std::shared_ptr<TMemoryStream> Data;
        uint64_t LastUse = 0;
        bool Valid = false;
    };

    TSlot &SlotFor(const std::string &path);
    static void Prepare(TSlot &slot);

    std::vector<TSlot> m_slots;
    uint64_t m_clock = 0;
};

} // namespace core
