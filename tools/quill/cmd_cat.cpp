/*
 * Extracts one archive member into memory and writes its bytes unchanged to standard output. The
 * member path arrives as UTF-8 and is looked up in Windows-1251.
 */
#include "commands.h"

#include "core/archive/fileinput.h"
#include "core/archive/memory_stream.h"
#include "core/text/codepage.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace quill {

int CmdCat(const TArgs &args) {
    if (args.size() != 2)
        return UsageError("cat");
    core::TArchive archive;
    archive.OpenNative(ArgPath(args[0]));
    const auto path = core::Utf8ToCp1251Strict(args[1]);
    // A path with no Windows-1251 form cannot name a member, so it fails like a missing one.
    const int entry = path ? archive.FindFile(*path) : -1;
    if (entry < 0)
        return Fail("not in the archive: " + args[1]);
    core::TMemoryStream stream;
    archive.Extract(entry, stream);
#ifdef _WIN32
    // Keeps Windows from turning "\n" into "\r\n" inside the member's bytes.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (std::fwrite(stream.Data(), 1, stream.Size(), stdout) != stream.Size() || std::fflush(stdout) != 0)
        return Fail("cannot write to stdout");
    return 0;
}

} // namespace quill
