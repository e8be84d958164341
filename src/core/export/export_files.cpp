/*
 * Writes a document, or a picture wrapped in a document, into the temporary folder together with
 * copies of its pictures, for export. TExportFiles owns everything it wrote and removes it when it
 * goes. When the constructor fails partway, it removes what it wrote so far and rethrows. Remove
 * is also safe to call twice.
 */
#include "core/export/export_files.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/common/file_io.h"
#include "core/common/messages.h"
#include "core/export/export_html.h"
#include "core/export/export_links.h"
#include "core/export/printable_html.h"
#include "core/viewer/viewer_paths.h"

#include <system_error>

namespace core {

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path &file, const std::string &bytes) {
    try {
        // MakeFolder is off, so the temporary folder must already exist. A file error is rethrown
        // as EFOpenError, so callers catch one type.
        WriteFileAtomically(file, bytes, {.MakeFolder = false});
    } catch (const EFileError &e) {
        throw EFOpenError(e.what());
    }
}

} // namespace

std::string PictureExportHtml(std::string_view fileName, std::string_view bytes) {
    // The picture is inlined as a base64 data URI, so its document needs no separate picture file.
    return "<html><body><img src=\"data:" + PictureMimeType(bytes, fileName) + ";base64," + Base64(bytes) +
           "\"></body></html>";
}

std::string PreparedExportHtml(std::string_view printableHtml, const std::vector<TPictureCopy> &pictures) {
    // Pictures are embedded first, collection links are dropped next, and the text is converted to
    // UTF-8 last. If the result is empty or does not end in a line break, "\r\n" is appended.
    std::string html = ExportHtmlToUtf8(DropCollectionLinks(EmbedPictures(printableHtml, pictures)));
    if (html.empty() || (html.back() != '\n' && html.back() != '\r'))
        html += "\r\n";
    return html;
}

TExportFiles::TExportFiles(const TContentSource &source, const std::string &collectionFolder,
                           const fs::path &workFolder, const fs::path &tempFolder, std::string_view documentPath)
    : m_tempFolder(tempFolder) {
    const std::string name = DocumentFileName(documentPath);
    // The name becomes a file of the temporary folder: it must stay one.
    bool plain = !name.empty() && name != "." && name != "..";
    for (const char c : name)
        plain = plain && static_cast<unsigned char>(c) >= 0x20;
    if (!plain)
        throw EFOpenError(messages::FileOpenError(std::string(documentPath)));

    if (IsPictureFile(documentPath)) {
        // A window showing a picture: a document that holds the picture, named after it.
        const std::string bytes = source.Read(std::string(documentPath)).Take();
        const std::string html = PreparedExportHtml(PictureExportHtml(name, bytes), {});
        // The extension is cut at the last '.'; for example, "map.gif" gives "map.htm". A name
        // without '.' keeps whole, so "map" also gives "map.htm".
        m_html = tempFolder / NativePath(name.substr(0, name.rfind('.')) + ".htm");
        try {
            WriteFile(m_html, html);
        } catch (...) {
            // m_html is set before the write, so Remove also covers a file the write left.
            Remove();
            throw;
        }
        return;
    }

    // This step runs outside the try, because nothing has been written yet when it fails.
    const std::string printable = BuildPrintableHtml(source, collectionFolder, workFolder, name);
    try {
        m_pictures = CopyPictures(source, collectionFolder, tempFolder, printable);
        m_html = tempFolder / NativePath(name);
        WriteFile(m_html, PreparedExportHtml(printable, m_pictures));
    } catch (...) {
        Remove();
        throw;
    }
}

TExportFiles::~TExportFiles() {
    Remove();
}

void TExportFiles::Remove() noexcept {
    std::error_code ec;
    for (const TPictureCopy &c : m_pictures) {
        // Errors go into ec and are ignored, so Remove stays noexcept and keeps removing the rest.
        fs::remove(c.Written, ec);
        // Folders made for the copies go when they are empty; the temporary folder stays.
        const fs::path folder = c.Written.parent_path();
        // If is_empty fails, it gives false, so the folder is kept.
        if (folder != m_tempFolder && fs::is_empty(folder, ec))
            fs::remove(folder, ec);
    }
    m_pictures.clear();
    if (!m_html.empty())
        fs::remove(m_html, ec);
    // Clearing both members makes a second Remove, for example the one in the destructor, do
    // nothing.
    m_html.clear();
}

} // namespace core
