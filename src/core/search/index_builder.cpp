/*
 * Builds a collection's word index, which records the texts each lower-cased word occurs in and
 * each text's reference and title. CollectionTexts gathers HTML texts first from the contents
 * lists, then from archive members under the collection folder, and drops repeats by folded
 * reference. WriteCollectionIndex reads each text and adds it to a TIndexBuilder, which numbers
 * texts from 1 in the order they are added. It then writes the keyword and file index files.
 */
#include "core/search/index_builder.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/common/file_io.h"
#include "core/contents/contents_list.h"
#include "core/layout/read_struct.h"
#include "core/search/html_visible_text.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <set>

namespace core {
namespace fs = std::filesystem;
namespace {

// Case-insensitive test for a ".htm" or ".html" ending.
bool IsHtmlName(std::string_view name) {
    const std::string lower = Cp1251LowerCase(name);
    const auto endsWith = [&](std::string_view tail) {
        return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".htm") || endsWith(".html");
}

// Every file member under the archive's root with its path ("A\B\C.HTM"), in directory order.
void ListArchiveFiles(const TArchive &archive, int folder, const std::string &prefix, std::set<int> &seen,
                      std::vector<std::string> &out) {
    // Skips folder indexes outside the table and any folder already visited, so a folder entry
    // pointing back at an ancestor cannot recurse without end. The entry loop stops at the first
    // index outside the entry table.
    if (folder < 0 || static_cast<size_t>(folder) >= archive.Folders().size() || !seen.insert(folder).second)
        return;
    const TArchiveFolder &f = archive.Folders()[static_cast<size_t>(folder)];
    for (int32_t i = f.FirstEntry; i < f.FirstEntry + f.EntryCount; ++i) {
        if (i < 0 || static_cast<size_t>(i) >= archive.Entries().size())
            break;
        const TArchiveEntry &e = archive.Entries()[static_cast<size_t>(i)];
        // A name ends at its first NUL or after kArchiveNameSize bytes.
        const std::string name(e.Name, std::find(e.Name, e.Name + kArchiveNameSize, '\0'));
        if (e.Kind == kArchiveFolder)
            ListArchiveFiles(archive, e.Offset, prefix + name + "\\", seen, out);
        else if (e.Kind == kArchiveFile)
            out.push_back(prefix + name);
    }
}

// File errors are rethrown as EFOpenError with the same message.
void WriteIndexFile(const fs::path &file, std::string_view bytes) {
    try {
        WriteFileAtomically(file, bytes);
    } catch (const EFileError &e) {
        throw EFOpenError(e.what());
    }
}

} // namespace

// A text's number is its line in the file index, counted from 1. The visible text is lower-cased
// in place through kLowerWord while `all`, a view over the same buffer, reads it. Delimiters
// therefore show up as NUL and split the words.
void TIndexBuilder::AddText(std::string_view reference, std::string_view title, std::string_view html) {
    m_files.push_back(std::string(reference) + "#:#" + std::string(title));
    const auto number = static_cast<uint32_t>(m_files.size());
    // Every byte lower-cased, delimiters marked by 0 (which no text byte is: the visible text has
    // no NUL).
    static const std::array<char, 256> kLowerWord = [] {
        std::array<char, 256> t{};
        for (int b = 1; b < 256; ++b)
            t[static_cast<size_t>(b)] = IsWordDelimiter(static_cast<unsigned char>(b))
                                            ? '\0'
                                            : static_cast<char>(Cp1251Lower(static_cast<unsigned char>(b)));
        return t;
    }();
    std::string text = HtmlVisibleText(html);
    // The words as SplitWords takes them, read in place.
    const std::string_view all = std::string_view(text).substr(0, text.find('\0'));
    for (char &c : text)
        c = kLowerWord[static_cast<unsigned char>(c)];
    size_t start = 0;
    // The pass at i == all.size() closes the last word.
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != '\0')
            continue;
        std::string_view word = all.substr(start, i - start);
        start = i + 1;
        // Bytes below 33 that are not delimiters would otherwise stay in a word, so they are
        // trimmed from both of its ends.
        while (!word.empty() && static_cast<unsigned char>(word.front()) < 33)
            word.remove_prefix(1);
        while (!word.empty() && static_cast<unsigned char>(word.back()) < 33)
            word.remove_suffix(1);
        if (word.size() < MinWordLength)
            continue;
        auto it = m_keywords.find(word);
        if (it == m_keywords.end())
            it = m_keywords.emplace(std::string(word), std::vector<uint32_t>{}).first;
        std::vector<uint32_t> &numbers = it->second;
        // All of one text's words are added before the next number exists. Checking only the last
        // entry therefore keeps each list ascending and free of repeats.
        if (numbers.empty() || numbers.back() != number)
            numbers.push_back(number);
    }
}

// Sorts pointers to the map's entries by their word bytes. It writes one line per word: the word,
// a tab, ':' before each text number, then CRLF. Example: a word found in texts 1 and 3 gives
// "word\t:1:3".
std::string TIndexBuilder::KeywordIndex() const {
    std::vector<const std::pair<const std::string, std::vector<uint32_t>> *> sorted;
    sorted.reserve(m_keywords.size());
    for (const auto &entry : m_keywords)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto *a, const auto *b) { return a->first < b->first; });
    std::string out;
    for (const auto *entry : sorted) {
        out += entry->first;
        out += '\t';
        for (const uint32_t n : entry->second) {
            out += ':';
            out += std::to_string(n);
        }
        out += "\r\n";
    }
    return out;
}

// One "reference#:#title" line per text, in number order.
std::string TIndexBuilder::FileIndex() const {
    std::string out;
    for (const auto &line : m_files) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::vector<TIndexText> CollectionTexts(const TCollection &g) {
    const std::string folder = FoldedArchivePath(g.CollectionFolder);
    std::vector<TIndexText> texts;
    std::set<std::string> known; // folded references
    const auto add = [&](std::string reference, std::string path, std::string caption) {
        if (reference.empty() || !IsHtmlName(reference) || !known.insert(FoldedArchivePath(reference)).second)
            return;
        texts.push_back({std::move(reference), std::move(path), std::move(caption)});
    };

    for (const RData *section : ContentsSections(g.LayoutRecords)) {
        for (const auto &entry : ReadContentsList(g, section->ListFile)) {
            // Only the part of a contents path before its first '=' is the path.
            const std::string path = entry.Path.substr(0, entry.Path.find('='));
            // Only paths inside the collection folder count, compared in folded form. The
            // reference is what follows the folder.
            if (FoldedArchivePath(path).compare(0, folder.size(), folder) != 0)
                continue;
            add(path.substr(folder.size()), path, entry.Caption);
        }
    }

    const TArchive &archive = g.Archive;
    std::vector<std::string> members;
    std::set<int> seen;
    if (archive.IsOpen())
        ListArchiveFiles(archive, archive.RootFolder(), "", seen, members);
    // Members are sorted by path, so texts that only the archive supplies are numbered in a fixed
    // order.
    std::sort(members.begin(), members.end());
    for (const auto &member : members) {
        if (member.compare(0, folder.size(), folder) != 0)
            continue;
        // Archive members are referenced and read by their lower-cased path under the collection
        // folder, and they have no caption.
        add(Cp1251LowerCase(member.substr(folder.size())),
            g.CollectionFolder + Cp1251LowerCase(member.substr(folder.size())), "");
    }
    return texts;
}

TIndexSummary WriteCollectionIndex(const TCollection &g, const fs::path &folder) {
    TIndexBuilder builder;
    for (const auto &text : CollectionTexts(g)) {
        TComprStream stream(g, text.Path);
        std::string title = HtmlTitle(stream.Bytes());
        // A text without a title falls back to its contents caption, and failing that to its
        // reference.
        if (title.empty())
            title = text.Caption.empty() ? text.Reference : text.Caption;
        builder.AddText(text.Reference, title, stream.Bytes());
    }
    // Both index files are named after the collection code and written atomically into the given
    // folder.
    WriteIndexFile(folder / NativePath(g.CollectionCode + "_keywords.idx"), builder.KeywordIndex());
    WriteIndexFile(folder / NativePath(g.CollectionCode + "_files.idx"), builder.FileIndex());
    return {builder.TextCount(), builder.KeywordCount()};
}

} // namespace core
