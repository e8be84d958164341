// Any bytes as a page of the collection (after a first byte of options) read by the source reader,
// the source map and the hint of a search hit: the text runs lie in the page in order, each piece
// ends before the next begins, the map pairs each displayed character with a run of the same
// character in ascending order and leads back to itself, and a word of the text as the viewer
// shows it is found by the hint.
#include "fuzz_util.h"

#include "core/archive/content_source.h"
#include "core/search/html_visible_text.h"
#include "core/search/text_hint.h"
#include "core/search/word_split.h"
#include "core/viewer/displayed_text.h"
#include "core/viewer/html_source.h"
#include "core/viewer/source_map.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

bool IsSeparator(char32_t c) {
    return c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0xA0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    const std::string_view html(reinterpret_cast<const char *>(data + 1), size - 1);

    // The source reader: runs in ascending order, each piece ending at or before the next run.
    const std::vector<core::TSourceChar> runs = core::ExtractTextRuns(html, core::DetectHtmlCharset(html));
    std::unordered_map<int32_t, char32_t> runAt;
    // SourceCharEnd looks at the whole page each time: on a long page some runs and the last one.
    const size_t endStep = std::max<size_t>(1, runs.size() / 64);
    for (size_t i = 0; i < runs.size(); ++i) {
        const int32_t pos = runs[i].Pos;
        QM_FUZZ_CHECK(pos >= 0 && static_cast<size_t>(pos) < html.size());
        QM_FUZZ_CHECK(i == 0 || runs[i - 1].Pos < pos);
        runAt[pos] = runs[i].Char;
        if (i % endStep != 0 && i + 1 != runs.size())
            continue;
        // A picture whose tag is never closed runs to the end: nothing follows it.
        const std::optional<size_t> end = core::SourceCharEnd(html, static_cast<size_t>(pos));
        QM_FUZZ_CHECK(end || (html[static_cast<size_t>(pos)] == '<' && i + 1 == runs.size()));
        QM_FUZZ_CHECK(!end || (*end > static_cast<size_t>(pos) && *end <= html.size()));
        QM_FUZZ_CHECK(!end || i + 1 == runs.size() || *end <= static_cast<size_t>(runs[i + 1].Pos));
    }
    core::ViewerHtml(html);

    // The source map over the text the viewer shows.
    const core::TDisplayedPage page = core::DisplayedPage(html);
    const core::TSourceMap map(html, page.Text);
    QM_FUZZ_CHECK(map.Size() == page.Text.size());
    int last = -1;
    const size_t step = std::max<size_t>(1, page.Text.size() / 64); // DisplayPos walks the whole map
    for (size_t d = 0; d < page.Text.size(); ++d) {
        const int s = map.SourcePos(static_cast<int>(d));
        if (s < 0)
            continue;
        QM_FUZZ_CHECK(s >= last);
        last = s;
        const auto run = runAt.find(s);
        QM_FUZZ_CHECK(run != runAt.end());
        const char16_t shown = page.Text[d];
        QM_FUZZ_CHECK(!IsSeparator(shown));
        if (shown < 0xD800 || shown > 0xDFFF)
            QM_FUZZ_CHECK(run->second == shown || (IsBlank(shown) && IsBlank(run->second)));
        if (d % step == 0)
            QM_FUZZ_CHECK(map.DisplayPos(s) >= 0 && static_cast<size_t>(map.DisplayPos(s)) <= d);
    }

    // The hint of a hit: the words of the visible text are found in the text.
    std::vector<std::string> words = core::SplitWords(core::HtmlVisibleText(html), false);
    words.resize(std::min<size_t>(words.size(), 2));
    core::TMemoryContentSource files;
    files.Add("Works\\a.htm", std::string(html));
    const bool matchCase = options & 1;
    const bool wholeWord = options & 2;
    const core::TTextHint hint = core::TextHint(files, "Works\\a.htm", words, matchCase, wholeWord);
    QM_FUZZ_CHECK(hint.Read && hint.Occurrences >= 0 && hint.Sentence.size() <= core::kHintSentenceMax);
    QM_FUZZ_CHECK(wholeWord || words.empty() || hint.Occurrences >= static_cast<int>(words.size()));
    QM_FUZZ_CHECK(hint.Sentence.empty() || (hint.Sentence.front() != ' ' && hint.Sentence.back() != ' '));
    return 0;
}
