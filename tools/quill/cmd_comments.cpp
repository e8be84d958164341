#include "commands.h"

#include "core/annotations/comment_listing.h"
#include "core/common/paths.h"
#include "core/text/codepage.h"

#include <iostream>
#include <optional>

namespace quill {

// quill comments PROGRAM_DIR [--work DIR]
// Lists every comment of the work folder: BASE TAB NUMBER TAB POSITION TAB TEXT per anchor, in
// anchor file name order and file order, then the comments no anchor names, with an empty
// POSITION; UTF-8. Exit code 1 when some file was damaged.
int CmdComments(const TArgs &args) {
    std::optional<std::string> work;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--work" && i + 1 < args.size())
            work = args[++i];
        else if (args[i].rfind("--", 0) == 0)
            return UsageError("comments");
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 1)
        return UsageError("comments");

    // --work needs nothing else; otherwise the layout names the work folder, mapped as the reader maps it.
    const std::filesystem::path folder = work ? ArgPath(*work) : OpenProgramCollection(positional[0])->WorkFolder;
    const core::TCommentListing listing = core::ListComments(folder);
    std::string out;
    for (const core::TListedComment &c : listing.Comments) {
        const std::string name = core::PathToUtf8(c.AnchorFile.filename());
        out.append(name, 0, name.size() - 4); // without ".num"
        out += '\t' + std::to_string(c.Number) + '\t' + (c.HasAnchor ? std::to_string(c.Position) : std::string()) +
               '\t' + core::Cp1251ToUtf8(core::CommentLineForListing(c.Lines)) + '\n';
    }
    std::cout << out << std::flush;
    for (const std::string &w : listing.Warnings)
        std::cerr << "quill: " << core::Cp1251ToUtf8(w) << "\n";
    if (!std::cout)
        return Fail("cannot write to stdout");
    return listing.Warnings.empty() ? 0 : 1;
}

} // namespace quill
