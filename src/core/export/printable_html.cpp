/*
 * Builds the HTML that export and printing hand on. The document's text comes from a disk copy in
 * workFolder when there is one, otherwise from the content source. AppendNotes then adds the
 * numbered notes of its link file before the closing body tag. PrintedPageHtml sends pictures
 * elsewhere before any of this runs.
 */
#include "core/export/printable_html.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/common/file_io.h"
#include "core/viewer/viewer_paths.h"

#include <cstdint>

namespace core {

namespace {

// Drops text up to and including the first ";"; nothing when there is none.
void DropThroughSemicolon(std::string_view &s) {
    const size_t p = s.find(';');
    if (p != std::string_view::npos)
        s.remove_prefix(p + 1);
}

// No archive member, and so no text, is larger.
constexpr uintmax_t kMaxTextSize = INT32_MAX;

bool ReadWholeFile(const std::filesystem::path &file, std::string &out) {
    TFileBytes read = ReadFileBounded(file, kMaxTextSize);
    if (read.State != TFileReadState::Read)
        return false;
    out = std::move(read.Bytes);
    return true;
}

} // namespace

std::string DocumentFileName(std::string_view path) {
    // "a/b\c.htm" gives "c.htm"; a path ending in a separator gives an empty name.
    const size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string PrintableNotesPath(const std::string &collectionFolder, std::string_view fileName) {
    // With no dot in the name, find gives npos and the whole name gets ".txt".
    return collectionFolder + std::string(fileName.substr(0, fileName.find('.'))) + ".txt";
}

std::string AppendNotes(std::string_view html, std::string_view notes) {
    // Only these two spellings are sought; "</Body>" leaves the html unchanged.
    size_t close = html.find("</BODY>");
    if (close == std::string_view::npos)
        close = html.find("</body>");
    if (close == std::string_view::npos)
        return std::string(html);

    std::string out(html.substr(0, close));
    out += "<hr>";
    int n = 0;
    while (notes.size() > 2) {
        if (notes.find('\n') == std::string_view::npos)
            break;
        // Trace of "1;2;first\n3;4;second\n": the two drops leave "first\n...", and the note is
        // "first". The LF left in front is swallowed by the next line's first drop, so the second
        // note is "second". Then only "\n" remains, with no ';', and the loop stops.
        DropThroughSemicolon(notes);
        if (notes.find('\n') == std::string_view::npos)
            break;
        DropThroughSemicolon(notes);
        // With no LF left the note is empty and nothing is taken: a last line without LF is not used.
        const size_t lf = notes.find('\n');
        const size_t end = lf == std::string_view::npos ? 0 : lf;
        const std::string_view note = notes.substr(0, end);
        notes.remove_prefix(end);
        out += "<sup>" + std::to_string(++n) + "</sup>";
        out += note;
        out += "<br>";
        if (notes.find(';') == std::string_view::npos)
            break;
    }
    out += "</BODY></HTML>";
    return out;
}

std::string BuildPrintableHtml(const TContentSource &source, const std::string &collectionFolder,
                               const std::filesystem::path &workFolder, std::string_view documentPath) {
    const std::string name = DocumentFileName(documentPath);
    std::string html;
    // An empty name or workFolder skips the disk lookup; a disk copy wins over the collection's.
    if (name.empty() || workFolder.empty() || !ReadWholeFile(workFolder / NativePath(name), html))
        html = source.Read(collectionFolder + name).Take();

    const std::string notesPath = PrintableNotesPath(collectionFolder, name);
    if (!source.Exists(notesPath))
        return html;
    const std::string notes = source.Read(notesPath).Take();
    return AppendNotes(html, notes);
}

std::string PrintedPageHtml(const TContentSource &source, const std::string &collectionFolder,
                            const std::filesystem::path &workFolder, std::string_view documentPath) {
    if (IsPictureFile(documentPath))
        return PicturePageHtml(documentPath);
    return BuildPrintableHtml(source, collectionFolder, workFolder, documentPath);
}

} // namespace core
