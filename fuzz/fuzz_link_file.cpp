// Any bytes as the link file of a text: the note ranges the text window reads write back and read
// again unchanged, and the notes that export and printing append come out as the old line rules
// say, step by step.
#include "fuzz_util.h"

#include "core/archive/compr_stream.h"
#include "core/archive/content_source.h"
#include "core/export/printable_html.h"
#include "core/text_window/link_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The notes as the printed page always took them, written out one step at a time: drop through
// the first ';' twice, take the text up to the LF (none when there is no LF), and go on while a ';'
// remains.
std::string NotesAsStated(std::string_view html, std::string notes) {
    size_t close = html.find("</BODY>");
    if (close == std::string_view::npos)
        close = html.find("</body>");
    if (close == std::string_view::npos)
        return std::string(html);
    std::string out(html.substr(0, close));
    out += "<hr>";
    const auto dropThroughSemicolon = [&notes] {
        const size_t p = notes.find(';');
        if (p != std::string::npos)
            notes.erase(0, p + 1);
    };
    for (int n = 1; notes.size() > 2; ++n) {
        if (notes.find('\n') == std::string::npos)
            break;
        dropThroughSemicolon();
        if (notes.find('\n') == std::string::npos)
            break;
        dropThroughSemicolon();
        const size_t lf = notes.find('\n');
        std::string note;
        if (lf != std::string::npos) {
            note = notes.substr(0, lf);
            notes.erase(0, lf);
        }
        out += "<sup>" + std::to_string(n) + "</sup>" + note + "<br>";
        if (notes.find(';') == std::string::npos)
            break;
    }
    return out + "</BODY></HTML>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    core::TMemoryContentSource source;
    source.Add("Works\\hist01.txt", std::string(input));
    const core::TNoteRanges ranges = core::LoadNoteRanges(source, "Works\\hist01.htm");
    core::TMemoryStream stream;
    stream.Write(input.data(), input.size());
    stream.Seek(0);
    QM_FUZZ_CHECK(core::ReadLinkFile(stream) == ranges);

    // Written as "start;end;note" lines, the ranges read back as they are.
    std::string written;
    for (const core::TLinkFile &r : ranges) {
        QM_FUZZ_CHECK(r.Note.find_first_of("\r\n") == std::string::npos);
        written += std::to_string(r.StartPos) + ";" + std::to_string(r.EndPos) + ";" + r.Note + "\r\n";
    }
    core::TMemoryStream again;
    again.Write(written.data(), written.size());
    again.Seek(0);
    QM_FUZZ_CHECK(core::ReadLinkFile(again) == ranges);

    for (const int pos : {0, 1, 100, -1}) {
        const int at = core::NoteRangeAt(ranges, pos);
        QM_FUZZ_CHECK(at < 0 || (ranges[static_cast<size_t>(at)].StartPos <= pos &&
                                 pos <= ranges[static_cast<size_t>(at)].EndPos));
    }

    static constexpr std::string_view kPages[] = {
        "<html><head><title>t</title></head><body><p>text</p></body></html>",
        "<HTML><BODY>a</BODY>tail</HTML>",
        "<p>no closing tag",
    };
    for (const std::string_view page : kPages)
        QM_FUZZ_CHECK(core::AppendNotes(page, input) == NotesAsStated(page, std::string(input)));

    source.Add("Works\\hist01.htm", std::string(kPages[0]));
    QM_FUZZ_CHECK(core::BuildPrintableHtml(source, "Works\\", {}, "Works\\hist01.htm") ==
                  NotesAsStated(kPages[0], std::string(input)));
    return 0;
}
