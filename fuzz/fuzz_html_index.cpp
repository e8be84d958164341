// Any bytes as two texts of a collection (two parts, see fuzz_util.h) given to the index builder:
// the titles fit a file index line, the keyword index holds exactly the words of each text's
// visible text as the search splits them, lower-cased, sorted and numbered, and both files read
// back the way the search reads them.
#include "fuzz_util.h"

#include "core/search/html_visible_text.h"
#include "core/search/index_builder.h"
#include "core/search/word_split.h"
#include "core/startup/startup_rules.h"
#include "core/text/codepage.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckTitle(const std::string &title) {
    QM_FUZZ_CHECK(title.find("#:#") == std::string::npos);
    QM_FUZZ_CHECK(title.empty() || (title.front() != ' ' && title.back() != ' '));
    QM_FUZZ_CHECK(title.find("  ") == std::string::npos);
    for (const char c : title)
        QM_FUZZ_CHECK(static_cast<unsigned char>(c) >= ' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<std::string_view> texts =
        qm_fuzz::SplitParts(std::string_view(reinterpret_cast<const char *>(data), size), 2);

    core::TIndexBuilder builder;
    std::map<std::string, std::set<uint32_t>> expected; // keyword -> text numbers
    std::vector<std::string> titles;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string title = core::HtmlTitle(texts[i]);
        CheckTitle(title);
        titles.push_back(title);
        const std::string visible = core::HtmlVisibleText(texts[i]);
        QM_FUZZ_CHECK(visible.find('\0') == std::string::npos);
        for (const std::string &word : core::SplitWords(visible, false))
            expected[core::Cp1251LowerCase(word)].insert(static_cast<uint32_t>(i + 1));
        builder.AddText("t" + std::to_string(i + 1) + ".htm", title, texts[i]);
    }
    QM_FUZZ_CHECK(builder.TextCount() == texts.size());
    QM_FUZZ_CHECK(builder.KeywordCount() == expected.size());

    // The keyword index: one line per keyword in byte order, read back as the search reads a line.
    const std::vector<std::string> lines = core::SplitTextLines(builder.KeywordIndex());
    QM_FUZZ_CHECK(lines.size() == expected.size());
    auto next = expected.begin();
    for (const std::string &line : lines) {
        const size_t colon = line.find(':');
        QM_FUZZ_CHECK(colon != std::string::npos && colon >= 1 && line[colon - 1] == '\t');
        const std::string keyword = line.substr(0, colon - 1);
        QM_FUZZ_CHECK(keyword == next->first);
        QM_FUZZ_CHECK(keyword.size() >= core::MinWordLength && core::Cp1251LowerCase(keyword) == keyword);
        std::set<uint32_t> numbers;
        uint32_t last = 0;
        for (const std::string &n : core::SplitBy(":", line.substr(colon))) {
            const uint32_t value = static_cast<uint32_t>(std::stoul(n));
            QM_FUZZ_CHECK(value > last && std::to_string(value) == n);
            last = value;
            numbers.insert(value);
        }
        QM_FUZZ_CHECK(numbers == next->second);
        ++next;
    }

    // The file index: line k names text k and its title.
    const std::vector<std::string> files = core::SplitTextLines(builder.FileIndex());
    QM_FUZZ_CHECK(files.size() == texts.size());
    for (size_t k = 0; k < files.size(); ++k) {
        const std::vector<std::string> pieces = core::SplitBy("#:#", files[k]);
        QM_FUZZ_CHECK(pieces.size() == 2 && pieces[0] == "t" + std::to_string(k + 1) + ".htm" &&
                      pieces[1] == titles[k]);
    }
    return 0;
}
