// The readers of a page's markup and the find over its displayed text: any bytes, as a page of a
// collection might hold them, must be read without a fault, and the markup reader's tokens must
// cover the page without a gap or an overlap. The first byte chooses the style sheet a linked page
// gets, the find's options and the reader's options.
#include "core/annotations/html_markup.h"
#include "core/export/pictures.h"
#include "core/html/tokenizer.h"
#include "core/search/html_visible_text.h"
#include "core/viewer/displayed_text.h"
#include "core/viewer/find_rule.h"
#include "core/viewer/html_source.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

template <class TChar> void CheckTokens(std::basic_string_view<TChar> text, const core::THtmlReadOptions &options) {
    core::TBasicHtmlTokenizer<TChar> tokens(text, options);
    size_t covered = 0;
    while (tokens.Next()) {
        if (tokens.Begin() != covered || tokens.End() <= tokens.Begin() || tokens.End() > text.size())
            std::abort();
        covered = tokens.End();
    }
    if (covered != text.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    const std::string_view html(reinterpret_cast<const char *>(data + 1), size - 1);
    const core::TStyleSheetReader sheets = [options](const std::string &) -> std::optional<std::string> {
        if (options & 1)
            return std::nullopt;
        return std::string(options & 2 ? "p { white-space: pre }" : "p { color: red }");
    };
    const core::TDisplayedPage page = core::DisplayedPage(html, sheets);
    const std::string what(html.substr(0, std::min<size_t>(html.size(), 1 + (options >> 4))));
    core::FindInDisplayedText(page.Text, what, 0, options & 4, options & 8);
    core::FindEquivalentText(page.Text);

    core::THtmlReadOptions read;
    read.RawTextElements = options & 16;
    read.EveryLessThanOpensMarkup = options & 32;
    read.Entities = !(options & 64);
    read.Words = options & 2;
    read.Utf8 = options & 128;
    CheckTokens(html, read);
    CheckTokens(std::u16string_view(page.Text), read);
    core::ExtractTextRuns(html, core::DetectHtmlCharset(html));
    core::MarkupSpans(html);
    core::FindPictureReferences(html);
    core::HtmlTitle(html);
    for (size_t at = 0; at < std::min<size_t>(html.size(), 64); ++at)
        core::SourceCharEnd(html, at);
    return 0;
}
