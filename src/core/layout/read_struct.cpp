/*
 * Turns layout lines into one RData per section. A line that contains a section marker starts a
 * record. Each of that section's keys is then sought in list order, starting from the line where
 * the previous key was found, so keys must come in that order but may sit on the marker line or on
 * later lines. Scalar values are read from the line holding the key with the layout_fields
 * helpers, while lists go through Scanner::ReadList, which can move across lines. A second pass
 * over all lines picks up "*workpath=". ReadLayout first loads the lines from the content source.
 */
#include "core/layout/read_struct.h"

#include "core/archive/compr_stream.h"
#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/layout/layout_fields.h"

#include <optional>
#include <string_view>

namespace core {
namespace {

enum class Field {
    Kind,
    Caption,
    Captions,
    Point,
    Bounds,
    Align,
    Width,
    SelectColor,
    SelectTextColor,
    ListFile,
    Number,
    Hint,
    GlyphFile,
    GlyphFile2,
    Action,
    Actions,
    ShortCuts,
    Group,
    Checked,
    MarginLeft,
    MarginTop,
    MarginRight,
    MarginBottom,
    Color,
    MinSize,
    ImageFiles,
    Value,
};

struct Key {
    std::string_view name;
    Field field;
};

struct Section {
    std::string_view marker;
    std::vector<Key> keys;
};

// In the order the markers are tested: the first one found in a line opens its section.
const std::vector<Section> &Sections() {
    static const std::vector<Section> sections = {
        {"*window", {{"idnf=", Field::Kind}, {"caption=", Field::Caption}, {"pointwhtogether", Field::Point}}},
        {"*tree",
         {{"idnf=", Field::Kind},
          {"width=", Field::Width},
          {"selectcolor=", Field::SelectColor},
          {"selectcolortext=", Field::SelectTextColor},
          {"fnlist=", Field::ListFile},
          {"number=", Field::Number}}},
        {"*panel", {{"idnf=", Field::Kind}, {"wboundtogether=", Field::Bounds}, {"aligntogether=", Field::Align}}},
        {"*btn",
         {{"idnf=", Field::Kind},
          {"wboundtogether=", Field::Bounds},
          {"caption=", Field::Caption},
          {"hint=", Field::Hint},
          {"gfnglyph=", Field::GlyphFile},
          {"wfnglyph=", Field::GlyphFile2},
          {"action=", Field::Action}}},
        {"*speedbtn",
         {{"idnf=", Field::Kind},
          {"wboundtogether=", Field::Bounds},
          {"group=", Field::Group},
          {"checked=", Field::Checked},
          {"caption=", Field::Caption},
          {"hint=", Field::Hint},
          {"gfnglyph=", Field::GlyphFile},
          {"wfnglyph=", Field::GlyphFile2},
          {"action=", Field::Action}}},
        {"*radiobtn",
         {{"idnf=", Field::Kind},
          {"boundtogether=", Field::Bounds},
          {"group=", Field::Group},
          {"checked=", Field::Checked},
          {"caption=", Field::Caption},
          {"hint=", Field::Hint},
          {"action=", Field::Action}}},
        {"*html",
         {{"idnf=", Field::Kind},
          {"left=", Field::MarginLeft},
          {"top=", Field::MarginTop},
          {"right=", Field::MarginRight},
          {"bottom=", Field::MarginBottom}}},
        {"*popup",
         {{"idnf=", Field::Kind},
          {"caption=", Field::Captions},
          {"action=", Field::Actions},
          {"shortcut=", Field::ShortCuts}}},
        {"*splitter", {{"idnf=", Field::Kind}, {"color=", Field::Color}, {"minsize=", Field::MinSize}}},
        {"*combobox",
         {{"idnf=", Field::Kind},
          {"wboundtogether=", Field::Bounds},
          {"caption=", Field::Captions},
          {"action=", Field::Actions}}},
        {"*abtn",
         {{"idnf=", Field::Kind},
          {"pointtogether=", Field::Point},
          {"fnimgs=", Field::ImageFiles},
          {"action=", Field::Action}}},
        {"*edit",
         {{"idnf=", Field::Kind},
          {"wboundtogether=", Field::Bounds},
          {"hint=", Field::Hint},
          {"value=", Field::Value}}},
        {"*spin",
         {{"idnf=", Field::Kind},
          {"wboundtogether=", Field::Bounds},
          {"hint=", Field::Hint},
          {"value=", Field::Value}}},
    };
    return sections;
}

constexpr std::string_view kWorkPathKey = "*workpath=";

// A missing or non-numeric item counts as 0. For example, "[10; x; 30]" gives 10, 0, 30, and a
// fourth item of 0.
int32_t ListNumber(const TDynamicStringArray &items, size_t index) {
    return index < items.size() ? ParseInt32(items[index]).value_or(0) : 0;
}

// Walks the lines with one current line shared by the section scan and the list reader.
class Scanner {
public:
    explicit Scanner(const std::vector<std::string> &lines) : m_lines(lines) { Load(); }

    bool AtEnd() const { return m_index >= m_lines.size(); }
    const std::string &Line() const { return m_lines[m_index]; }
    const std::string &Lower() const { return m_lower; }

    void Next() {
        ++m_index;
        Load();
    }

    // One-based position of key in the current line or the first line after it that holds it;
    // nullopt when the file ends first.
    std::optional<int> Seek(std::string_view key) {
        for (; !AtEnd(); Next()) {
            // The search runs on the lower-cased copy, so key names must be lower case.
            // AsciiLowerCase keeps every position, so the result also indexes the original line.
            const size_t pos = m_lower.find(key);
            if (pos != std::string::npos)
                return static_cast<int>(pos) + 1;
        }
        // When the key is never found, the scanner is left at the end of the lines, which stops
        // the whole read.
        return std::nullopt;
    }

    // The list from the first '[' of the current line. A line end ends the item in progress and
    // the list goes on in the next line; the current line becomes the one holding the ']'. A list
    // without ']' ends with the file.
    TDynamicStringArray ReadList() {
        TDynamicStringArray items;
        // This is the first '[' of the line, wherever the key stands, so a second list on the same
        // line is never reached.
        const size_t open = Line().find('[');
        if (open == std::string::npos)
            return items;
        std::string item;
        size_t j = open + 1;
        while (true) {
            const std::string &line = Line();
            // Each line end pushes the item in progress, even an empty one. For example, "[a;"
            // followed by "b]" gives "a", "" and "b", while "[a; b" followed by "c]" gives "a",
            // "b" and "c".
            if (j >= line.size()) {
                items.push_back(Trim(item));
                item.clear();
                Next();
                if (AtEnd())
                    return items;
                j = 0;
                continue;
            }
            const char c = line[j++];
            if (c == ']') {
                std::string last = Trim(item);
                // Only an empty last item is dropped, so "[]" gives no items, "[a;]" gives "a",
                // and "[a;;b]" keeps its empty middle item.
                if (!last.empty())
                    items.push_back(std::move(last));
                return items;
            }
            if (c == ';') {
                items.push_back(Trim(item));
                item.clear();
            } else {
                item += c;
            }
        }
    }

private:
    void Load() { m_lower = AtEnd() ? std::string() : AsciiLowerCase(m_lines[m_index]); }

    const std::vector<std::string> &m_lines;
    size_t m_index = 0;
    std::string m_lower;
};

void ReadField(Scanner &scan, Field field, int keyPos, int keyLength, const std::string &collectionFolder, RData &rec) {
    const std::string &line = scan.Line();
    // keyPos is the one-based position of the key, so `after` is the one-based position just past
    // it. For example, "idnf=MainWin" found at 1 with length 5 reads from position 6, the 'M'.
    const int after = keyPos + keyLength;
    switch (field) {
    case Field::Kind:
        rec.Kind = KindOfWord(ReadValueAt(line, after));
        break;
    case Field::Caption:
        rec.Caption = ReadValueAt(line, after);
        break;
    case Field::Hint:
        rec.Hint = ReadValueAt(line, after);
        break;
    case Field::GlyphFile:
        rec.GlyphFile = ReadValueAt(line, after);
        break;
    case Field::GlyphFile2:
        rec.GlyphFile2 = ReadValueAt(line, after);
        break;
    case Field::Action:
        rec.Action = ReadValueAt(line, after);
        break;
    case Field::Value:
        rec.Value = ReadValueAt(line, after);
        break;
    case Field::ListFile:
        // The folder and the value are simply concatenated; no separator is inserted.
        rec.ListFile = collectionFolder + ReadValueAt(line, after);
        break;
    case Field::Align:
        rec.Align = AlignOfWord(ReadValueAt(line, after));
        break;
    case Field::Checked:
        // Only a value spelled "on" in any case sets the flag; "yes" or an empty value clears it.
        rec.Checked = AsciiLowerCase(ReadValueAt(line, after)) == "on";
        break;
    // Numbers are read from the key's own position: the first number after it.
    case Field::Width:
        // The key names hold no digits, so the first run is the one after '='. With no number on
        // the line, kNoNumber (-1000) is stored.
        rec.Width = ReadNumberAt(line, keyPos);
        break;
    case Field::Number:
        rec.Number = ReadNumberAt(line, keyPos);
        break;
    case Field::Group:
        rec.Group = ReadNumberAt(line, keyPos);
        break;
    case Field::MinSize:
        rec.MinSize = ReadNumberAt(line, keyPos);
        break;
    case Field::MarginLeft:
        rec.Margins.Left = ReadNumberAt(line, keyPos);
        break;
    case Field::MarginTop:
        rec.Margins.Top = ReadNumberAt(line, keyPos);
        break;
    case Field::MarginRight:
        rec.Margins.Right = ReadNumberAt(line, keyPos);
        break;
    case Field::MarginBottom:
        rec.Margins.Bottom = ReadNumberAt(line, keyPos);
        break;
    case Field::Color:
        // For example, "color=255,0,0" read from just past the key gives 255.
        rec.Color = ReadColorAt(line, after);
        break;
    case Field::SelectColor:
        rec.SelectColor = ReadColorAt(line, after);
        break;
    case Field::SelectTextColor:
        rec.SelectTextColor = ReadColorAt(line, after);
        break;
    // The list readers may move the scan to a later line.
    case Field::Captions:
        rec.Captions = scan.ReadList();
        break;
    case Field::Actions:
        rec.Actions = scan.ReadList();
        break;
    case Field::ShortCuts:
        rec.ShortCuts = scan.ReadList();
        break;
    case Field::ImageFiles:
        rec.ImageFiles = scan.ReadList();
        break;
    case Field::Point: {
        const TDynamicStringArray items = scan.ReadList();
        // For example, "[100; 50]" gives X 100 and Y 50.
        rec.Point = {ListNumber(items, 0), ListNumber(items, 1)};
        break;
    }
    case Field::Bounds: {
        const TDynamicStringArray items = scan.ReadList();
        // The items are taken in the order left, top, right, bottom, whatever the element does
        // with the last two.
        rec.Bounds = {ListNumber(items, 0), ListNumber(items, 1), ListNumber(items, 2), ListNumber(items, 3)};
        break;
    }
    }
}

// Returns null for a line that holds no marker; such lines are skipped.
const Section *SectionOf(const std::string &lower) {
    for (const Section &section : Sections())
        if (lower.find(section.marker) != std::string::npos)
            return &section;
    return nullptr;
}

} // namespace

std::optional<std::string> ReadLayoutLines(const std::vector<std::string> &lines, const std::string &collectionFolder,
                                           TDynamicDataArray &records) {
    // Clearing first leaves only this call's sections in the output.
    records.clear();
    Scanner scan(lines);
    while (!scan.AtEnd()) {
        const Section *section = SectionOf(scan.Lower());
        if (section) {
            // The record is added before any key is read, so a section whose keys run out still
            // keeps its defaults (Kind 0 unless "idnf=" was read).
            records.emplace_back();
            for (const Key &key : section->keys) {
                const std::optional<int> pos = scan.Seek(key.name);
                if (!pos)
                    break; // an unfinished section keeps what it has read
                ReadField(scan, key.field, *pos, static_cast<int>(key.name.size()), collectionFolder, records.back());
                // A list that ran to the end of the file leaves nothing to scan, so no later key
                // or section is read.
                if (scan.AtEnd())
                    break;
            }
            if (scan.AtEnd())
                break;
        }
        // After a section this moves past the line where its last key was found, so a marker on
        // that same line is not seen.
        scan.Next();
    }

    std::optional<std::string> workPath;
    for (const std::string &line : lines) {
        // This second pass ignores sections and scans every line. A later occurrence overwrites an
        // earlier one, and nullopt means no line holds the key.
        const size_t pos = AsciiLowerCase(line).find(kWorkPathKey);
        if (pos != std::string::npos)
            workPath = ReadValueAt(line, static_cast<int>(pos + kWorkPathKey.size()) + 1);
    }
    return workPath;
}

std::optional<std::string> ReadLayout(const TContentSource &source, const std::string &fileName,
                                      const std::string &collectionFolder, TDynamicDataArray &records) {
    records.clear();
    if (!source.Exists(fileName))
        return std::nullopt;
    TComprStream stream(source, fileName, fmOpenRead | fmShareDenyNone);
    std::vector<std::string> lines;
    std::string line;
    while (ReadStreamLine(stream, line))
        lines.push_back(line);
    return ReadLayoutLines(lines, collectionFolder, records);
}

} // namespace core
