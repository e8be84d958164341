/*
 * Builds the page's element tree from decoded page text the way the viewer's HTML reader does, and
 * notes whether the page uses styling beyond the model. TTreeReader drives a tokenizer over its
 * own copy of the text. Start tags open an element whose parent ResolveParent repairs, and end
 * tags search up the Parent chain for a matching Tag. Text, entities and br text land in the last
 * node, whose range is kept at the tail of one shared arena. Table names get Tag numbers from 1,
 * unknown names numbers from 1000, and nodes with Tag 0 are treated as text nodes. ReadPageTree
 * runs one reader and moves out its nodes, arena and exactness flag.
 */
#include "core/viewer/tree_reader.h"

#include "core/html/entities.h"
#include "core/html/tokenizer.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>

namespace core::displayed {
namespace {

// One table entry: the element kind and display mode a start tag gives its node; Tag is filled in
// after the table is built.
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
        // Each name gets a distinct number from 1 up in the map's iteration order; "qt" shares
        // kBody's Id with "body" but not its Tag, so a closing body tag does not close a qt
        // element.
        int tag = 0;
        for (auto &[name, info] : t)
            info.Tag = ++tag;
        return t;
    }();
    return table;
}

// at() throws std::out_of_range for a name not in the table; it is called here only with "table"
// and "tr".
int TagOf(std::u16string_view name) {
    return Elements().at(name).Tag;
}

// Style text the model does not follow.
bool StyleBeyondModel(std::u16string_view css) {
    return ContainsNoCase(css, u"white-space") || ContainsNoCase(css, u"-qt-") || ContainsNoCase(css, u"@import");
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
    // A lone sign or a blank value gives nullopt, which leaves the span unchanged.
    if (s.empty())
        return std::nullopt;
    int64_t value = 0;
    for (const char16_t c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The value is accumulated in 64 bits and allowed up to INT_MAX + 1, so "-2147483648"
        // still parses, while "2147483648" passes the loop but fails the range check after the
        // sign. Any non-digit, inner spaces included, gives nullopt.
        if (value > int64_t(INT_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

// The element tree as the viewer's HTML reader builds it. Text goes to the last node; every node's
// text is a range of one arena, the last node's at its end.
class TTreeReader {
public:
    TTreeReader(std::u16string text, const TStyleSheetReader &sheets)
        : m_txt(std::move(text)), m_tokens(m_txt, kViewerReading), m_sheets(sheets) {
        // The reservations are only estimates. Node 0 is the root: every Parent chain ends there,
        // and loops written as "while (p && ...)" stop on it.
        m_nodes.reserve(m_txt.size() / 24 + 8);
        m_arena.reserve(m_txt.size());
        m_nodes.emplace_back();
    }

    void Parse() {
        // Each token only changes the last node or adds nodes at the end, so the tree is built in
        // one forward pass.
        while (m_tokens.Next()) {
            switch (m_tokens.Kind()) {
            case THtmlToken::Text:
            case THtmlToken::RawText:
                // Both text kinds are copied from the source as they stand; entities arrive as
                // separate tokens.
                AppendText(std::u16string_view(m_txt).substr(m_tokens.Begin(), m_tokens.End() - m_tokens.Begin()));
                break;
            case THtmlToken::Entity:
                m_entity.clear();
                // The entity's code point is written as UTF-16, one or two units, into a reused
                // buffer.
                AppendUtf16(m_tokens.EntityValue(), m_entity);
                AppendText(m_entity);
                break;
            case THtmlToken::Comment: {
                // Inside pre and pre-wrap the white space after a comment is kept; elsewhere
                // SkipSpace is called.
                const TWhiteSpace w = m_nodes.back().Wsm;
                if (w != kWsPre && w != kWsPreWrap)
                    m_tokens.SkipSpace();
                break;
            }
            case THtmlToken::EndTag:
                // The style element's text is still the last node's here, because only the close
                // below starts a new node, so its content is checked before closing.
                if (m_nodes.back().Id == kStyle && StyleBeyondModel(TextOf(m_nodes.back())))
                    m_exact = false;
                CloseElement();
                break;
            case THtmlToken::StartTag:
                OpenElement();
                break;
            case THtmlToken::End:
                break;
            }
        }
    }

    std::vector<TNode> &Nodes() { return m_nodes; }
    std::u16string &Arena() { return m_arena; }
    bool Exact() const { return m_exact; }

private:
    // The viewer's reader takes the page that ViewerHtml prepared: every '<' opens markup, and
    // style and title are read as markup too.
    static constexpr THtmlReadOptions kViewerReading = {
        .RawTextElements = false, .EveryLessThanOpensMarkup = true, .Words = true};

    std::u16string_view TextOf(const TNode &n) const {
        return std::u16string_view(m_arena).substr(n.TextBegin, n.TextEnd - n.TextBegin);
    }
    // Only the last node grows, which keeps its range at the arena's end.
    void AppendText(std::u16string_view s) {
        m_arena.append(s);
        m_nodes.back().TextEnd = static_cast<uint32_t>(m_arena.size());
    }
    // Replaces the last node's text by cutting the arena back to that node's start; this works
    // only because the last node's range is the arena's tail.
    void SetLastText(std::u16string_view s) {
        TNode &n = m_nodes.back();
        m_arena.resize(n.TextBegin);
        m_arena.append(s);
        n.TextEnd = static_cast<uint32_t>(m_arena.size());
    }
    int Last() const { return static_cast<int>(m_nodes.size()) - 1; }

    // Makes the node that text goes into next, or reuses the current last node, then sets its
    // parent; the returned index is Last().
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
            // Cutting the arena back is right only because the last node's text is its tail.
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

    // This runs once the node has its final parent. A node under a hidden (kNone) parent is hidden
    // too, and it inherits the parent's white-space mode before OpenElement may override it. A
    // br's text becomes one line separator.
    void ResolveNode() {
        TNode &n = m_nodes.back();
        const TNode &parent = m_nodes[static_cast<size_t>(n.Parent)];
        if (parent.Display == kNone)
            n.Display = kNone;
        n.Wsm = parent.Wsm;
        if (n.Id == kBr)
            SetLastText(std::u16string(1, kLineSeparator));
    }

    void OpenElement() {
        // The parent is the nearest element at or above the last node: text nodes (Tag 0) are
        // stepped over, and the root stops the walk.
        int p = Last();
        while (p && m_nodes[static_cast<size_t>(p)].Tag == 0)
            p = m_nodes[static_cast<size_t>(p)].Parent;
        NewNode(p);
        {
            TNode &n = m_nodes.back();
            m_word = m_tokens.Name();
            LowerInPlace(m_word);
            const auto &elements = Elements();
            if (const auto it = elements.find(m_word); it != elements.end()) {
                n.Id = it->second.Id;
                n.Display = it->second.Display;
                n.Tag = it->second.Tag;
            } else {
                n.Id = kUnknown;
                // Unknown names get a per-reader number, so their closing tags can still match.
                n.Tag = InternTag(m_word);
            }
        }
        // This state belongs to one element, so link and qrichtext attributes are matched only
        // within one tag.
        m_linkHref.clear();
        m_linkType.clear();
        m_qtRichText = false;
        // Attributes take effect in their order: what they change is the same as when they are
        // applied after the node has its place.
        const auto &attributes = m_tokens.Attributes();
        for (size_t i = 0; i < attributes.size(); ++i) {
            m_key = m_tokens.Key(i);
            LowerInPlace(m_key);
            if (attributes[i].HasValue)
                m_value = m_tokens.Value(i);
            else
                m_value.assign(1, u'1');
            if (!m_value.empty())
                Attribute(m_key, m_value);
        }
        // Only a link with an href and a type exactly "text/css", compared with its case as
        // written, is checked.
        if (!m_linkHref.empty() && m_linkType == u"text/css")
            CheckLinkedSheet(m_linkHref);
        // The parent is repaired first and inherited values are taken from it; only then do pre,
        // br and nobr set their own mode, since the reverse order would let ResolveNode overwrite
        // them.
        ResolveParent();
        ResolveNode();
        TNode &n = m_nodes.back();
        if (n.Id == kPre)
            n.Wsm = kWsPre;
        else if (n.Id == kBr)
            n.Wsm = kWsPreWrap;
        else if (n.Id == kNobr)
            n.Wsm = kWsNoWrap;

        const TNode &node = m_nodes.back();
        // A preformatted block drops the line feed right after its start tag, unless the text ends
        // there.
        if ((node.Wsm == kWsPre || node.Wsm == kWsPreWrap || node.Wsm == kWsPreLine) && node.IsBlock()) {
            const size_t pos = m_tokens.Pos();
            // The test pos + 1 < size keeps a line feed that is the text's last character.
            if (pos + 1 < m_txt.size() && m_txt[pos] == '\n')
                m_tokens.SetPos(pos + 1);
        }
        // An element that takes no children, or a self-closing tag, gets a fresh text node under
        // its parent at once, so the text that follows is not put into it.
        if (node.MayNotHaveChildren() || m_tokens.SelfClosing()) {
            NewNode(node.Parent);
            ResolveNode();
        }
    }

    void CloseElement() {
        m_word = m_tokens.Name();
        LowerInPlace(m_word);
        size_t b = 0, e = m_word.size();
        while (b < e && IsSpace(m_word[b]))
            ++b;
        while (e > b && IsSpace(m_word[e - 1]))
            --e;
        const std::u16string_view name = std::u16string_view(m_word).substr(b, e - b);
        int tag = 0;
        // An unknown name never seen in a start tag gets -1, which no node carries, so the walk
        // reaches the root and the tag is ignored.
        if (!name.empty()) {
            const auto &elements = Elements();
            if (const auto it = elements.find(name); it != elements.end())
                tag = it->second.Tag;
            else if (const auto known = m_tags.find(std::u16string(name)); known != m_tags.end())
                tag = known->second;
            else
                tag = -1; // no element of that name is open
        }

        int p = Last();
        // A childless element is not an ancestor of the text node made after it, so when the node
        // just before the last has the same tag and takes no children, the search starts from that
        // node.
        if (p > 0 && m_nodes[static_cast<size_t>(p - 1)].Tag == tag &&
            m_nodes[static_cast<size_t>(p - 1)].MayNotHaveChildren())
            --p;
        while (p && m_nodes[static_cast<size_t>(p)].Tag != tag)
            p = m_nodes[static_cast<size_t>(p)].Parent;
        // A closing tag without an open element is ignored.
        if (!p)
            return;
        const TNode &open = m_nodes[static_cast<size_t>(p)];
        // Closing a preformatted block drops one line feed that ends the last node's text, the
        // counterpart of the one dropped after the start tag.
        if ((open.Wsm == kWsPre || open.Wsm == kWsPreWrap || open.Wsm == kWsPreLine) && open.IsBlock()) {
            TNode &last = m_nodes.back();
            if (last.TextEnd > last.TextBegin && m_arena[last.TextEnd - 1] == '\n') {
                --last.TextEnd;
                m_arena.resize(last.TextEnd);
            }
        }
        // Text after the end tag goes into a new node under the closed element's parent, which
        // also closes every element between that element and the last node.
        NewNode(open.Parent);
        ResolveNode();
    }

    int InternTag(const std::u16string &name) {
        const auto it = m_tags.find(name);
        if (it != m_tags.end())
            return it->second;
        // Numbers start at 1000 so they stay clear of the table's numbers, which start at 1.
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
            // When neither a tr nor the root is found, a table and a row are inserted just before
            // the cell, at count - 3 and count - 2. The row is the table's only child, and the
            // cell goes under the row. Earlier nodes keep their indices, since the inserts are at
            // the end.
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
                // The same repair for a row: one table is inserted just before it and becomes its
                // parent.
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
            // For example, in "<p><b>x<p>" the walk passes the inline b and reaches the open p;
            // the check below then moves the new p to that p's parent, so the two paragraphs
            // become siblings. When the nearest block is not a p, the parent found before is kept.
            while (p && !at(p).IsBlock())
                p = at(p).Parent;
            if (!p || at(p).Id != kP)
                p = node.Parent;
        }
        // A node of the same kind as its parent moves up one level when its kind does not nest in
        // itself (NotSelfNesting).
        if (node.Id == at(p).Id && node.NotSelfNesting())
            p = at(p).Parent;
        // Then the walk climbs until the parent admits this kind and may have children.
        while ((p && !node.AllowedIn(at(p).Id)) || at(p).MayNotHaveChildren())
            p = at(p).Parent;
        node.Parent = p;
        TNode &parent = at(p);
        // Appends the node to its parent's child list; LastChild < 0 means the parent has no child
        // yet.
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
            // Both attributes must be on one meta tag, name before content, because the flag is
            // reset for each start tag.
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
        // This check applies to every element, after its kind-specific attributes.
        if (key == u"style" && StyleBeyondModel(value))
            m_exact = false;
    }

    void CheckLinkedSheet(const std::u16string &href) {
        // With an empty sheet reader a linked style sheet cannot be checked, so the page is taken
        // as inexact.
        if (!m_sheets) {
            m_exact = false;
            return;
        }
        std::string name;
        // The link is turned into Windows-1251 bytes for the reader, with '?' for each character
        // that code page cannot hold.
        for (const char16_t c : href) {
            const auto b = UnicodeToCp1251(c);
            name += b ? static_cast<char>(*b) : '?';
        }
        const std::optional<std::string> css = m_sheets(name);
        if (!css)
            return; // the viewer finds no sheet either
        bool ok = true;
        // DecodeHtml's flag is not looked at; the decoded text is checked either way.
        const std::u16string text = DecodeHtml(*css, ok);
        if (StyleBeyondModel(text))
            m_exact = false;
    }

    std::u16string m_txt;
    THtmlTokenizer16 m_tokens; // reads m_txt
    std::vector<TNode> m_nodes;
    std::u16string m_arena;
    const TStyleSheetReader &m_sheets;
    // Starts true; each check that finds unmodelled styling can only set it false.
    bool m_exact = true;
    // Buffers of the tag being read.
    std::u16string m_word, m_key, m_value, m_linkHref, m_linkType, m_entity;
    bool m_qtRichText = false;
    std::unordered_map<std::u16string, int> m_tags; // names of unknown elements
};

} // namespace

// Runs one reader over the text and moves its results out; the reader is not used afterwards.
TPageTree ReadPageTree(std::u16string text, const TStyleSheetReader &sheets) {
    TTreeReader reader(std::move(text), sheets);
    reader.Parse();
    return {std::move(reader.Nodes()), std::move(reader.Arena()), reader.Exact()};
}

} // namespace core::displayed
