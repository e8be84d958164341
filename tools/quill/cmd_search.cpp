#include "commands.h"

#include "core/contents/contents_list.h"
#include "core/layout/read_struct.h"
#include "core/layout/str_helpers.h"
#include "core/search/make_find.h"
#include "core/search/string_utils.h"
#include "core/startup/open_collection.h"
#include "core/text/codepage.h"

#include <iostream>
#include <optional>

namespace quill {
namespace {

class TStderrMessages : public core::TMessageSink {
public:
    void Warning(const std::string &text) override { std::cerr << ForTerminal(text) << "\n"; }

    // The reader's texts break lines with "\n\r".
    static std::string ForTerminal(const std::string &text) {
        std::string utf8 = core::Cp1251ToUtf8(text);
        for (size_t p = utf8.find("\n\r"); p != std::string::npos; p = utf8.find("\n\r", p + 1))
            utf8.erase(p + 1, 1);
        return utf8;
    }
};

} // namespace

// quill search [--all-words] [--whole-word] [--match-case] [--contents SECTION_NUMBER] PROGRAM_DIR QUERY
// Runs the reader's search engine over the collection's index pair, or over the captions of one
// section's contents, and prints each hit as reference TAB title (UTF-8), in hit order.
int CmdSearch(const TArgs &args) {
    int mode = core::kAnyWord;
    bool wholeWord = false;
    bool matchCase = false;
    std::optional<int32_t> section;
    std::vector<std::string> positional;
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (options && a == "--") {
            options = false;
        } else if (options && a == "--all-words") {
            mode = core::kAllWords;
        } else if (options && a == "--whole-word") {
            wholeWord = true;
        } else if (options && a == "--match-case") {
            matchCase = true;
        } else if (options && a == "--contents" && i + 1 < args.size()) {
            section = core::ParseInt32(args[++i]);
            if (!section)
                return UsageError("search");
        } else if (options && a.rfind("--", 0) == 0) {
            return UsageError("search");
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2)
        return UsageError("search");

    core::OpenCollection(core::ProgramFolderOf(ArgPath(positional[0])));
    const std::string query = core::Utf8ToCp1251(positional[1]);

    TStderrMessages messages;
    core::TMakeFind engine;
    engine.Messages = &messages;
    std::vector<std::string> refs, titles;
    try {
        if (section) {
            const core::RData *found = nullptr;
            for (const core::RData *s : core::ContentsSections(core::Layout()))
                if (s->Number == *section) {
                    found = s;
                    break;
                }
            if (!found)
                return Fail("no contents section has number " + std::to_string(*section));
            engine.SearchContents(core::ReadContentsList(found->ListFile), query, refs, titles, mode, wholeWord,
                                  matchCase);
        } else {
            engine.SearchIndex(core::CollectionIndexPair(), query, refs, titles, mode, wholeWord, matchCase);
        }
    } catch (const core::IsNoGoodWords &) {
        std::cerr << TStderrMessages::ForTerminal(core::ShortWordsWarning()) << "\n";
        return 2;
    }
    for (size_t i = 0; i < refs.size(); ++i)
        std::cout << core::Cp1251ToUtf8(refs[i]) << '\t' << core::Cp1251ToUtf8(titles[i]) << '\n';
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write to stdout");
}

} // namespace quill
