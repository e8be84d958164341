#include "commands.h"

#include "core/archive/compr_stream.h"
#include "core/common/paths.h"
#include "core/search/index_builder.h"
#include "core/text/codepage.h"

#include <iostream>

namespace quill {

// quill index [--out DIR] PROGRAM_DIR
// Indexes the collection in PROGRAM_DIR and writes its two index files into the collection folder
// under PROGRAM_DIR, where the reader finds them on the disk, or under DIR, a tree that stands for
// the program folder (the sample collection's stage, packed afterwards).
int CmdIndex(const TArgs &args) {
    std::string out;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (args[i].rfind("--", 0) == 0)
            return UsageError("index");
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 1)
        return UsageError("index");

    const auto collection = OpenProgramCollection(positional[0]);
    const core::TCollection &g = *collection;
    if (!g.Listed)
        return Fail("the collection list has no line for the collection code \"" +
                    core::Cp1251ToUtf8(g.CollectionCode) + "\"");
    const std::filesystem::path folder =
        (out.empty() ? g.ProgramFolder : ArgPath(out)) / core::NativePath(g.CollectionFolder);
    const core::TIndexSummary summary = core::WriteCollectionIndex(g, folder);
    std::cout << summary.Texts << " texts, " << summary.Keywords
              << " keywords: " << core::PathToUtf8(folder / core::NativePath(g.CollectionCode + "_keywords.idx"))
              << ", " << core::Cp1251ToUtf8(g.CollectionCode) << "_files.idx\n";
    return 0;
}

} // namespace quill
