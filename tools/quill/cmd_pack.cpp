/*
 * Packs the whole tree of a source folder into one archive file at the given path, after checking
 * that the source is a folder.
 */
#include "commands.h"

#include "core/archive/archive_writer.h"

#include <system_error>

namespace quill {

int CmdPack(const TArgs &args) {
    if (args.size() != 2)
        return UsageError("pack");
    const auto source = ArgPath(args[0]);
    std::error_code ec;
    if (!std::filesystem::is_directory(source, ec))
        return Fail("not a folder: " + args[0]);
    core::TArchiveWriter writer;
    writer.AddTree(source);
    writer.Write(ArgPath(args[1]));
    return 0;
}

} // namespace quill
