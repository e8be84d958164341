#pragma once
// The base name of a text's annotation files ("<base>.num", "<base>.cmnt" in the work folder).
//
// The plain base name is the text's file name (without folder) up to its first '.'. Two texts in
// different folders may have the same one; sharing a pair of files would put one text's comments
// at the other's positions. So:
//  - a text whose plain base name no other text of the collection has (letter case ignored, as
//    Windows file names compare) keeps it, so files written before keep working (a text listed
//    under several spellings is one text; the byte-wise smallest spelling gives the name);
//  - a text whose plain base name is shared gets its own: the plain name (bytes that are unsafe
//    in a file name become '_', cut to 64 bytes) + '~' + eight lower-case hexadecimal digits of
//    the 32-bit FNV-1a hash of its normalized path (letters lower-cased, '/' made '\', the "=..."
//    scroll part, a leading ".\" or '\' and doubled separators dropped). It depends on the text's
//    own path only, so adding texts elsewhere never renames it. In the unlikely case that this
//    name is taken by another text, "-2", "-3", ... is added in the order of the normalized paths.
//    A shared pair written before stays in the work folder (quill comments lists it);
//  - a plain base name that is empty, longer than 120 bytes, or holds a control character or one
//    of \ / : * ? " < > |, or is a Windows device name (con, nul, com1, ...), is treated like a
//    shared one (it cannot name a file safely).
// Base names are Windows-1251; a name is at most 120 bytes, 240 as UTF-8 with room for ".cmnt.new".
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The file name of a text path up to its first '.' (the scroll part "=..." is ignored).
std::string PlainAnnotationBase(std::string_view textPath);

// The base name for textPath among all text paths of the collection (as the contents lists name
// them, Windows-1251, relative to the program folder). textPath need not be in the list.
std::string AnnotationBaseName(const std::vector<std::string> &collectionPaths, std::string_view textPath);

// The same for every text at once.
class TAnnotationNames {
public:
    explicit TAnnotationNames(const std::vector<std::string> &collectionPaths);

    std::string BaseOf(std::string_view textPath) const;
    // Normalized paths of the texts whose files carry this base name (usually one).
    std::vector<std::string> TextsOf(std::string_view base) const;

private:
    std::map<std::string, std::string> m_baseOf; // normalized path -> base name
    std::vector<std::string> m_paths;            // as given, to answer for unlisted texts
};

// The path as compared for the rule above.
std::string NormalizedTextPath(std::string_view textPath);

// The native paths of a base name's files in the work folder.
std::filesystem::path AnchorFilePath(const std::filesystem::path &workFolder, std::string_view base);
std::filesystem::path CommentFilePath(const std::filesystem::path &workFolder, std::string_view base);

} // namespace core
