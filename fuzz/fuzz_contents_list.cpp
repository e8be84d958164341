// Any bytes as a section's contents list (after a first byte of options): the entries form a tree
// whose nesting follows the TAB rules, the chapter steps and the caption search land where a plain
// walk lands, and the word search over the captions finds what the word rules say it finds.
#include "fuzz_util.h"

#include "core/archive/compr_stream.h"
#include "core/archive/content_source.h"
#include "core/collection/collection.h"
#include "core/contents/contents_list.h"
#include "core/contents/contents_nav.h"
#include "core/search/make_find.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"
#include "core/text_window/text_path.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool Blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The parent the TAB count asks for, walked as the rules state it.
int ExpectedParent(const core::TContentsEntries &before, int tabs) {
    if (before.empty() || tabs == 0)
        return -1;
    const core::TContentsEntry &previous = before.back();
    if (tabs > previous.Depth)
        return static_cast<int>(before.size()) - 1;
    if (tabs == previous.Depth)
        return previous.Parent;
    for (int i = static_cast<int>(before.size()) - 1; i >= 0; --i)
        if (before[static_cast<size_t>(i)].Depth == tabs - 1)
            return i;
    return -2; // no such entry: the rules have no answer
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    const std::string_view list(reinterpret_cast<const char *>(data + 1), size - 1);

    core::TMemoryContentSource source;
    source.Add("Works\\tree1.lst", std::string(list));
    const core::TContentsEntries entries = core::ReadContentsList(source, "Works\\tree1.lst");

    // Line by line again, checking each entry as it is added.
    core::TMemoryStream stream;
    stream.Write(list.data(), list.size());
    stream.Seek(0);
    core::TContentsEntries rebuilt;
    std::string line;
    while (core::ReadStreamLine(stream, line)) {
        const size_t tabs = line.find_first_not_of('\t');
        const int expectedParent = ExpectedParent(rebuilt, static_cast<int>(tabs == std::string::npos ? 0 : tabs));
        const bool added = core::AddContentsLine(rebuilt, line);
        QM_FUZZ_CHECK(added == (line.find(';') != std::string::npos));
        if (!added)
            continue;
        const core::TContentsEntry &e = rebuilt.back();
        QM_FUZZ_CHECK(e.Parent == expectedParent);
        QM_FUZZ_CHECK(e.Depth == (e.Parent < 0 ? 0 : rebuilt[static_cast<size_t>(e.Parent)].Depth + 1));
        QM_FUZZ_CHECK(e.Path.find(';') == std::string::npos);
        QM_FUZZ_CHECK(e.Path.empty() || !Blank(e.Path.front()));
        QM_FUZZ_CHECK(e.Caption.empty() || (!Blank(e.Caption.front()) && !Blank(e.Caption.back())));
        QM_FUZZ_CHECK(line.find(e.Caption) != std::string::npos);
        if (const auto path = core::SplitTextPath(e.Path))
            QM_FUZZ_CHECK(path->File.find('=') == std::string::npos);
        core::LinkFilePathOf(e.Path);
    }
    QM_FUZZ_CHECK(rebuilt == entries);
    if (entries.empty())
        return 0;

    // Expanded branches chosen by the options; the steps land on the nearest visible entry.
    const auto expanded = [options](int i) { return ((static_cast<unsigned>(i) * 7 + options) % 5) != 0; };
    const int n = static_cast<int>(entries.size());
    const int starts[] = {0, n - 1, n / 2, options % n, (options * 131) % n};
    for (const int from : starts) {
        for (const int step : {1, -1}) {
            const std::optional<int> to = core::StepVisibleEntry(entries, from, step, expanded);
            int expected = -1;
            for (int i = from + step; i >= 0 && i < n && expected < 0; i += step)
                if (core::EntryVisible(entries, i, expanded))
                    expected = i;
            QM_FUZZ_CHECK(to.value_or(-1) == expected);
            if (to)
                for (int p = entries[static_cast<size_t>(*to)].Parent; p >= 0;
                     p = entries[static_cast<size_t>(p)].Parent)
                    QM_FUZZ_CHECK(expanded(p));
        }
        const std::string &caption = entries[static_cast<size_t>((from + options) % n)].Caption;
        const std::optional<int> found = core::FindCaptionFrom(entries, from, caption);
        QM_FUZZ_CHECK(found.has_value());
        for (int k = from; k != *found; k = (k + 1) % n)
            QM_FUZZ_CHECK(!core::SameTextNoCase(entries[static_cast<size_t>(k)].Caption, caption));
        QM_FUZZ_CHECK(core::SameTextNoCase(entries[static_cast<size_t>(*found)].Caption, caption));
    }

    // The word search over the captions, with the first entry's caption as the query.
    const int mode = options & 1 ? core::kAllWords : core::kAnyWord;
    const bool wholeWord = options & 2;
    const bool matchCase = options & 4;
    const std::string &query = entries[static_cast<size_t>(options % n)].Caption;
    std::vector<std::string> queryWords;
    try {
        queryWords = core::SplitWords(query, true);
    } catch (const core::IsNoGoodWords &) {
    }
    static core::TCollection collection;
    core::TMakeFind find(collection);
    std::vector<std::string> refs, titles;
    bool found = false;
    try {
        found = find.SearchContents(entries, query, refs, titles, mode, wholeWord, matchCase);
        QM_FUZZ_CHECK(!queryWords.empty());
    } catch (const core::IsNoGoodWords &) {
        QM_FUZZ_CHECK(queryWords.empty());
        return 0;
    }
    std::vector<std::string> expectedRefs, expectedTitles;
    for (int i = 0; i < n; ++i) {
        const core::TContentsEntry &e = entries[static_cast<size_t>(i)];
        if (core::MatchWordLists(core::SplitWords(e.Caption, false), queryWords, mode, wholeWord, matchCase)) {
            expectedRefs.push_back("index=" + std::to_string(i) + "=" + e.Path);
            expectedTitles.push_back(e.Caption);
        }
    }
    QM_FUZZ_CHECK(refs == expectedRefs);
    QM_FUZZ_CHECK(titles == expectedTitles);
    QM_FUZZ_CHECK(found == !refs.empty());
    return 0;
}
