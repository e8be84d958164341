#pragma once
// The pictures of a text on their way to the word processor. Each <img> tag's reference is copied
// from the collection into a temporary folder, keeping only its last folder name:
//
//   "img/a.gif"        collectionFolder + "img\a.gif"  ->  tempFolder/img/a.gif
//   "old/img/a.gif"    collectionFolder + "img\a.gif"  ->  tempFolder/img/a.gif   (more distant folders ignored)
//   "a.gif"            collectionFolder + "a.gif"      ->  tempFolder/a.gif
//
// '/' and '\' both separate. A reference that could lead anywhere else is refused: one holding a
// ".." part, a drive or a URL scheme ("C:", "http:", "file:", "data:"), an absolute path, or a
// control character. Nothing is read outside the collection nor written outside the temporary
// folder. Strings are Windows-1251 (or UTF-8: only ASCII bytes matter to the rules).
#include "core/archive/content_source.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Where one <img> tag's reference sits in the HTML. Quoted marks whether quotes enclose it.
struct TPictureReference {
    size_t Start = 0;
    size_t Length = 0;
    bool Quoted = false;
    std::string Text;

    bool operator==(const TPictureReference &) const = default;
};

// Every <img> tag in order, as core/html/tokenizer.h reads the page (not those in comments, nor
// in script, style or title; a tag cut off by the end of the text is none), tag names and keys in
// any letter case, the reference as written: the value of the tag's first src attribute, in quotes
// or bare. A tag without a src value has no reference.
std::vector<TPictureReference> FindPictureReferences(std::string_view html);

struct TPicturePlace {
    std::string Folder; // the last folder name; empty for a bare file name
    std::string File;

    bool operator==(const TPicturePlace &) const = default;
};

// nullopt for a refused reference or one without a file name.
std::optional<TPicturePlace> PicturePlaceOf(std::string_view reference);

// Copies one picture; returns the file written, or nullopt when the reference is refused, the
// collection lacks the picture or the copy cannot be written. Throws ELoadError for a damaged
// archive member.
std::optional<std::filesystem::path> CopyPicture(const TContentSource &source, const std::string &collectionFolder,
                                                 const std::filesystem::path &tempFolder, std::string_view reference);

struct TPictureCopy {
    std::string Reference;
    std::filesystem::path Written;
};

// CopyPicture for every reference of the html; the copies written, in reference order, each file
// once.
std::vector<TPictureCopy> CopyPictures(const TContentSource &source, const std::string &collectionFolder,
                                       const std::filesystem::path &tempFolder, std::string_view html);

// The html with each copied picture's reference replaced by a data: URI of the copy's bytes, so
// that the document carries its pictures instead of links to them. data: references stay; every
// other reference (refused or missing) becomes empty, so nothing outside is looked up.
std::string EmbedPictures(std::string_view html, const std::vector<TPictureCopy> &copies);

// "image/gif", "image/png", "image/jpeg", "image/bmp" from the bytes, else from the extension,
// else "application/octet-stream".
std::string PictureMimeType(std::string_view bytes, std::string_view fileName);

std::string Base64(std::string_view bytes);

} // namespace core
