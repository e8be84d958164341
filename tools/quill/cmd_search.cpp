#include "commands.h"

#include "core/contents/contents_list.h"
#include "core/layout/layout_fields.h"
#include "core/layout/read_struct.h"
#include "core/search/find_class.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"

#include <iostream>
#include <optional>

namespace quill {
namespace {

// The search window as the phrase search sees it: nothing to stop it, messages on stderr.
class TToolFindHost : public core::TFindHost {
public:
    explicit TToolFindHost(core::TMessageSink &messages) : m_messages(messages) {}
    void ProcessEvents() override {}
    bool SearchRunning() const override { return m_running; }
    void SetSearchRunning(bool running) override { m_running = running; }
    bool StopEnabled() const override { return true; }
    core::TProgressSink *Progress() override { return nullptr; }
    core::TMessageSink *Messages() override { return &m_messages; }

private:
    core::TMessageSink &m_messages;
    bool m_running = true;
};

} // namespace

// quill search [--all-words | --phrase] [--whole-word] [--match-case] [--forms] [--rank]
//              [--contents SECTION_NUMBER] PROGRAM_DIR QUERY
// Runs the reader's search request over the collection's index pair, or over the captions of one
// section's contents, and prints each hit as reference TAB title (UTF-8), in hit order. --phrase
// runs the reader's phrase search: texts holding every word are read as the viewer shows them and
// kept when the whole query stands in them (their titles are then the documents' own); contents
// captions are kept when they hold the whole query. --forms finds every form of each word (the
// search window's "Все формы слова"), --rank lists in the order "по совпадениям".
int CmdSearch(const TArgs &args) {
    int mode = core::kAnyWord;
    bool phrase = false;
    bool wholeWord = false;
    bool matchCase = false;
    bool forms = false;
    bool rank = false;
    std::optional<int32_t> section;
    std::vector<std::string> positional;
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (options && a == "--") {
            options = false;
        } else if (options && a == "--all-words") {
            mode = core::kAllWords;
        } else if (options && a == "--phrase") {
            phrase = true;
        } else if (options && a == "--whole-word") {
            wholeWord = true;
        } else if (options && a == "--match-case") {
            matchCase = true;
        } else if (options && a == "--forms") {
            forms = true;
        } else if (options && a == "--rank") {
            rank = true;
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

    const auto collection = OpenProgramCollection(positional[0]);
    const std::string query = core::Utf8ToCp1251(positional[1]);

    if (phrase && mode == core::kAllWords)
        return UsageError("search");

    TStderrMessages messages;
    std::vector<std::string> refs, titles;
    try {
        core::TContentsEntries entries;
        if (section) {
            const core::RData *found = nullptr;
            for (const core::RData *s : core::ContentsSections(collection->LayoutRecords))
                if (s->Number == *section) {
                    found = s;
                    break;
                }
            if (!found)
                return Fail("no contents section has number " + std::to_string(*section));
            entries = core::ReadContentsList(*collection, found->ListFile);
        }
        TToolFindHost host(messages);
        core::TFindClass request(*collection, host);
        request.Query = query;
        request.MatchAll = mode == core::kAllWords;
        request.MatchCase = matchCase;
        request.WholeWord = wholeWord;
        request.Forms = forms;
        request.Rank = rank;
        request.ContentsTree = &entries;
        if (phrase)
            request.PhraseSearch(!section);
        else if (section)
            request.WordSearchContents();
        else
            request.WordSearchTexts();
        refs = std::move(request.ResultRefs);
        titles = std::move(request.ResultTitles);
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
