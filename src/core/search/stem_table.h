#pragma once
// The keywords of a keyword index (format in make_find.h) grouped by the key of their forms
// (word_forms.h): made once from the index bytes, then asked for the lines of any word's forms in
// no more time than a hash lookup takes. The table holds positions into the bytes, not the bytes:
// whoever hands them in keeps them alive while the table is used. It reads the lines as the index
// search does: a line ends at CR, LF bytes are no bytes of a line, the keyword is what stands before
// the first ':' less the separator byte.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

// A keyword line: its 0-based number among the index's lines and the span [From, To) of its number
// list, from the first ':' to the end of the line (LF bytes included, as the index holds them).
struct TKeywordLine {
    size_t Line = 0;
    size_t From = 0;
    size_t To = 0;
    bool operator==(const TKeywordLine &) const = default;
};

class TStemTable {
public:
    // Reads the index and keys every keyword, on a second thread too when the index is large.
    // keepGoing is asked every few thousand keywords on the calling thread; a false answer ends the
    // making: the table stays empty and the result is false.
    bool Build(std::string_view bytes, const std::function<bool()> &keepGoing = {});

    // The lines whose keyword has this key among its keys (TWordForms::Keys), in line order; empty
    // when none.
    std::span<const TKeywordLine> Lines(std::string_view key) const;
    size_t LineCount() const { return m_lineCount; }
    size_t KeyCount() const { return m_groups.size(); }

private:
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::string m_keys; // the keys of every line, one after the other
    // Key (a view into m_keys) -> its lines in m_lines: [first, first + count).
    std::unordered_map<std::string_view, std::pair<uint32_t, uint32_t>, THash, std::equal_to<>> m_groups;
    std::vector<TKeywordLine> m_lines;
    size_t m_lineCount = 0;
};

// The stem tables of the keyword indexes searched in this run, each made once. A table is known by
// the object that holds its bytes (the index cache's stream): the cache keeps that object alive, so
// its memory is never read into again while the table stands for it.
class TStemTableCache {
public:
    // The table of an index; made now when it is not known. Null when keepGoing stopped the making.
    std::shared_ptr<const TStemTable> For(std::shared_ptr<const void> owner, std::string_view bytes,
                                          const std::function<bool()> &keepGoing = {});
    void Release() { m_entries.clear(); }

private:
    struct TEntry {
        std::shared_ptr<const void> Owner;
        const char *Data = nullptr;
        size_t Size = 0;
        std::shared_ptr<const TStemTable> Table;
    };
    std::vector<TEntry> m_entries; // the most recent last
};

} // namespace core
