// The reading of a page's displayed text and the find over it: any bytes, as a page of a
// collection might hold them, must be read without a fault; the first byte chooses the style
// sheet a linked page gets and the find's options.
#include "core/viewer/displayed_text.h"
#include "core/viewer/find_rule.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    return 0;
}
