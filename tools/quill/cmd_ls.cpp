#include "commands.h"

#include "core/archive/fileinput.h"
#include "core/text/codepage.h"

#include <iostream>
#include <string_view>
#include <vector>

namespace quill {
namespace {

std::string_view NameOf(const core::TArchiveEntry &e) {
    size_t n = 0;
    while (n < core::kArchiveNameSize && e.Name[n] != '\0')
        ++n;
    return {e.Name, n};
}

} // namespace

// Depth-first from the root in table order. A folder reached a second time (a damaged or unusual
// directory may share or loop folders) is not listed again, so the output stays finite.
int CmdLs(const TArgs &args) {
    if (args.size() != 1)
        return UsageError("ls");
    core::TArchive archive;
    archive.OpenNative(ArgPath(args[0]));
    const auto &folders = archive.Folders();
    const auto &entries = archive.Entries();
    std::vector<bool> seen(folders.size(), false);

    struct Frame {
        int folder;
        int next; // entry index within the folder
        std::string prefix;
    };
    std::vector<Frame> stack{{archive.RootFolder(), 0, ""}};
    seen[static_cast<size_t>(archive.RootFolder())] = true;
    std::string out;
    while (!stack.empty()) {
        Frame &top = stack.back();
        const auto &folder = folders[static_cast<size_t>(top.folder)];
        if (top.next >= folder.EntryCount) {
            stack.pop_back();
            continue;
        }
        const auto &e = entries[static_cast<size_t>(folder.FirstEntry) + static_cast<size_t>(top.next++)];
        const std::string path = top.prefix + std::string(NameOf(e));
        if (e.Kind == core::kArchiveFile) {
            out += core::Cp1251ToUtf8(path) + "\t" + std::to_string(e.UnpackedSize) + "\n";
        } else if (e.Kind == core::kArchiveFolder && !seen[static_cast<size_t>(e.Offset)]) {
            seen[static_cast<size_t>(e.Offset)] = true;
            stack.push_back({e.Offset, 0, path + "\\"});
        }
        if (out.size() > (1 << 16)) {
            std::cout << out;
            out.clear();
        }
    }
    std::cout << out << std::flush;
    return std::cout ? 0 : Fail("cannot write the listing");
}

} // namespace quill
