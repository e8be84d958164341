/*
 * Turns contents-list lines into entries that carry a parent index and a depth, reading either
 * from given lines or from a collection file line by line. It also picks the htmltree records out
 * of a layout. Depth always comes from the parent chosen, not from the raw TAB count.
 */
#include "core/contents/contents_list.h"

#include "core/archive/compr_stream.h"
#include "core/archive/content_source.h"

namespace core {
namespace {

std::string_view TrimLeftBlanks(std::string_view s) {
    // Every byte up to 0x20 counts as blank, TAB included. The unsigned cast keeps Windows-1251
    // letters above 0x7F from counting as blank.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    return s;
}

std::string_view TrimBlanks(std::string_view s) {
    s = TrimLeftBlanks(s);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

bool AddContentsLine(TContentsEntries &entries, std::string_view line) {
    const size_t semicolon = line.find(';');
    if (line.empty() || semicolon == std::string_view::npos)
        return false;
    int tabs = 0;
    // Only TABs are counted. A blank before a TAB ends the count, so that TAB does not count.
    while (static_cast<size_t>(tabs) < line.size() && line[static_cast<size_t>(tabs)] == '\t')
        ++tabs;

    TContentsEntry entry;
    entry.Path = TrimLeftBlanks(line.substr(0, semicolon));
    entry.Caption = TrimBlanks(line.substr(semicolon + 1));
    // The first entry, and an entry with no TABs, keep the defaults Parent -1 and Depth 0.
    if (!entries.empty() && tabs > 0) {
        const int previous = static_cast<int>(entries.size()) - 1;
        const int depth = entries.back().Depth;
        if (tabs > depth) {
            // Nests only one level, however many TABs it has. For example, previous depth 1 and 4
            // TABs gives depth 2.
            entry.Parent = previous;
        } else if (tabs == depth) {
            // Same parent as the previous entry; the depth computed below then equals the previous
            // entry's depth.
            entry.Parent = entries.back().Parent;
        } else {
            // An earlier entry of depth tabs - 1 always exists: the previous entry's ancestor.
            int i = previous;
            // For example, with depths 0, 1, 2 and then 1 TAB, the walk stops at the depth-0
            // entry, and the new entry gets depth 1. Should i reach -1, the entry goes to the top
            // level.
            while (i >= 0 && entries[static_cast<size_t>(i)].Depth != tabs - 1)
                --i;
            entry.Parent = i;
        }
        entry.Depth = entry.Parent < 0 ? 0 : entries[static_cast<size_t>(entry.Parent)].Depth + 1;
    }
    entries.push_back(std::move(entry));
    return true;
}

TContentsEntries BuildContentsEntries(const std::vector<std::string> &lines) {
    TContentsEntries entries;
    for (const auto &line : lines)
        AddContentsLine(entries, line);
    return entries;
}

TContentsEntries ReadContentsList(const TContentSource &source, const std::string &listFile) {
    TComprStream stream(source, listFile, fmOpenRead | fmShareDenyNone);
    TContentsEntries entries;
    std::string line;
    // Lines that give no entry are skipped; the return value of AddContentsLine is not needed
    // here.
    while (ReadStreamLine(stream, line))
        AddContentsLine(entries, line);
    return entries;
}

// The pointers point into layout and stay valid only while layout lives and is not resized.
std::vector<const RData *> ContentsSections(const TDynamicDataArray &layout) {
    std::vector<const RData *> sections;
    for (const auto &record : layout)
        if (record.Kind == kKindHtmlTree)
            sections.push_back(&record);
    return sections;
}

} // namespace core
