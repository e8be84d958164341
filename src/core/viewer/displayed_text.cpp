/*
 * Turns a page's HTML into the text the viewer shows, and maps text to the form that searches
 * compare. DisplayedPage prepares and decodes the bytes, keeps only the clipboard fragment when
 * its marks are present, reads the element tree with the given style sheet, and lays it into
 * blocks with ImportPage. Exact stays true only if decoding and tree reading both report it and
 * the fragment holds no qrichtext. FindEquivalentText keeps the characters a query can hold and
 * marks the rest.
 */
#include "core/viewer/displayed_text.h"

#include "core/text/codepage.h"
#include "core/viewer/block_importer.h"
#include "core/viewer/html_source.h"
#include "core/viewer/html_tree.h"
#include "core/viewer/tree_reader.h"

#include <array>
#include <memory>

namespace core {
namespace {

// Characters a query can hold: the Windows-1251 characters but NUL.
const std::array<bool, 65536> &Findable() {
    // Built once on first use; the 65536-entry table is made on the heap and kept for the
    // program's life.
    static const auto table = [] {
        auto t = std::make_unique<std::array<bool, 65536>>();
        t->fill(false);
        for (int b = 1; b < 256; ++b) {
            const char32_t c = Cp1251ToUnicode(static_cast<unsigned char>(b));
            if (c < 0x10000)
                (*t)[c] = true;
        }
        return t;
    }();
    return *table;
}

} // namespace

TDisplayedPage DisplayedPage(std::string_view html, const TStyleSheetReader &styleSheet) {
    TDisplayedPage page;
    const std::string prepared = ViewerHtml(html);
    std::u16string text = displayed::DecodeHtml(prepared, page.Exact);
    // The reader keeps only what lies between the fragment marks of a clipboard page (looked for in
    // the bytes first: the marks are ASCII).
    if (const size_t start = prepared.find("<!--StartFragment-->") == std::string::npos
                                 ? std::u16string::npos
                                 : text.find(u"<!--StartFragment-->");
        start != std::u16string::npos) {
        const size_t end = text.find(u"<!--EndFragment-->");
        text = end != std::u16string::npos && start < end ? text.substr(start, end - start) : text.substr(start);
        if (displayed::ContainsNoCase(text, u"qrichtext"))
            page.Exact = false;
    }
    const displayed::TPageTree tree = displayed::ReadPageTree(std::move(text), styleSheet);
    page.Exact = page.Exact && tree.Exact;
    displayed::TImportedPage imported = displayed::ImportPage(tree.Nodes, tree.Arena);
    page.Text = std::move(imported.Text);
    page.Title.reserve(imported.Title.size());
    // Title characters without a Windows-1251 byte become '?'.
    for (const char16_t c : imported.Title) {
        const auto b = UnicodeToCp1251(c);
        page.Title += b ? static_cast<char>(*b) : '?';
    }
    return page;
}

std::u16string FindEquivalentText(std::u16string_view text) {
    const auto &findable = Findable();
    std::u16string out;
    out.reserve(text.size());
    // Each run of characters a query cannot hold becomes one U+FFFF; for example, a findable
    // character, two unfindable ones and another findable one give three characters.
    for (const char16_t c : text) {
        if (findable[c])
            out += c;
        else if (out.empty() || out.back() != u'\uFFFF')
            out += u'\uFFFF';
    }
    return out;
}

} // namespace core
