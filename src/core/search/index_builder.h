#pragma once
// Builds a collection's keyword and file indexes (formats in make_find.h) from its texts.
//
// Written here: the file index one line per text, "name#:#title" CR LF, in the order the texts
// were added; the keyword index one line per keyword, "keyword" TAB ":n:n..." CR LF, keywords in
// lower case and in byte order, numbers ascending. A keyword is a word of the text's visible text
// (html_visible_text.h) split as the search splits queries, so at least MinWordLength bytes long.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

class TIndexBuilder {
public:
    // Adds text number TextCount() + 1: its file name inside the collection folder, the title shown
    // for it, and its HTML.
    void AddText(std::string_view reference, std::string_view title, std::string_view html);

    size_t TextCount() const { return m_files.size(); }
    size_t KeywordCount() const { return m_keywords.size(); }
    std::string KeywordIndex() const;
    std::string FileIndex() const;

private:
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<std::string> m_files;
    // Sorted when the index is written.
    std::unordered_map<std::string, std::vector<uint32_t>, THash, std::equal_to<>> m_keywords;
};

// A text of the open collection.
struct TIndexText {
    std::string Reference; // file name inside CollectionFolder, as the contents list writes it
    std::string Path;      // relative to ProgramFolder
    std::string Caption;   // of its first contents entry; empty for a text found only in the archive

    bool operator==(const TIndexText &) const = default;
};

class TCollection;

// The texts of a collection, in this order:
// every ".htm" or ".html" text path of the sections' contents lists that lies in CollectionFolder,
// in section and entry order, each text once (the scroll part after '=' ignored); then the other
// ".htm" and ".html" members of the archive under CollectionFolder, in byte order of their names,
// which the archive keeps folded, so these are named in lower case. Throws what TComprStream
// throws for a missing contents list.
std::vector<TIndexText> CollectionTexts(const TCollection &collection);

struct TIndexSummary {
    size_t Texts = 0;
    size_t Keywords = 0;
};

// Indexes the texts of a collection and writes CollectionCode + "_keywords.idx" and
// CollectionCode + "_files.idx" into folder (native), each as a new file renamed over the old one.
// A text without a title is titled by its first contents caption, else by its file name. Throws
// EFOpenError when a text cannot be read or a file cannot be written.
TIndexSummary WriteCollectionIndex(const TCollection &collection, const std::filesystem::path &folder);

} // namespace core
