// Any bytes as an archive file: opening, lookups and extraction may only raise the archive's own
// errors, and a member reads the same in one piece as in steps; a stepped read stopped early
// leaves nothing behind.
#include "fuzz_util.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Built once per process, so every run overwrites the same scratch file rather than leaving
    // one file per input.
    static const std::filesystem::path file = qm_fuzz::ScratchFolder() / "archive.dat";
    qm_fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char *>(data), size));

    core::TArchive archive;
    try {
        // Only these two exception types count as a rejected archive; any other exception escapes
        // and the fuzzer reports it.
        archive.OpenNative(file);
    } catch (const core::ELoadError &) {
        return 0;
    } catch (const core::EFOpenError &) {
        return 0;
    }

    // Paths with empty, doubled, leading or trailing backslashes and a forward-slash path; the
    // results are ignored, the lookups must only not fault.
    static const char *const kPaths[] = {"rr.txt", "A", "A\\B", "\\A\\B\\C", "a/b/c.htm", "", "\\", "A\\\\B", "A\\"};
    for (const char *path : kPaths)
        archive.FindFile(path);
    archive.FindFile("c:\\prog\\a\\b", "C:\\PROG\\");

    std::string line;
    const auto count = static_cast<int>(archive.Entries().size());
    for (int i = 0; i < count; ++i) {
        const auto &e = archive.Entries()[static_cast<size_t>(i)];
        // The name field may fill all kArchiveNameSize bytes with no terminating zero, so strnlen
        // bounds it.
        const std::string name(e.Name, strnlen(e.Name, core::kArchiveNameSize));
        const int found = archive.FindFolderEntry(name, archive.RootFolder(), e.Kind);
        // A negative result means not found; otherwise the entry found may differ from i but must
        // share its name and kind.
        if (found >= 0) {
            const auto &f = archive.Entries()[static_cast<size_t>(found)];
            QM_FUZZ_CHECK(std::string(f.Name, strnlen(f.Name, core::kArchiveNameSize)) == name && f.Kind == e.Kind);
        }

        core::TMemoryStream whole;
        bool wholeRead = false;
        try {
            wholeRead = archive.Extract(i, whole) == 0;
        } catch (const core::ELoadError &) {
        }
        // A one-piece read never yields more bytes than the entry's declared unpacked size.
        QM_FUZZ_CHECK(!wholeRead || whole.Size() <= static_cast<size_t>(e.UnpackedSize));
        if (wholeRead)
            while (core::ReadStreamLine(whole, line)) {
            }

        core::TMemoryStream stepped;
        bool steppedRead = false;
        try {
            // A callback that always returns true lets the stepped read run to the end, so it must
            // match the one-piece read.
            steppedRead = archive.Extract(i, stepped, [] { return true; }) == 0;
        } catch (const core::ELoadError &) {
        }
        QM_FUZZ_CHECK(steppedRead == wholeRead);
        QM_FUZZ_CHECK(!steppedRead || stepped.Bytes() == whole.Bytes());

        core::TMemoryStream stopped;
        try {
            // With a callback that returns false, a kExtractStopped result must leave the stream
            // empty, and a 0 result must give the full bytes.
            const int rc = archive.Extract(i, stopped, [] { return false; });
            QM_FUZZ_CHECK(rc != core::TArchive::kExtractStopped || stopped.Size() == 0);
            QM_FUZZ_CHECK(rc != 0 || stopped.Bytes() == whole.Bytes());
        } catch (const core::ELoadError &) {
        }
    }
    return 0;
}
