#pragma once
// The files an export hands to the word processor, in a temporary folder that belongs to this
// export alone: the printable HTML of the document under its own file name, in UTF-8 with its
// pictures embedded and its links to other texts of the collection taken out, and the picture
// copies it was built from. A picture (a window showing one) becomes a document holding it, named
// after the picture with ".htm". The object removes the files when it goes, whatever happened in
// between.
#include "core/archive/content_source.h"
#include "core/export/pictures.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class TExportFiles {
public:
    // Writes the files. Throws EFOpenError when the document is missing or a file cannot be
    // written (the message names the file), ELoadError for a damaged archive member.
    TExportFiles(const TContentSource &source, const std::string &collectionFolder,
                 const std::filesystem::path &workFolder, const std::filesystem::path &tempFolder,
                 std::string_view documentPath);
    ~TExportFiles();
    TExportFiles(const TExportFiles &) = delete;
    TExportFiles &operator=(const TExportFiles &) = delete;

    const std::filesystem::path &Html() const { return m_html; }
    const std::vector<TPictureCopy> &Pictures() const { return m_pictures; }

private:
    void Remove() noexcept;

    std::filesystem::path m_tempFolder;
    std::filesystem::path m_html;
    std::vector<TPictureCopy> m_pictures;
};

// The prepared HTML for a printable HTML whose pictures were copied: pictures embedded, links to
// other texts dropped (DropCollectionLinks), UTF-8, ending with a line break.
std::string PreparedExportHtml(std::string_view printableHtml, const std::vector<TPictureCopy> &pictures);

// The page of a picture file with the picture's bytes embedded as a data: URI.
std::string PictureExportHtml(std::string_view fileName, std::string_view bytes);

} // namespace core
