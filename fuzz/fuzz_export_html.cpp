// Any bytes as a text on its way out of the collection, and its link file (two parts, see
// fuzz_util.h): the picture references are where they say, a picture is only read from inside the
// collection and only written inside the temporary folder, embedding the pictures leaves every
// img tag in place with a data: or an empty reference, links to the collection are gone and stay
// gone, the UTF-8 form keeps every line, and the printable page is the text with its notes.
#include "fuzz_util.h"

#include "core/archive/content_source.h"
#include "core/export/export_html.h"
#include "core/export/export_links.h"
#include "core/export/pictures.h"
#include "core/export/printable_html.h"
#include "core/html/tokenizer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

bool Inside(const fs::path &file, const fs::path &folder) {
    const fs::path relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
}

bool Unsafe(std::string_view part) {
    return part.empty() || part == "." || part == ".." || part.find_first_of("/\\") != std::string_view::npos ||
           std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The links of the <a> tags that a reader of the page finds.
std::vector<std::string> Links(std::string_view html) {
    std::vector<std::string> links;
    core::THtmlTokenizer tokens(html, {.Entities = false});
    while (tokens.Next())
        if (tokens.Kind() == core::THtmlToken::StartTag && tokens.Closed() && tokens.NameIs("a"))
            if (const core::THtmlAttribute *href = tokens.Attribute("href"))
                links.emplace_back(html.substr(href->ValueBegin, href->ValueEnd - href->ValueBegin));
    return links;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<std::string_view> parts =
        qm_fuzz::SplitParts(std::string_view(reinterpret_cast<const char *>(data), size), 2);
    const std::string_view html = parts[0], notes = parts[1];

    // Picture references, and each picture put into the collection where its reference leads.
    core::TMemoryContentSource collection;
    const std::vector<core::TPictureReference> refs = core::FindPictureReferences(html);
    size_t after = 0;
    for (const core::TPictureReference &ref : refs) {
        QM_FUZZ_CHECK(ref.Start >= after && ref.Start + ref.Length <= html.size());
        QM_FUZZ_CHECK(html.substr(ref.Start, ref.Length) == ref.Text);
        after = ref.Start + ref.Length;
        if (const auto place = core::PicturePlaceOf(ref.Text)) {
            QM_FUZZ_CHECK(!Unsafe(place->File) && (place->Folder.empty() || !Unsafe(place->Folder)));
            collection.Add("Works\\" + (place->Folder.empty() ? "" : place->Folder + "\\") + place->File,
                           "GIF89a" + ref.Text);
        }
    }

    static const fs::path temp = qm_fuzz::ScratchFolder() / "export";
    fs::remove_all(temp);
    fs::create_directories(temp);
    const std::vector<core::TPictureCopy> copies = core::CopyPictures(collection, "Works\\", temp, html);
    for (const core::TPictureCopy &copy : copies) {
        QM_FUZZ_CHECK(Inside(copy.Written, temp) && fs::is_regular_file(copy.Written));
        QM_FUZZ_CHECK(core::PicturePlaceOf(copy.Reference).has_value());
    }

    // Embedded: as many pictures as before, each with its bytes or with nothing.
    const std::string embedded = core::EmbedPictures(html, copies);
    const std::vector<core::TPictureReference> embeddedRefs = core::FindPictureReferences(embedded);
    QM_FUZZ_CHECK(embeddedRefs.size() == refs.size());
    for (size_t i = 0; i < embeddedRefs.size(); ++i) {
        const std::string &text = embeddedRefs[i].Text;
        std::string scheme = text.substr(0, 5);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](char c) { return c | 0x20; });
        QM_FUZZ_CHECK(text.empty() || scheme == "data:");
    }

    // Links into the collection dropped, once and for all.
    const std::string dropped = core::DropCollectionLinks(html);
    for (const std::string &link : Links(dropped))
        QM_FUZZ_CHECK(core::IsKeptExportLink(link));
    QM_FUZZ_CHECK(core::DropCollectionLinks(dropped) == dropped);

    // The word processor's UTF-8: every line end kept.
    const std::string utf8 = core::ExportHtmlToUtf8(html);
    QM_FUZZ_CHECK(ValidUtf8(utf8));
    QM_FUZZ_CHECK(std::count(utf8.begin(), utf8.end(), '\r') == std::count(html.begin(), html.end(), '\r'));
    QM_FUZZ_CHECK(std::count(utf8.begin(), utf8.end(), '\n') == std::count(html.begin(), html.end(), '\n'));

    // The printable page: the text from the collection with its notes.
    collection.Add("Works\\a.htm", std::string(html));
    collection.Add("Works\\a.txt", std::string(notes));
    QM_FUZZ_CHECK(core::PrintedPageHtml(collection, "Works\\", {}, "Works\\a.htm") == core::AppendNotes(html, notes));
    return 0;
}
