#include "core/viewer/displayed_text.h"

#include "core/text/codepage.h"
#include "core/viewer/html_source.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {
namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kNbsp = 0x00A0;
constexpr char16_t kObject = 0xFFFC;
constexpr char16_t kFrameStart = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;

// The elements the reader knows; every other tag is an unknown inline element.
enum TElement : uint8_t {
    kUnknown,
    kA,
    kAddress,
    kB,
    kBig,
    kBlockquote,
    kBody,
    kBr,
    kCaption,
    kCenter,
    kCite,
    kCode,
    kDd,
    kDfn,
    kDiv,
    kDl,
    kDt,
    kEm,
    kFont,
    kH1,
    kH2,
    kH3,
    kH4,
    kH5,
    kH6,
    kHead,
    kHr,
    kHtml,
    kI,
    kImg,
    kKbd,
    kLi,
    kLink,
    kMeta,
    kNobr,
    kOl,
    kP,
    kPre,
    kS,
    kSamp,
    kScript,
    kSmall,
    kSpan,
    kStrong,
    kStyle,
    kSub,
    kSup,
    kTable,
    kTbody,
    kTd,
    kTfoot,
    kTh,
    kThead,
    kTitle,
    kTr,
    kTt,
    kU,
    kUl,
    kVar,
};

enum TDisplay : uint8_t { kInline, kBlock, kTableDisplay, kNone };
enum TWhiteSpace : uint8_t { kWsUndefined, kWsNormal, kWsPre, kWsNoWrap, kWsPreWrap, kWsPreLine };
enum TCompress : uint8_t { kPreserve, kRemove, kCollapse };

struct TElementInfo {
    TElement Id;
    TDisplay Display;
    int Tag = 0; // the name's number: closing tags are matched by name
};

const std::unordered_map<std::u16string_view, TElementInfo> &Elements() {
    static const std::unordered_map<std::u16string_view, TElementInfo> table = [] {
        std::unordered_map<std::u16string_view, TElementInfo> t = {
            {u"a", {kA, kInline}},
            {u"address", {kAddress, kInline}},
            {u"b", {kB, kInline}},
            {u"big", {kBig, kInline}},
            {u"blockquote", {kBlockquote, kBlock}},
            {u"body", {kBody, kBlock}},
            {u"br", {kBr, kInline}},
            {u"caption", {kCaption, kBlock}},
            {u"center", {kCenter, kBlock}},
            {u"cite", {kCite, kInline}},
            {u"code", {kCode, kInline}},
            {u"dd", {kDd, kBlock}},
            {u"dfn", {kDfn, kInline}},
            {u"div", {kDiv, kBlock}},
            {u"dl", {kDl, kBlock}},
            {u"dt", {kDt, kBlock}},
            {u"em", {kEm, kInline}},
            {u"font", {kFont, kInline}},
            {u"h1", {kH1, kBlock}},
            {u"h2", {kH2, kBlock}},
            {u"h3", {kH3, kBlock}},
            {u"h4", {kH4, kBlock}},
            {u"h5", {kH5, kBlock}},
            {u"h6", {kH6, kBlock}},
            {u"head", {kHead, kNone}},
            {u"hr", {kHr, kBlock}},
            {u"html", {kHtml, kInline}},
            {u"i", {kI, kInline}},
            {u"img", {kImg, kInline}},
            {u"kbd", {kKbd, kInline}},
            {u"li", {kLi, kBlock}},
            {u"link", {kLink, kNone}},
            {u"meta", {kMeta, kNone}},
            {u"nobr", {kNobr, kInline}},
            {u"ol", {kOl, kBlock}},
            {u"p", {kP, kBlock}},
            {u"pre", {kPre, kBlock}},
            {u"qt", {kBody, kBlock}},
            {u"s", {kS, kInline}},
            {u"samp", {kSamp, kInline}},
            {u"script", {kScript, kNone}},
            {u"small", {kSmall, kInline}},
            {u"span", {kSpan, kInline}},
            {u"strong", {kStrong, kInline}},
            {u"style", {kStyle, kNone}},
            {u"sub", {kSub, kInline}},
            {u"sup", {kSup, kInline}},
            {u"table", {kTable, kTableDisplay}},
            {u"tbody", {kTbody, kTableDisplay}},
            {u"td", {kTd, kBlock}},
            {u"tfoot", {kTfoot, kTableDisplay}},
            {u"th", {kTh, kBlock}},
            {u"thead", {kThead, kTableDisplay}},
            {u"title", {kTitle, kNone}},
            {u"tr", {kTr, kTableDisplay}},
            {u"tt", {kTt, kInline}},
            {u"u", {kU, kInline}},
            {u"ul", {kUl, kBlock}},
            {u"var", {kVar, kInline}},
        };
        int tag = 0;
        for (auto &[name, info] : t)
            info.Tag = ++tag;
        return t;
    }();
    return table;
}

int TagOf(std::u16string_view name) {
    return Elements().at(name).Tag;
}

// White space as the reader's character class has it: the ASCII controls 9-13, blank, NEL, the
// no-break space and the Unicode space, line and paragraph separators.
// What a character is to the reader, one table lookup per character.
enum TCharClass : uint8_t {
    kSpaceClass = 1,                // white space
    kCollapsibleClass = 2,          // white space that a white-space mode may collapse
    kStopClass = 4,                 // ends a run of plain text: '<', '&', or a paragraph separator
    kBreakClass = 8,                // begins a new block when inserted: CR, LF, U+2029 and the frame marks
    kNonBlankCollapsibleClass = 16, // collapsible white space other than the blank
};

const std::array<uint8_t, 65536> &CharClasses() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<uint8_t, 65536>>();
        t->fill(0);
        for (uint32_t c = 0; c < 65536; ++c) {
            const bool space = c == ' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
                               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
                               c == 0x205F || c == 0x3000;
            uint8_t k = space ? kSpaceClass : 0;
            if (space && c != kNbsp && c != kParagraphSeparator)
                k |= kCollapsibleClass;
            if (space && c != kNbsp && c != kParagraphSeparator && c != ' ')
                k |= kNonBlankCollapsibleClass;
            if (c == '<' || c == '&' || c == kParagraphSeparator)
                k |= kStopClass;
            if (c == '\n' || c == '\r' || c == kParagraphSeparator || c == kFrameStart || c == kFrameEnd)
                k |= kBreakClass;
            (*t)[c] = k;
        }
        return t;
    }();
    return *table;
}

inline bool IsSpace(char16_t c) {
    return CharClasses()[c] & kSpaceClass;
}

char16_t Lower(char16_t c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<char16_t>(c + 32);
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<char16_t>(c + 32);
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<char16_t>(c + 80);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    return c;
}

bool ContainsNoCase(std::u16string_view text, std::u16string_view lowerNeedle) {
    if (lowerNeedle.size() > text.size())
        return false;
    for (size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < lowerNeedle.size() && Lower(text[i + k]) == lowerNeedle[k])
            ++k;
        if (k == lowerNeedle.size())
            return true;
    }
    return false;
}

// Style text the model does not follow.
bool StyleBeyondModel(std::u16string_view css) {
    return ContainsNoCase(css, u"white-space") || ContainsNoCase(css, u"-qt-") || ContainsNoCase(css, u"@import");
}

std::u16string Decode(std::string_view html, bool &exact) {
    std::u16string out;
    out.reserve(html.size());
    if (DetectHtmlCharset(html) == THtmlCharset::Cp1251) {
        static const std::array<char16_t, 256> table = [] {
            std::array<char16_t, 256> t{};
            for (int b = 0; b < 256; ++b)
                t[static_cast<size_t>(b)] = static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(b)));
            return t;
        }();
        out.resize(html.size());
        char16_t *d = out.data();
        for (const char c : html)
            *d++ = table[static_cast<unsigned char>(c)];
        return out;
    }
    size_t i = html.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < html.size()) {
        const auto b0 = static_cast<unsigned char>(html[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        const size_t len = (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        bool ok = len != 0 && i + len <= html.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(html[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode: the viewer's decoder replaces
        // them in its own way, which is not followed here.
        ok = ok && !(len == 2 && cp < 0x80) && !(len == 3 && cp < 0x800) && !(len == 4 && cp < 0x10000) &&
             !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
        if (!ok) {
            exact = false;
            out += u'\uFFFD';
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

// Digits of an unsigned number in base 10 or 16 as the reader converts them: an optional '+',
// for base 16 an optional "0x", no other character; nullopt beyond 32 bits.
std::optional<uint32_t> ParseUnsigned(std::u16string_view s, int base) {
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (base == 16 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.remove_prefix(2);
    if (s.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (const char16_t c : s) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// An integer attribute value (rowspan, colspan): optional white space around, optional sign.
std::optional<int> ParseInt(std::u16string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    int64_t value = 0;
    for (const char16_t c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t(INT_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

// What &#128; .. &#159; stand for in pages written on Windows.
constexpr std::array<char16_t, 32> kWindows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The characters of an entity body (between '&' and ';'), or false when it names none.
bool ResolveEntity(std::u16string_view entity, std::u16string &out) {
    std::string ascii;
    bool isAscii = true;
    for (const char16_t c : entity) {
        isAscii = isAscii && c < 0x80;
        ascii += static_cast<char>(c);
    }
    if (isAscii)
        if (const char32_t named = HtmlEntityChar(ascii)) {
            out += static_cast<char16_t>(named);
            return true;
        }
    if (entity.size() < 2 || entity[0] != '#')
        return false;
    entity.remove_prefix(1);
    int base = 10;
    if (entity[0] == 'x' || entity[0] == 'X') {
        entity.remove_prefix(1);
        base = 16;
    }
    const auto value = ParseUnsigned(entity, base);
    if (!value)
        return false;
    uint32_t uc = *value;
    if (uc >= 0x80 && uc < 0xA0)
        uc = kWindows1252High[uc - 0x80];
    if (uc >= 0x10000) {
        const uint32_t v = uc - 0x10000;
        out += static_cast<char16_t>(0xD800 + ((v >> 10) & 0x3FF));
        out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        out += static_cast<char16_t>(uc);
    }
    return true;
}

struct TNode {
    int Parent = 0;
    TElement Id = kUnknown;
    TDisplay Display = kInline;
    TWhiteSpace Wsm = kWsUndefined;
    int RowSpan = 1;
    int ColSpan = 1;
    uint32_t TextBegin = 0;
    uint32_t TextEnd = 0;
    int Tag = 0; // 0: a text node
    // Child elements (text nodes are no children), in order.
    int FirstChild = -1;
    int LastChild = -1;
    int NextSibling = -1;

    bool IsBlock() const { return Display == kBlock; }
    bool IsTableCell() const { return Id == kTd || Id == kTh; }
    bool IsListStart() const { return Id == kOl || Id == kUl; }
    bool MayNotHaveChildren() const { return Id == kImg || Id == kHr || Id == kBr || Id == kMeta; }
    bool NotSelfNesting() const { return Id == kP || Id == kLi; }
    bool AllowedIn(TElement parent) const {
        switch (Id) {
        case kDd:
        case kDt:
            return parent == kDl;
        case kTr:
            return parent == kTable || parent == kThead || parent == kTbody || parent == kTfoot;
        case kTh:
        case kTd:
            return parent == kTr;
        case kThead:
        case kTbody:
        case kTfoot:
        case kCaption:
            return parent == kTable;
        case kBody:
            return parent != kHead;
        default:
            return true;
        }
    }
};

// The element tree as the viewer's HTML reader builds it. Text goes to the last node; every node's
// text is a range of one arena, the last node's at its end.
class TTreeReader {
public:
    TTreeReader(std::u16string text, const TStyleSheetReader &sheets) : m_txt(std::move(text)), m_sheets(sheets) {
        m_len = m_txt.size();
        m_nodes.reserve(m_len / 24 + 8);
        m_arena.reserve(m_len);
        m_nodes.emplace_back();
    }

    void Parse() {
        while (m_pos < m_len) {
            // Text up to the next tag or entity goes in one piece.
            size_t end = m_pos;
            const auto &classes = CharClasses();
            while (end < m_len && (m_txt[end] == kParagraphSeparator || !(classes[m_txt[end]] & kStopClass)))
                ++end;
            if (end > m_pos) {
                m_arena.append(m_txt, m_pos, end - m_pos);
                m_pos = end;
                m_nodes.back().TextEnd = static_cast<uint32_t>(m_arena.size());
                continue;
            }
            const char16_t c = m_txt[m_pos++];
            if (c == '<')
                ParseTag();
            else
                AppendText(ParseEntity());
        }
    }

    std::vector<TNode> &Nodes() { return m_nodes; }
    const std::u16string &Arena() const { return m_arena; }
    bool Exact() const { return m_exact; }

private:
    std::u16string_view TextOf(const TNode &n) const {
        return std::u16string_view(m_arena).substr(n.TextBegin, n.TextEnd - n.TextBegin);
    }
    void AppendText(std::u16string_view s) {
        m_arena.append(s);
        m_nodes.back().TextEnd = static_cast<uint32_t>(m_arena.size());
    }
    void SetLastText(std::u16string_view s) {
        TNode &n = m_nodes.back();
        m_arena.resize(n.TextBegin);
        m_arena.append(s);
        n.TextEnd = static_cast<uint32_t>(m_arena.size());
    }
    bool HasPrefix(char16_t c, size_t ahead = 0) const { return m_pos + ahead < m_len && m_txt[m_pos + ahead] == c; }
    void EatSpace() {
        while (m_pos < m_len && IsSpace(m_txt[m_pos]) && m_txt[m_pos] != kParagraphSeparator)
            ++m_pos;
    }
    int Last() const { return static_cast<int>(m_nodes.size()) - 1; }

    int NewNode(int parent) {
        TNode &last = m_nodes.back();
        // Only an empty text node, or a lone blank between blocks, is taken again; never the root.
        bool reuse = false;
        if (m_nodes.size() > 1 && last.Tag == 0) {
            const std::u16string_view text = TextOf(last);
            if (text.empty()) {
                reuse = true;
            } else if (text.size() == 1 && IsSpace(text[0])) {
                // A lone blank between blocks is dropped; between inline elements it stays.
                int sibling = Last() - 1;
                while (sibling && m_nodes[static_cast<size_t>(sibling)].Parent != last.Parent &&
                       m_nodes[static_cast<size_t>(sibling)].Display == kInline)
                    sibling = m_nodes[static_cast<size_t>(sibling)].Parent;
                reuse = m_nodes[static_cast<size_t>(sibling)].Display != kInline;
            }
        }
        if (reuse) {
            // The node keeps what else it had (its display mode among it), as the reader's does.
            last.Tag = 0;
            m_arena.resize(last.TextBegin);
            last.TextEnd = last.TextBegin;
            last.Id = kUnknown;
        } else {
            TNode &n = m_nodes.emplace_back();
            n.TextBegin = n.TextEnd = static_cast<uint32_t>(m_arena.size());
        }
        m_nodes.back().Parent = parent;
        return Last();
    }

    void ResolveNode() {
        TNode &n = m_nodes.back();
        const TNode &parent = m_nodes[static_cast<size_t>(n.Parent)];
        if (parent.Display == kNone)
            n.Display = kNone;
        n.Wsm = parent.Wsm;
        if (n.Id == kBr)
            SetLastText(std::u16string(1, kLineSeparator));
    }

    void ParseTag() {
        EatSpace();
        if (HasPrefix('!')) {
            ParseExclamationTag();
            const TWhiteSpace w = m_nodes.back().Wsm;
            if (w != kWsPre && w != kWsPreWrap)
                EatSpace();
            return;
        }
        if (HasPrefix('/')) {
            if (m_nodes.back().Id == kStyle && StyleBeyondModel(TextOf(m_nodes.back())))
                m_exact = false;
            ParseCloseTag();
            return;
        }
        int p = Last();
        while (p && m_nodes[static_cast<size_t>(p)].Tag == 0)
            p = m_nodes[static_cast<size_t>(p)].Parent;
        NewNode(p);
        ParseWord(m_word);
        {
            TNode &n = m_nodes.back();
            LowerInPlace(m_word);
            const auto &elements = Elements();
            if (const auto it = elements.find(m_word); it != elements.end()) {
                n.Id = it->second.Id;
                n.Display = it->second.Display;
                n.Tag = it->second.Tag;
            } else {
                n.Id = kUnknown;
                n.Tag = InternTag(m_word);
            }
        }
        m_linkHref.clear();
        m_linkType.clear();
        m_qtRichText = false;
        // Attributes take effect as they are read: what they change is the same as when they are
        // applied after the node has its place.
        if (m_pos < m_len && IsSpace(m_txt[m_pos]))
            ParseAttributes();
        if (!m_linkHref.empty() && m_linkType == u"text/css")
            CheckLinkedSheet(m_linkHref);
        ResolveParent();
        ResolveNode();
        TNode &n = m_nodes.back();
        if (n.Id == kPre)
            n.Wsm = kWsPre;
        else if (n.Id == kBr)
            n.Wsm = kWsPreWrap;
        else if (n.Id == kNobr)
            n.Wsm = kWsNoWrap;

        bool closed = false;
        while (m_pos < m_len && m_txt[m_pos] != '>') {
            if (m_txt[m_pos] == '/')
                closed = true;
            ++m_pos;
        }
        ++m_pos;
        const TNode &node = m_nodes.back();
        if ((node.Wsm == kWsPre || node.Wsm == kWsPreWrap || node.Wsm == kWsPreLine) && node.IsBlock())
            if (m_pos + 1 < m_len && m_txt[m_pos] == '\n')
                ++m_pos;
        if (node.MayNotHaveChildren() || closed) {
            NewNode(node.Parent);
            ResolveNode();
        }
    }

    void ParseCloseTag() {
        ++m_pos;
        ParseWord(m_word);
        LowerInPlace(m_word);
        size_t b = 0, e = m_word.size();
        while (b < e && IsSpace(m_word[b]))
            ++b;
        while (e > b && IsSpace(m_word[e - 1]))
            --e;
        const std::u16string_view name = std::u16string_view(m_word).substr(b, e - b);
        int tag = 0;
        if (!name.empty()) {
            const auto &elements = Elements();
            if (const auto it = elements.find(name); it != elements.end())
                tag = it->second.Tag;
            else if (const auto known = m_tags.find(std::u16string(name)); known != m_tags.end())
                tag = known->second;
            else
                tag = -1; // no element of that name is open
        }
        while (m_pos < m_len)
            if (m_txt[m_pos++] == '>')
                break;

        int p = Last();
        if (p > 0 && m_nodes[static_cast<size_t>(p - 1)].Tag == tag &&
            m_nodes[static_cast<size_t>(p - 1)].MayNotHaveChildren())
            --p;
        while (p && m_nodes[static_cast<size_t>(p)].Tag != tag)
            p = m_nodes[static_cast<size_t>(p)].Parent;
        // A closing tag without an open element is ignored.
        if (!p)
            return;
        const TNode &open = m_nodes[static_cast<size_t>(p)];
        if ((open.Wsm == kWsPre || open.Wsm == kWsPreWrap || open.Wsm == kWsPreLine) && open.IsBlock()) {
            TNode &last = m_nodes.back();
            if (last.TextEnd > last.TextBegin && m_arena[last.TextEnd - 1] == '\n') {
                --last.TextEnd;
                m_arena.resize(last.TextEnd);
            }
        }
        NewNode(open.Parent);
        ResolveNode();
    }

    void ParseExclamationTag() {
        ++m_pos;
        if (HasPrefix('-') && HasPrefix('-', 1)) {
            m_pos += 2;
            const size_t end = m_txt.find(u"-->", m_pos);
            m_pos = end == std::u16string::npos ? m_len : end + 3;
        } else {
            while (m_pos < m_len)
                if (m_txt[m_pos++] == '>')
                    break;
        }
    }

    // After '&': the entity's characters, or "&" (the position back behind the '&') when it is none.
    std::u16string ParseEntity() {
        const size_t recover = m_pos;
        size_t length = 0;
        bool error = false;
        while (m_pos < m_len) {
            const char16_t c = m_txt[m_pos++];
            if (IsSpace(c) || m_pos - recover > 9) {
                error = true;
                break;
            }
            if (c == ';')
                break;
            ++length;
        }
        std::u16string out;
        if (!error && length && ResolveEntity(std::u16string_view(m_txt).substr(recover, length), out))
            return out;
        m_pos = recover;
        return u"&";
    }

    // One word, possibly quoted, appended to `word` after clearing it.
    void ParseWord(std::u16string &word) {
        word.clear();
        if (HasPrefix('"')) {
            ++m_pos;
            while (m_pos < m_len) {
                const char16_t c = m_txt[m_pos++];
                if (c == '"')
                    break;
                if (c == '&')
                    word += ParseEntity();
                else
                    word += c;
            }
        } else if (HasPrefix('\'')) {
            ++m_pos;
            while (m_pos < m_len) {
                const char16_t c = m_txt[m_pos++];
                if (c == '\'' && m_txt[m_pos - 2] != '\\')
                    break;
                word += c;
            }
        } else {
            while (m_pos < m_len) {
                const char16_t c = m_txt[m_pos++];
                if (c == '>' || (c == '/' && HasPrefix('>')) || c == '<' || c == '=' || IsSpace(c)) {
                    --m_pos;
                    break;
                }
                if (c == '&')
                    word += ParseEntity();
                else
                    word += c;
            }
        }
    }

    void ParseAttributes() {
        while (m_pos < m_len) {
            EatSpace();
            if (HasPrefix('>') || HasPrefix('/'))
                break;
            ParseWord(m_key);
            LowerInPlace(m_key);
            if (m_key.empty())
                break;
            m_value = u"1";
            EatSpace();
            if (HasPrefix('=')) {
                ++m_pos;
                EatSpace();
                ParseWord(m_value);
            }
            if (m_value.empty())
                continue;
            Attribute(m_key, m_value);
        }
    }

    int InternTag(const std::u16string &name) {
        const auto it = m_tags.find(name);
        if (it != m_tags.end())
            return it->second;
        const int tag = 1000 + static_cast<int>(m_tags.size());
        m_tags.emplace(name, tag);
        return tag;
    }

    static void LowerInPlace(std::u16string &s) {
        for (auto &c : s)
            c = Lower(c);
    }

    // Gives the new (last) node its parent; a cell without a row, or a row without a table, gets
    // them inserted before it.
    void ResolveParent() {
        int p = m_nodes.back().Parent;
        const auto at = [this](int i) -> TNode & { return m_nodes[static_cast<size_t>(i)]; };

        if (m_nodes.back().Id == kTd) {
            int n = p;
            while (n && at(n).Id != kTr)
                n = at(n).Parent;
            if (!n) {
                m_nodes.insert(m_nodes.end() - 1, TNode{});
                m_nodes.insert(m_nodes.end() - 1, TNode{});
                const int count = static_cast<int>(m_nodes.size());
                TNode &table = at(count - 3);
                table.Parent = p;
                table.Id = kTable;
                table.Tag = TagOf(u"table");
                table.FirstChild = table.LastChild = count - 2;
                TNode &row = at(count - 2);
                row.Parent = count - 3;
                row.Id = kTr;
                row.Tag = TagOf(u"tr");
                p = count - 2;
            }
        }
        if (m_nodes.back().Id == kTr) {
            int n = p;
            while (n && at(n).Id != kTable)
                n = at(n).Parent;
            if (!n) {
                m_nodes.insert(m_nodes.end() - 1, TNode{});
                const int count = static_cast<int>(m_nodes.size());
                TNode &table = at(count - 2);
                table.Parent = p;
                table.Id = kTable;
                table.Tag = TagOf(u"table");
                p = count - 2;
            }
        }
        TNode &node = m_nodes.back();
        // A paragraph closes the inline elements of an enclosing paragraph.
        if (node.Id == kP) {
            while (p && !at(p).IsBlock())
                p = at(p).Parent;
            if (!p || at(p).Id != kP)
                p = node.Parent;
        }
        if (node.Id == at(p).Id && node.NotSelfNesting())
            p = at(p).Parent;
        while ((p && !node.AllowedIn(at(p).Id)) || at(p).MayNotHaveChildren())
            p = at(p).Parent;
        node.Parent = p;
        TNode &parent = at(p);
        if (parent.LastChild < 0)
            parent.FirstChild = Last();
        else
            at(parent.LastChild).NextSibling = Last();
        parent.LastChild = Last();
    }

    void Attribute(const std::u16string &key, const std::u16string &value) {
        TNode &node = m_nodes.back();
        switch (node.Id) {
        case kImg:
            // A picture's title is the node's text, which no block shows.
            if (key == u"title")
                SetLastText(value);
            break;
        case kTd:
        case kTh:
            if (key == u"rowspan") {
                if (const auto v = ParseInt(value))
                    node.RowSpan = std::max(1, *v);
            } else if (key == u"colspan") {
                if (const auto v = ParseInt(value))
                    node.ColSpan = std::clamp(*v, 1, 20480);
            }
            break;
        case kMeta:
            if (key == u"name" && value == u"qrichtext")
                m_qtRichText = true;
            if (key == u"content" && value == u"1" && m_qtRichText)
                m_exact = false;
            break;
        case kLink:
            if (key == u"href")
                m_linkHref = value;
            else if (key == u"type")
                m_linkType = value;
            break;
        default:
            break;
        }
        if (key == u"style" && StyleBeyondModel(value))
            m_exact = false;
    }

    void CheckLinkedSheet(const std::u16string &href) {
        if (!m_sheets) {
            m_exact = false;
            return;
        }
        std::string name;
        for (const char16_t c : href) {
            const auto b = UnicodeToCp1251(c);
            name += b ? static_cast<char>(*b) : '?';
        }
        const std::optional<std::string> css = m_sheets(name);
        if (!css)
            return; // the viewer finds no sheet either
        bool ok = true;
        const std::u16string text = Decode(*css, ok);
        if (StyleBeyondModel(text))
            m_exact = false;
    }

    std::u16string m_txt;
    size_t m_len = 0;
    size_t m_pos = 0;
    std::vector<TNode> m_nodes;
    std::u16string m_arena;
    const TStyleSheetReader &m_sheets;
    bool m_exact = true;
    // Buffers of the tag being read.
    std::u16string m_word, m_key, m_value, m_linkHref, m_linkType;
    bool m_qtRichText = false;
    std::unordered_map<std::u16string, int> m_tags; // names of unknown elements
};

// The document the importer builds, reduced to what holds text: containers (the root frame and
// each table cell) hold blocks and tables in order.
class TImporter {
public:
    TImporter(const std::vector<TNode> &nodes, const std::u16string &arena) : m_nodes(nodes), m_arena(arena) {
        m_containers.emplace_back();
        m_containers[0].Items.push_back({false, NewBlock()});
    }

    void Import() {
        m_hasBlock = true;
        m_forceBlockMerging = false;
        m_compress = kRemove;
        m_blockTagClosed = false;
        for (m_idx = 0; m_idx < static_cast<int>(m_nodes.size()); ++m_idx) {
            const TNode &node = Node(m_idx);
            m_wsm = node.Wsm;
            if (m_idx > 0 && node.Parent != m_idx - 1) {
                m_blockTagClosed = CloseTag();
                if (m_blockTagClosed && !node.IsBlock() && node.Id != kUnknown)
                    m_hasBlock = false;
            }
            if (node.Display == kNone) {
                if (node.Id == kTitle)
                    m_title = Text(node);
                continue;
            }
            if (!ProcessSpecialNode(node))
                continue;
            if (m_blockTagClosed && !m_hasBlock && !node.IsBlock() && !Text(node).empty() && !OnlyWhitespace(node) &&
                node.Display == kInline) {
                AppendBlock();
                m_hasBlock = true;
            }
            if (node.IsBlock())
                ProcessBlockNode(node);
            if (AppendNodeText(node))
                m_hasBlock = false;
        }
    }

    // Every block in document order, each followed by one separator (a block, cell or frame
    // boundary), as the document counts its positions.
    std::u16string Flatten() const {
        std::u16string out;
        size_t size = 0;
        for (const auto &b : m_blocks)
            size += b.size() + 1;
        out.reserve(size);
        FlattenContainer(0, out);
        return out;
    }

    const std::u16string &Title() const { return m_title; }

private:
    struct TItem {
        bool IsTable;
        int Index;
    };
    struct TContainer {
        std::vector<TItem> Items;
    };
    struct TCell {
        int Row, Col, RowSpan, ColSpan, Container;
    };
    struct TTable {
        int Rows = 0, Cols = 0;
        std::vector<int> Grid; // cell index of every grid position
        std::vector<TCell> Cells;
        std::vector<bool> Merged; // cells taken into another by a span
    };
    // A table being read: its grid (none when it has no rows or columns) and the cell iterator.
    struct TTableState {
        int Table = -1;
        int Row = 0, Col = 0;
        int CurrentRow = 0;
    };
    // A position: a block of a container and an offset in its text.
    struct TCursor {
        int Container = 0;
        size_t Item = 0;
        size_t Offset = 0;
    };

    const TNode &Node(int i) const { return m_nodes[static_cast<size_t>(i)]; }
    std::u16string_view Text(const TNode &n) const {
        return std::u16string_view(m_arena).substr(n.TextBegin, n.TextEnd - n.TextBegin);
    }
    bool OnlyWhitespace(const TNode &n) const {
        for (const char16_t c : Text(n))
            if (!IsSpace(c) || c == kLineSeparator)
                return false;
        return true;
    }
    int Depth(int i) const {
        int depth = 0;
        while (i) {
            i = Node(i).Parent;
            ++depth;
        }
        return depth;
    }

    int NewBlock() {
        m_blocks.emplace_back();
        return static_cast<int>(m_blocks.size()) - 1;
    }
    std::u16string &CursorBlock() {
        const TItem &item = m_containers[static_cast<size_t>(m_cursor.Container)].Items[m_cursor.Item];
        return m_blocks[static_cast<size_t>(item.Index)];
    }
    // Splits the cursor's block at the cursor; the cursor goes to the start of the second part.
    void InsertBlock() {
        const int block = NewBlock();
        std::u16string &old = CursorBlock();
        m_blocks[static_cast<size_t>(block)] = old.substr(m_cursor.Offset);
        old.resize(m_cursor.Offset);
        auto &items = m_containers[static_cast<size_t>(m_cursor.Container)].Items;
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(m_cursor.Item) + 1, TItem{false, block});
        ++m_cursor.Item;
        m_cursor.Offset = 0;
        m_moved = true;
    }
    void InsertChar(char16_t c) {
        CursorBlock().insert(m_cursor.Offset, 1, c);
        ++m_cursor.Offset;
        m_moved = true;
    }
    void AppendBlock() {
        InsertBlock();
        if (m_wsm != kWsPre && m_wsm != kWsPreWrap)
            m_compress = kRemove;
    }
    // Text at the cursor; CR, LF, CR LF, U+2029 and the frame marks begin a new block.
    void InsertText(std::u16string_view text) {
        const auto &classes = CharClasses();
        size_t i = 0;
        while (i < text.size()) {
            size_t end = i;
            while (end < text.size() && !(classes[text[end]] & kBreakClass))
                ++end;
            if (end > i) {
                CursorBlock().insert(m_cursor.Offset, text.substr(i, end - i));
                m_cursor.Offset += end - i;
                m_moved = true;
            }
            if (end == text.size())
                break;
            i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
            InsertBlock();
        }
    }
    bool CursorAtStart() { return m_cursor.Container == 0 && m_cursor.Item == 0 && m_cursor.Offset == 0; }
    char16_t CharBeforeCursor() {
        return m_cursor.Offset == 0 ? kParagraphSeparator : CursorBlock()[m_cursor.Offset - 1];
    }
    void CursorToEndOf(int container) {
        m_cursor.Container = container;
        m_cursor.Item = m_containers[static_cast<size_t>(container)].Items.size() - 1;
        m_cursor.Offset = CursorBlock().size();
    }

    // The cell at a grid position, or -1 outside the grid.
    static int CellAt(const TTable &t, int row, int col) {
        if (row < 0 || col < 0 || row >= t.Rows || col >= t.Cols)
            return -1;
        return t.Grid[static_cast<size_t>(row) * static_cast<size_t>(t.Cols) + static_cast<size_t>(col)];
    }
    bool AtEnd(const TTableState &s) const {
        return s.Table < 0 || s.Row >= m_tables[static_cast<size_t>(s.Table)].Rows;
    }
    void Advance(TTableState &s) const {
        if (AtEnd(s))
            return;
        const TTable &t = m_tables[static_cast<size_t>(s.Table)];
        do {
            const int cell = CellAt(t, s.Row, s.Col);
            if (cell < 0)
                break;
            s.Col += t.Cells[static_cast<size_t>(cell)].ColSpan;
            if (s.Col >= t.Cols) {
                s.Col = 0;
                ++s.Row;
            }
        } while (s.Row < t.Rows && t.Cells[static_cast<size_t>(CellAt(t, s.Row, s.Col))].Row != s.Row);
    }
    int CurrentCellContainer(const TTableState &s) const {
        const TTable &t = m_tables[static_cast<size_t>(s.Table)];
        return t.Cells[static_cast<size_t>(CellAt(t, s.Row, s.Col))].Container;
    }

    static void MergeCells(TTable &t, int row, int col, int numRows, int numCols) {
        const int cell = CellAt(t, row, col);
        if (cell < 0)
            return;
        TCell &c = t.Cells[static_cast<size_t>(cell)];
        if (row != c.Row || col != c.Col)
            return;
        numRows = std::min(numRows, t.Rows - c.Row);
        numCols = std::min(numCols, t.Cols - c.Col);
        if (numRows < c.RowSpan || numCols < c.ColSpan)
            return;
        // No cell may span across the edge of the merged area.
        for (int r = row; r < row + numRows; ++r) {
            if (CellAt(t, r, col) == CellAt(t, r, col - 1))
                return;
            if (CellAt(t, r, col + numCols) == CellAt(t, r, col + numCols - 1))
                return;
        }
        for (int k = col; k < col + numCols; ++k) {
            if (CellAt(t, row, k) == CellAt(t, row - 1, k))
                return;
            if (CellAt(t, row + numRows, k) == CellAt(t, row + numRows - 1, k))
                return;
        }
        for (int r = row; r < row + numRows; ++r)
            for (int k = col; k < col + numCols; ++k) {
                int &slot = t.Grid[static_cast<size_t>(r) * static_cast<size_t>(t.Cols) + static_cast<size_t>(k)];
                if (slot != cell)
                    t.Merged[static_cast<size_t>(slot)] = true;
                slot = cell;
            }
        c.RowSpan = numRows;
        c.ColSpan = numCols;
    }

    void ScanTable(const TNode &tableNode) {
        struct TSpan {
            int Row, Col, RowSpan, ColSpan;
        };
        std::vector<int> rows;
        for (int child = tableNode.FirstChild; child >= 0; child = Node(child).NextSibling) {
            const TNode &c = Node(child);
            if (c.Id == kTr) {
                rows.push_back(child);
            } else if (c.Id == kThead || c.Id == kTbody || c.Id == kTfoot) {
                for (int row = c.FirstChild; row >= 0; row = Node(row).NextSibling)
                    if (Node(row).Id == kTr)
                        rows.push_back(row);
            }
        }
        std::vector<TSpan> spans;
        std::vector<TSpan> spanForColumn;
        int columns = 0;
        int effectiveRow = 0;
        for (const int row : rows) {
            int colsInRow = 0;
            for (int cellNode = Node(row).FirstChild; cellNode >= 0; cellNode = Node(cellNode).NextSibling) {
                const TNode &cell = Node(cellNode);
                if (!cell.IsTableCell())
                    continue;
                while (colsInRow < static_cast<int>(spanForColumn.size())) {
                    const TSpan &s = spanForColumn[static_cast<size_t>(colsInRow)];
                    if (s.Row + s.RowSpan > effectiveRow)
                        colsInRow += s.ColSpan;
                    else
                        break;
                }
                const int column = colsInRow;
                colsInRow += cell.ColSpan;
                const TSpan s{effectiveRow, column, cell.RowSpan, cell.ColSpan};
                if (s.ColSpan > 1 || s.RowSpan > 1)
                    spans.push_back(s);
                if (static_cast<int>(spanForColumn.size()) < colsInRow)
                    spanForColumn.resize(static_cast<size_t>(colsInRow), TSpan{0, 0, 0, 0});
                for (int i = column; i < column + cell.ColSpan; ++i)
                    spanForColumn[static_cast<size_t>(i)] = s;
            }
            columns = std::max(columns, colsInRow);
            ++effectiveRow;
        }

        TTableState state;
        if (effectiveRow > 0 && columns > 0) {
            TTable t;
            t.Rows = effectiveRow;
            t.Cols = columns;
            const size_t count = static_cast<size_t>(t.Rows) * static_cast<size_t>(t.Cols);
            t.Grid.resize(count);
            t.Cells.reserve(count);
            t.Merged.assign(count, false);
            for (int r = 0; r < t.Rows; ++r)
                for (int c = 0; c < t.Cols; ++c) {
                    const auto container = static_cast<int>(m_containers.size());
                    m_containers.emplace_back();
                    m_containers.back().Items.push_back({false, NewBlock()});
                    t.Grid[t.Cells.size()] = static_cast<int>(t.Cells.size());
                    t.Cells.push_back({r, c, 1, 1, container});
                }
            for (const TSpan &s : spans)
                MergeCells(t, s.Row, s.Col, s.RowSpan, s.ColSpan);
            state.Table = static_cast<int>(m_tables.size());
            m_tables.push_back(std::move(t));
            // The table splits the cursor's block; the cursor stays before the table, where a caption
            // goes.
            const int after = NewBlock();
            std::u16string &old = CursorBlock();
            m_blocks[static_cast<size_t>(after)] = old.substr(m_cursor.Offset);
            old.resize(m_cursor.Offset);
            auto &items = m_containers[static_cast<size_t>(m_cursor.Container)].Items;
            const auto at = items.begin() + static_cast<std::ptrdiff_t>(m_cursor.Item) + 1;
            items.insert(at, {TItem{true, state.Table}, TItem{false, after}});
        }
        m_tableStack.push_back(state);
    }

    // False: go on with the next node.
    bool ProcessSpecialNode(const TNode &node) {
        switch (node.Id) {
        case kBody:
            m_compress = kRemove;
            break;
        case kOl:
        case kUl: {
            ++m_lists;
            m_compress = kRemove;
            bool blank = true;
            for (const char16_t c : Text(node))
                blank = blank && IsSpace(c);
            if (blank)
                return false;
            break;
        }
        case kTable:
            ScanTable(node);
            m_hasBlock = false;
            m_compress = kRemove;
            return false;
        case kTr:
            return false;
        case kImg:
            InsertChar(kObject);
            m_compress = kCollapse;
            m_hasBlock = false;
            return false;
        case kHr:
            if (!m_hasBlock)
                AppendBlock();
            m_hasBlock = false;
            m_compress = kRemove;
            return false;
        default:
            break;
        }
        return true;
    }

    void ProcessBlockNode(const TNode &node) {
        if (node.IsTableCell() && !m_tableStack.empty()) {
            const TTableState &t = m_tableStack.back();
            if (!AtEnd(t)) {
                const int container = CurrentCellContainer(t);
                m_cursor = {container, 0, 0};
            }
            m_hasBlock = true;
            m_compress = kRemove;
        }
        if (!m_hasBlock)
            AppendBlock();
        m_forceBlockMerging = node.Id == kBody || node.Id == kHtml;
        m_hasBlock = true;
        m_blockTagClosed = false;
    }

    // True when the cursor moved (text or blocks were added).
    bool AppendNodeText(const TNode &node) {
        m_moved = false;
        if (m_wsm == kWsPre || m_wsm == kWsPreWrap)
            m_compress = kPreserve;
        std::u16string &pending = m_pending;
        pending.clear();
        const std::u16string_view text = Text(node);
        const size_t size = text.size();
        size_t i = 0;
        while (i < size) {
            // A run without white space or breaks goes in one piece.
            size_t end = i;
            const auto &classes = CharClasses();
            bool blankLast = false;
            if (text[i] != ' ' && (m_wsm == kWsNormal || m_wsm == kWsUndefined)) {
                // In normal white space a single blank after a plain character stays as it is: the
                // run goes on up to other white space or a second blank.
                bool blank = false;
                while (end < size) {
                    const char16_t c = text[end];
                    if (classes[c] & (kNonBlankCollapsibleClass | kStopClass))
                        break;
                    const bool isBlank = c == ' ';
                    if (isBlank & blank)
                        break;
                    blank = isBlank;
                    ++end;
                }
                blankLast = blank;
            } else {
                while (end < size && !(classes[text[end]] & (kCollapsibleClass | kStopClass)))
                    ++end;
            }
            if (end > i) {
                pending.append(text.substr(i, end - i));
                // A blank at the end of the run removes the white space that follows.
                m_compress = blankLast ? kRemove : kPreserve;
                i = end;
                continue;
            }
            char16_t ch = text[i++];
            if (Collapsible(ch)) {
                if (m_wsm == kWsPreLine && (ch == '\n' || ch == '\r'))
                    m_compress = kPreserve;
                if (m_compress == kCollapse)
                    m_compress = kRemove;
                else if (m_compress == kRemove)
                    continue;
                if (m_wsm == kWsPre) {
                    if (ch == '\r')
                        continue;
                } else if (m_wsm != kWsPreWrap) {
                    m_compress = kRemove;
                    if (m_wsm == kWsPreLine && (ch == '\n' || ch == '\r')) {
                    } else if (m_wsm == kWsNoWrap) {
                        ch = kNbsp;
                    } else {
                        ch = ' ';
                    }
                }
            } else {
                m_compress = kPreserve;
            }
            if (ch == '\n' || ch == kParagraphSeparator) {
                if (!pending.empty()) {
                    if (m_wsm == kWsPreLine && pending.back() == ' ')
                        pending.pop_back();
                    InsertText(pending);
                    pending.clear();
                }
                AppendBlock();
            } else {
                pending += ch;
            }
        }
        if (!pending.empty())
            InsertText(pending);
        return m_moved;
    }

    // White space that the text's white-space mode may collapse: all but the no-break space and
    // the paragraph separator.
    static bool Collapsible(char16_t c) { return CharClasses()[c] & kCollapsibleClass; }

    bool CloseTag() {
        int closed = m_idx - 1;
        const int endDepth = Depth(m_idx) - 1;
        int depth = Depth(closed);
        bool blockTagClosed = false;
        while (depth > endDepth) {
            TTableState *t = m_tableStack.empty() ? nullptr : &m_tableStack.back();
            const TNode &node = Node(closed);
            switch (node.Id) {
            case kTr:
                if (t) {
                    ++t->CurrentRow;
                    while (!AtEnd(*t) && t->Row < t->CurrentRow)
                        Advance(*t);
                }
                blockTagClosed = true;
                break;
            case kTable:
                if (!t)
                    break;
                m_tableStack.pop_back();
                if (m_tableStack.empty()) {
                    CursorToEndOf(0);
                } else if (!AtEnd(m_tableStack.back())) {
                    CursorToEndOf(CurrentCellContainer(m_tableStack.back()));
                }
                // No block is owed after a table.
                blockTagClosed = false;
                m_compress = kRemove;
                break;
            case kTh:
            case kTd:
                if (t)
                    Advance(*t);
                blockTagClosed = true;
                m_compress = kRemove;
                break;
            case kOl:
            case kUl:
                if (m_lists == 0)
                    break;
                --m_lists;
                blockTagClosed = true;
                break;
            case kBr:
                m_compress = kRemove;
                break;
            case kDiv:
                if (!CursorAtStart() && node.FirstChild >= 0 && CharBeforeCursor() != kLineSeparator)
                    blockTagClosed = true;
                break;
            case kH1:
            case kH2:
            case kH3:
            case kH4:
            case kH5:
            case kH6:
                blockTagClosed = true;
                break;
            default:
                if (node.IsBlock())
                    blockTagClosed = true;
                break;
            }
            closed = node.Parent;
            --depth;
        }
        return blockTagClosed;
    }

    void FlattenContainer(int container, std::u16string &out) const {
        for (const TItem &item : m_containers[static_cast<size_t>(container)].Items) {
            if (!item.IsTable) {
                out += m_blocks[static_cast<size_t>(item.Index)];
                out += kParagraphSeparator;
                continue;
            }
            const TTable &t = m_tables[static_cast<size_t>(item.Index)];
            for (size_t c = 0; c < t.Cells.size(); ++c)
                if (!t.Merged[c])
                    FlattenContainer(t.Cells[c].Container, out);
        }
    }

    const std::vector<TNode> &m_nodes;
    const std::u16string &m_arena;
    std::vector<std::u16string> m_blocks;
    std::vector<TContainer> m_containers;
    std::vector<TTable> m_tables;
    std::vector<TTableState> m_tableStack;
    TCursor m_cursor;
    std::u16string m_title;
    int m_idx = 0;
    int m_lists = 0;
    TWhiteSpace m_wsm = kWsNormal;
    TCompress m_compress = kPreserve;
    bool m_hasBlock = true;
    bool m_forceBlockMerging = false;
    bool m_blockTagClosed = false;
    bool m_moved = false;
    std::u16string m_pending;
};

// Characters a query can hold: the Windows-1251 characters but NUL.
const std::array<bool, 65536> &Findable() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<bool, 65536>>();
        t->fill(false);
        for (int b = 1; b < 256; ++b) {
            const char32_t c = Cp1251ToUnicode(static_cast<unsigned char>(b));
            if (c < 0x10000)
                (*t)[c] = true;
        }
        return t;
    }();
    return *table;
}

} // namespace

TDisplayedPage DisplayedPage(std::string_view html, const TStyleSheetReader &styleSheet) {
    TDisplayedPage page;
    std::u16string text = Decode(ViewerHtml(html), page.Exact);
    // The reader keeps only what lies between the fragment marks of a clipboard page.
    if (const size_t start = text.find(u"<!--StartFragment-->"); start != std::u16string::npos) {
        const size_t end = text.find(u"<!--EndFragment-->");
        text = end != std::u16string::npos && start < end ? text.substr(start, end - start) : text.substr(start);
        if (ContainsNoCase(text, u"qrichtext"))
            page.Exact = false;
    }
    TTreeReader reader(std::move(text), styleSheet);
    reader.Parse();
    page.Exact = page.Exact && reader.Exact();
    TImporter importer(reader.Nodes(), reader.Arena());
    importer.Import();
    page.Text = importer.Flatten();
    page.Title.reserve(importer.Title().size());
    for (const char16_t c : importer.Title()) {
        const auto b = UnicodeToCp1251(c);
        page.Title += b ? static_cast<char>(*b) : '?';
    }
    return page;
}

std::u16string FindEquivalentText(std::u16string_view text) {
    const auto &findable = Findable();
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (findable[c])
            out += c;
        else if (out.empty() || out.back() != u'\uFFFF')
            out += u'\uFFFF';
    }
    return out;
}

} // namespace core
